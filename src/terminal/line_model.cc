#include "terminal/line_model.h"

#include <algorithm>

#include "text/unicode.h"
#include "text/grapheme.h"

namespace gitmsg {
namespace {

using ClusterTest = bool (*)(std::string_view cluster);

// A cluster is classed by its first code point; an invalid byte is neither
// part of a word nor white space.
bool IsWordCluster(std::string_view cluster) {
  Decoded first = DecodeFirst(cluster);
  return first.valid && IsWordCharacter(first.code_point);
}

bool IsSpaceCluster(std::string_view cluster) {
  Decoded first = DecodeFirst(cluster);
  return first.valid && IsWhiteSpace(first.code_point);
}

std::vector<size_t> Boundaries(std::string_view text) {
  std::vector<size_t> boundaries{0};
  for (size_t at = 0; at < text.size();) {
    at = GraphemeEnd(text, at);
    boundaries.push_back(at);
  }
  return boundaries;
}

// The text seen as clusters, which are numbered from 0; boundary i starts
// cluster i.
struct Clusters {
  std::string_view text;
  const std::vector<size_t>& boundaries;

  size_t IndexOf(size_t offset) const {
    auto at = std::lower_bound(boundaries.begin(), boundaries.end(), offset);
    return static_cast<size_t>(at - boundaries.begin());
  }
  std::string_view Cluster(size_t index) const {
    return text.substr(boundaries[index],
                       boundaries[index + 1] - boundaries[index]);
  }
  // From boundary `index`, back past the clusters for which `test` gives
  // `want`; gives the boundary index reached.
  size_t SkipBack(size_t index, ClusterTest test, bool want) const {
    while (index > 0 && test(Cluster(index - 1)) == want) --index;
    return index;
  }
  size_t SkipForward(size_t index, ClusterTest test, bool want) const {
    while (index + 1 < boundaries.size() && test(Cluster(index)) == want) {
      ++index;
    }
    return index;
  }
};

size_t ClusterBefore(const Clusters& clusters, size_t cursor) {
  size_t index = clusters.IndexOf(cursor);
  return index == 0 ? cursor : clusters.boundaries[index - 1];
}

size_t ClusterAfter(const Clusters& clusters, size_t cursor) {
  size_t index = clusters.IndexOf(cursor) + 1;
  return index == clusters.boundaries.size() ? cursor
                                             : clusters.boundaries[index];
}

// As emacs's backward-word: back past what is not a word, then past the word.
size_t WordStartBefore(const Clusters& clusters, size_t cursor) {
  size_t index =
      clusters.SkipBack(clusters.IndexOf(cursor), IsWordCluster, false);
  return clusters.boundaries[clusters.SkipBack(index, IsWordCluster, true)];
}

// As emacs's forward-word: on past what is not a word, then past the word.
size_t WordEndAfter(const Clusters& clusters, size_t cursor) {
  size_t index =
      clusters.SkipForward(clusters.IndexOf(cursor), IsWordCluster, false);
  return clusters.boundaries[clusters.SkipForward(index, IsWordCluster, true)];
}

// As readline's unix-word-rubout: back past white space, then past the rest.
size_t SpacedWordStartBefore(const Clusters& clusters, size_t cursor) {
  size_t index =
      clusters.SkipBack(clusters.IndexOf(cursor), IsSpaceCluster, true);
  return clusters.boundaries[clusters.SkipBack(index, IsSpaceCluster, false)];
}

// A change can join clusters around the cursor (a mark inserted after its
// base, a base inserted before a lone mark, a line break erased between a
// letter and a mark); the cursor then goes after the joined cluster.
size_t Settle(const std::vector<size_t>& boundaries, size_t cursor) {
  return *std::lower_bound(boundaries.begin(), boundaries.end(), cursor);
}

bool MoveTo(size_t& cursor, size_t to) {
  if (to == cursor) return false;
  cursor = to;
  return true;
}

// Erases the clusters from `from` to `to`, two boundaries, and leaves the
// cursor where they were.
bool Erase(std::string& text, std::vector<size_t>& boundaries, size_t& cursor,
           size_t from, size_t to) {
  if (from == to) return false;
  text.erase(from, to - from);
  boundaries = Boundaries(text);
  cursor = Settle(boundaries, from);
  return true;
}

}  // namespace

void LineModel::Insert(std::string_view text) {
  text_.insert(cursor_, text);
  boundaries_ = Boundaries(text_);
  cursor_ = Settle(boundaries_, cursor_ + text.size());
}

void LineModel::Replace(std::string_view text) {
  text_ = text;
  boundaries_ = Boundaries(text_);
  cursor_ = text_.size();
}

bool LineModel::MoveLeft() {
  return MoveTo(cursor_, ClusterBefore({text_, boundaries_}, cursor_));
}

bool LineModel::MoveRight() {
  return MoveTo(cursor_, ClusterAfter({text_, boundaries_}, cursor_));
}

bool LineModel::MoveHome() { return MoveTo(cursor_, 0); }
bool LineModel::MoveEnd() { return MoveTo(cursor_, text_.size()); }

bool LineModel::MoveWordLeft() {
  return MoveTo(cursor_, WordStartBefore({text_, boundaries_}, cursor_));
}

bool LineModel::MoveWordRight() {
  return MoveTo(cursor_, WordEndAfter({text_, boundaries_}, cursor_));
}

bool LineModel::DeleteBefore() {
  size_t from = ClusterBefore({text_, boundaries_}, cursor_);
  return Erase(text_, boundaries_, cursor_, from, cursor_);
}

bool LineModel::DeleteAfter() {
  size_t to = ClusterAfter({text_, boundaries_}, cursor_);
  return Erase(text_, boundaries_, cursor_, cursor_, to);
}

bool LineModel::DeleteWordBefore() {
  size_t from = WordStartBefore({text_, boundaries_}, cursor_);
  return Erase(text_, boundaries_, cursor_, from, cursor_);
}

bool LineModel::DeleteWordAfter() {
  size_t to = WordEndAfter({text_, boundaries_}, cursor_);
  return Erase(text_, boundaries_, cursor_, cursor_, to);
}

bool LineModel::DeleteSpacedWordBefore() {
  size_t from = SpacedWordStartBefore({text_, boundaries_}, cursor_);
  return Erase(text_, boundaries_, cursor_, from, cursor_);
}

bool LineModel::DeleteToEnd() {
  return Erase(text_, boundaries_, cursor_, cursor_, text_.size());
}

bool LineModel::DeleteAll() {
  return Erase(text_, boundaries_, cursor_, 0, text_.size());
}

}  // namespace gitmsg
