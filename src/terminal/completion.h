#pragma once
// Completing what was typed from a list of words, as Tab does. Pure logic.

#include <string>
#include <string_view>
#include <vector>

namespace gitmsg {

struct Completion {
  // What to insert after `typed`: the rest of what every match begins
  // with, cut back to a whole grapheme cluster. Empty when there is none.
  std::string insert;
  // The matches to show, in the words' order, when nothing can be inserted
  // and more than one word matches; empty otherwise.
  std::vector<std::string> list;
};

// The words that begin with `typed`, byte for byte.
Completion Complete(std::string_view typed, const std::vector<std::string>& words);

// Whether a word can be offered as it would be shown and written: not
// empty, valid UTF-8, and free of control characters.
bool IsOfferable(std::string_view word);

// The lines Up walks, nearest first: the recalled lines that are offerable
// or hold tabs besides, then the words, each line once.
std::vector<std::string> WalkedLines(const std::vector<std::string>& recalled,
                                     const std::vector<std::string>& words);

}  // namespace gitmsg
