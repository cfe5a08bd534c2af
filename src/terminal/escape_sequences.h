#pragma once
// The escape sequences of the key decoder (terminal/key_decoder.h): a CSI (ESC "[",
// parameter and intermediate bytes, a final byte) or an SS3 (ESC "O",
// digits, a final byte) is taken whole, however long, and named through
// terminal/key_table.h. Pure logic.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "terminal/key.h"

namespace gitmsg {

// A byte of the input as a number, for comparing with code ranges.
inline unsigned char Byte(char c) { return static_cast<unsigned char>(c); }

// What the bytes at the front of the unread input make.
struct Step {
  bool ready = false;         // false: they may begin a longer key
  size_t length = 0;          // bytes taken
  std::optional<Key> key;     // nothing when the bytes are dropped
  std::optional<bool> paste;  // set by a paste mark: inside a paste from here
  bool pasted_cr = false;
  // Replaces the bytes taken: the bounded stand-in for an unended sequence.
  std::string stand_in;
};

inline Step Taken(size_t length, std::optional<Key> key = std::nullopt) {
  Step step;
  step.ready = true;
  step.length = length;
  step.key = std::move(key);
  return step;
}

// `bytes` start with ESC, or (Alt) ESC ESC, and `introducer` is the index
// of the '[' (DecodeCsi) or of the 'O' (DecodeSs3) after them. Not ready
// while the sequence is unended; an unended one too long for any key is
// replaced by a bounded stand-in (Step::stand_in). A paste mark sets
// Step::paste and makes no key.
Step DecodeCsi(std::string_view bytes, size_t introducer);
Step DecodeSs3(std::string_view bytes, size_t introducer);

}  // namespace gitmsg
