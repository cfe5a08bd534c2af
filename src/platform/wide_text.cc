/*
 * Converts between UTF-8 and strings that hold one code point per wchar_t. Both UTF-8 decoders go
 * through Widen, whose `exact` flag decides whether an invalid byte ends the conversion or is
 * replaced.
 */
#include "platform/wide_text.h"

#include <utf8proc.h>

#include "platform/unicode.h"

namespace gitmsg {
namespace {

static_assert(sizeof(wchar_t) >= 4, "a wchar_t must hold any code point");

constexpr char32_t kReplacement = 0xFFFD;

std::optional<std::wstring> Widen(std::string_view text, bool exact) {
  std::wstring wide;
  wide.reserve(text.size());
  while (!text.empty()) {
    Decoded decoded = DecodeFirst(text);
    if (!decoded.valid && exact) return std::nullopt;
    wide.push_back(static_cast<wchar_t>(decoded.valid ? decoded.code_point : kReplacement));
    // The width must be at least 1 even for an invalid byte, or this loop would not end.
    text.remove_prefix(decoded.width);
  }
  return wide;
}

}  // namespace

// Without `exact`, Widen has no path to nullopt, so there is a value to take.
std::wstring WideFromUtf8(std::string_view text) { return *Widen(text, false); }

std::optional<std::wstring> ExactWideFromUtf8(std::string_view text) {
  return Widen(text, true);
}

std::string Utf8FromWide(std::wstring_view text) {
  std::string utf8;
  utf8.reserve(text.size());
  for (wchar_t character : text) {
    auto code_point = static_cast<utf8proc_int32_t>(static_cast<char32_t>(character));
    // Surrogates such as 0xD800 and values above 0x10FFFF are replaced before encoding, so the
    // result fits the 4 bytes below.
    if (!utf8proc_codepoint_valid(code_point)) code_point = kReplacement;
    utf8proc_uint8_t bytes[4];
    utf8proc_ssize_t length = utf8proc_encode_char(code_point, bytes);
    utf8.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
  }
  return utf8;
}

}  // namespace gitmsg
