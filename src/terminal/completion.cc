#include "terminal/completion.h"

#include <algorithm>

#include "text/unicode.h"
#include "text/grapheme.h"

namespace gitmsg {
namespace {

size_t CommonLength(std::string_view a, std::string_view b) {
  auto ends = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  return static_cast<size_t>(ends.first - a.begin());
}

// The last cluster boundary of `word` at or before `length`.
size_t WholeClusters(std::string_view word, size_t length) {
  size_t boundary = 0;
  while (boundary < word.size()) {
    size_t next = GraphemeEnd(word, boundary);
    if (next > length) break;
    boundary = next;
  }
  return boundary;
}

// A tab is drawn as the spaces it stands for; other controls never reach
// the terminal.
bool IsRecallable(std::string_view line) {
  std::string tabless;
  for (char c : line) {
    if (c != '\t') tabless += c;
  }
  return IsOfferable(tabless) && !Trim(line).empty();
}

}  // namespace

Completion Complete(std::string_view typed, const std::vector<std::string>& words) {
  std::vector<const std::string*> matches;
  for (const std::string& word : words) {
    if (word.starts_with(typed)) matches.push_back(&word);
  }
  Completion completion;
  if (matches.empty()) return completion;
  std::string_view first = *matches.front();
  size_t common = first.size();
  for (const std::string* match : matches) common = std::min(common, CommonLength(first, *match));
  // Typed text may end inside a cluster ("e" of "é"); what is added then
  // completes that cluster, so the cut is only where it would leave less.
  size_t whole = std::max(WholeClusters(first, common), typed.size());
  if (whole > typed.size()) {
    completion.insert = first.substr(typed.size(), whole - typed.size());
  } else if (matches.size() > 1) {
    for (const std::string* match : matches) completion.list.push_back(*match);
  }
  return completion;
}

bool IsOfferable(std::string_view word) {
  if (word.empty()) return false;
  while (!word.empty()) {
    Decoded character = DecodeFirst(word);
    if (!character.valid || IsControl(character.code_point)) return false;
    word.remove_prefix(character.width);
  }
  return true;
}

std::vector<std::string> WalkedLines(const std::vector<std::string>& recalled,
                                     const std::vector<std::string>& words) {
  std::vector<std::string> lines;
  auto add = [&lines](const std::string& line) {
    if (std::find(lines.begin(), lines.end(), line) == lines.end()) lines.push_back(line);
  };
  for (const std::string& line : recalled) {
    if (IsRecallable(line)) add(line);
  }
  for (const std::string& word : words) add(word);
  return lines;
}

}  // namespace gitmsg
