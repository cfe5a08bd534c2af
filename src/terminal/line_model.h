#pragma once
// The answer being edited: UTF-8 text and a cursor, both in whole grapheme
// clusters (see text/grapheme.h).
//
// The cursor is a byte offset that always stands at a cluster boundary.
// Every move and erase takes whole clusters, so "é" (e and U+0301), "❤️" or
// a ZWJ family moves and vanishes as one. Text inserted may join the cluster
// before it (a combining mark after "e"); the cursor then stands after the
// joined cluster.
//
// Words, for the word keys: a word is a run of clusters whose first code
// point is a letter, mark or number; Ctrl-W's word is a run of clusters that
// are not white space. Pure logic: nothing here reads or writes a terminal.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace gitmsg {

class LineModel {
 public:
  const std::string& text() const { return text_; }
  size_t cursor() const { return cursor_; }
  // The cluster boundaries, from 0 to text().size() included.
  const std::vector<size_t>& boundaries() const { return boundaries_; }

  // Inserts `text` (valid UTF-8) at the cursor and puts the cursor after it.
  void Insert(std::string_view text);
  // Replaces the whole text; the cursor goes to its end.
  void Replace(std::string_view text);

  // Each gives back whether anything changed.
  bool MoveLeft();       // one cluster
  bool MoveRight();
  bool MoveHome();
  bool MoveEnd();
  bool MoveWordLeft();   // to the start of the word before the cursor
  bool MoveWordRight();  // to the end of the word after the cursor
  bool DeleteBefore();   // the cluster before the cursor (Backspace)
  bool DeleteAfter();    // the cluster after the cursor (Delete)
  bool DeleteWordBefore();       // back to where MoveWordLeft goes (Alt-Backspace)
  bool DeleteWordAfter();        // on to where MoveWordRight goes (Alt-D)
  bool DeleteSpacedWordBefore(); // white space, then non-space, before the cursor (Ctrl-W)
  bool DeleteToEnd();    // Ctrl-K
  bool DeleteAll();      // Ctrl-U

 private:
  std::string text_;
  size_t cursor_ = 0;
  std::vector<size_t> boundaries_{0};
};

}  // namespace gitmsg
