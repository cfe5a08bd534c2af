#pragma once
// UTF-8 handling for a tool that never transcodes: decoding one character at
// either end, encoding one, trimming White_Space, and quoting a value for an
// error line.
// Invalid UTF-8 (stray bytes, overlong forms, surrogates, values above
// U+10FFFF, truncated sequences) is never white space and is never printable.

#include <cstddef>
#include <string>
#include <string_view>

namespace gitmsg {

struct Decoded {
  char32_t code_point;  // meaningful only when `valid`
  size_t width;         // bytes taken; 1 for an invalid byte
  bool valid;
};

// Decodes the character that starts `text`; `text` must not be empty.
Decoded DecodeFirst(std::string_view text);
// Decodes the character that ends `text`; `text` must not be empty.
Decoded DecodeLast(std::string_view text);
// Appends the UTF-8 bytes of `code_point`, which must be a character
// (at most U+10FFFF, no surrogate).
void AppendUtf8(std::string& text, char32_t code_point);

// True for the characters with the Unicode White_Space property.
bool IsWhiteSpace(char32_t code_point);

// `text` without the white space at both of its ends. Trimming stops at the
// first invalid byte met from either end; nothing inside is touched.
std::string_view Trim(std::string_view text);
// The same, in place, without copying what is kept to a new string.
void TrimInPlace(std::string& text);

// `text` in double quotes, escaped so that the result is printable UTF-8:
// \" and \\, the C escapes \a \b \f \n \r \t \v, \xhh for other control
// bytes, DEL and invalid bytes, \uhhhh or \Uhhhhhhhh for other characters
// that are not printable. Printable characters stand as they are.
std::string Quote(std::string_view text);

}  // namespace gitmsg
