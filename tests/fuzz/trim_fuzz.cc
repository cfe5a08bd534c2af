// Trimming white space from both ends of any bytes.
//
// Properties:
// - the result is what a plain loop gives: decode the whole text from the
//   front (utf8proc, one stray byte at a time where it is not UTF-8), then
//   drop white-space characters from each end until something else;
// - trimming twice changes nothing, and the in-place form agrees;
// - what was removed is white space and nothing else.

#include <utf8proc.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "text/unicode.h"

namespace gitmsg::fuzz {
namespace {

struct Piece {
  size_t start;
  size_t width;
  bool white_space;
};

std::vector<Piece> Split(std::string_view text) {
  std::vector<Piece> pieces;
  for (size_t at = 0; at < text.size();) {
    utf8proc_int32_t code_point = 0;
    utf8proc_ssize_t width = utf8proc_iterate(
        reinterpret_cast<const utf8proc_uint8_t*>(text.data() + at),
        static_cast<utf8proc_ssize_t>(text.size() - at), &code_point);
    if (width <= 0) {
      pieces.push_back({at, 1, false});
      at += 1;
    } else {
      pieces.push_back({at, static_cast<size_t>(width),
                        IsUnicodeWhiteSpace(static_cast<char32_t>(code_point))});
      at += static_cast<size_t>(width);
    }
  }
  return pieces;
}

std::string_view ReferenceTrim(std::string_view text) {
  std::vector<Piece> pieces = Split(text);
  size_t first = 0;
  size_t last = pieces.size();
  while (first < last && pieces[first].white_space) ++first;
  while (last > first && pieces[last - 1].white_space) --last;
  if (first == last) return text.substr(text.size());
  size_t start = pieces[first].start;
  size_t end = pieces[last - 1].start + pieces[last - 1].width;
  return text.substr(start, end - start);
}

bool AllWhiteSpace(std::string_view text) {
  for (const Piece& piece : Split(text)) {
    if (!piece.white_space) return false;
  }
  return true;
}

int FuzzTrim(std::string_view input) {
  std::string_view trimmed = Trim(input);
  Require(trimmed.data() >= input.data() &&
              trimmed.data() + trimmed.size() <= input.data() + input.size(),
          "the result is a part of the input");
  std::string_view want = ReferenceTrim(input);
  Require(trimmed == want && (trimmed.empty() || trimmed.data() == want.data()),
          "trimming agrees with the reference loop");
  Require(Trim(trimmed) == trimmed, "trimming twice changes nothing");

  size_t front = static_cast<size_t>(trimmed.data() - input.data());
  Require(AllWhiteSpace(input.substr(0, front)), "only white space leaves the front");
  Require(AllWhiteSpace(input.substr(front + trimmed.size())),
          "only white space leaves the end");

  std::string in_place(input);
  TrimInPlace(in_place);
  Require(in_place == trimmed, "trimming in place agrees");
  return 0;
}

}  // namespace
}  // namespace gitmsg::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return gitmsg::fuzz::FuzzTrim(
      std::string_view(reinterpret_cast<const char*>(data), size));
}
