/*
 * Converts through code points: DecodeFirst and AppendUtf8 do the UTF-8 side, and the surrogate
 * arithmetic is done here. Input that decodes to nothing is replaced and the loop goes on, so
 * neither direction reports an error.
 */
#include "text/utf16.h"

#include "text/unicode.h"

namespace gitmsg {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

std::wstring Utf16FromUtf8(std::string_view text) {
  std::wstring wide;
  wide.reserve(text.size());
  while (!text.empty()) {
    Decoded character = DecodeFirst(text);
    char32_t code_point = character.valid ? character.code_point : kReplacement;
    if (code_point >= 0x10000) {
      // U+1F600 less 0x10000 is 0xF600: the top ten bits, 0x3D, make 0xD83D and the low ten,
      // 0x200, make 0xDE00.
      code_point -= 0x10000;
      wide += static_cast<wchar_t>(0xD800 + (code_point >> 10));
      wide += static_cast<wchar_t>(0xDC00 + (code_point & 0x3FF));
    } else {
      wide += static_cast<wchar_t>(code_point);
    }
    text.remove_prefix(character.width);
  }
  return wide;
}

std::string Utf8FromUtf16(std::wstring_view text) {
  std::string narrow;
  narrow.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // wchar_t is wider than 16 bits on some systems; only the low 16 count as the unit.
    auto unit = static_cast<char32_t>(text[i]) & 0xFFFF;
    if (IsHighSurrogate(unit) && i + 1 < text.size() &&
        IsLowSurrogate(static_cast<char32_t>(text[i + 1]) & 0xFFFF)) {
      char32_t low = static_cast<char32_t>(text[++i]) & 0xFFFF;
      AppendUtf8(narrow, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
    } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
      AppendUtf8(narrow, kReplacement);
    } else {
      AppendUtf8(narrow, unit);
    }
  }
  return narrow;
}

}  // namespace gitmsg
