/*
 * Decodes UTF-8 by hand, one character at a time, and builds trimming and quoting on that;
 * utf8proc is asked only for the category that decides what is printable. DecodeLast finds a start
 * and hands it to DecodeFirst, so both ends of a text obey one set of rules. Loops over a text
 * test for empty before they decode, then move on by the width they got.
 */
#include "text/unicode.h"

#include <utf8proc.h>

namespace gitmsg {
namespace {

// The width of 1 lets a loop step over a bad byte and go on at the next; with 0, Quote would never
// end.
constexpr Decoded kInvalid{0, 1, false};

// Where char is signed, a byte such as 0xE9 would compare as a negative number without the cast.
unsigned char Byte(std::string_view text, size_t index) {
  return static_cast<unsigned char>(text[index]);
}

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The bounds of the second byte after `lead`; they exclude overlong forms,
// surrogates and values above U+10FFFF.
void SecondByteRange(unsigned char lead, unsigned char& low,
                     unsigned char& high) {
  low = 0x80;
  high = 0xBF;
  if (lead == 0xE0) low = 0xA0;
  if (lead == 0xED) high = 0x9F;
  if (lead == 0xF0) low = 0x90;
  if (lead == 0xF4) high = 0x8F;
}

// 0 marks a byte that can start nothing: a continuation byte, 0xC0 and 0xC1 (overlong forms only),
// or 0xF5 and up.
size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

bool IsPrintable(char32_t code_point) {
  // The space is a separator, outside the range of categories below; other separators, such as
  // U+00A0, stay unprintable and are escaped.
  if (code_point == U' ') return true;
  auto category =
      utf8proc_category(static_cast<utf8proc_int32_t>(code_point));
  // Letters, marks, numbers, punctuation and symbols.
  return category >= UTF8PROC_CATEGORY_LU && category <= UTF8PROC_CATEGORY_SO;
}

void AppendHex(std::string& out, std::string_view prefix, uint32_t value,
               int digits) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += prefix;
  // Highest digit first: 0x1B in 2 digits takes shift 4, then 0, and gives "1b". Bits above
  // `digits` are dropped.
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) {
    out += kHex[(value >> shift) & 0xF];
  }
}

void AppendEscaped(std::string& out, char32_t code_point,
                   std::string_view encoded) {
  switch (code_point) {
    case U'"': out += "\\\""; return;
    case U'\\': out += "\\\\"; return;
    case U'\a': out += "\\a"; return;
    case U'\b': out += "\\b"; return;
    case U'\f': out += "\\f"; return;
    case U'\n': out += "\\n"; return;
    case U'\r': out += "\\r"; return;
    case U'\t': out += "\\t"; return;
    case U'\v': out += "\\v"; return;
    default: break;
  }
  if (IsPrintable(code_point)) {
    out += encoded;
  } else if (code_point < 0x20 || code_point == 0x7F) {
    AppendHex(out, "\\x", code_point, 2);
  } else if (code_point < 0x10000) {
    AppendHex(out, "\\u", code_point, 4);
  } else {
    AppendHex(out, "\\U", code_point, 8);
  }
}

}  // namespace

Decoded DecodeFirst(std::string_view text) {
  unsigned char lead = Byte(text, 0);
  size_t length = SequenceLength(lead);
  if (length == 1) return {lead, 1, true};
  if (length == 0 || text.size() < length) return kInvalid;
  unsigned char low = 0;
  unsigned char high = 0;
  SecondByteRange(lead, low, high);
  unsigned char second = Byte(text, 1);
  if (second < low || second > high) return kInvalid;
  // Keeps the payload bits of the lead. For E2 82 AC the mask is 0x0F and leaves 2; the loop then
  // shifts in 0x02 and 0x2C, which gives U+20AC.
  char32_t code_point = lead & (0xFFu >> (length + 1));
  for (size_t i = 1; i < length; ++i) {
    unsigned char byte = Byte(text, i);
    if (!IsContinuation(byte)) return kInvalid;
    code_point = (code_point << 6) | (byte & 0x3Fu);
  }
  return {code_point, length, true};
}

Decoded DecodeLast(std::string_view text) {
  size_t end = text.size();
  size_t start = end - 1;
  size_t limit = end >= 4 ? end - 4 : 0;
  while (start > limit && IsContinuation(Byte(text, start))) --start;
  Decoded decoded = DecodeFirst(text.substr(start));
  // The character must reach the very end: in "a" followed by 0x80 the search stops at "a", whose
  // width of 1 leaves the stray byte over.
  if (!decoded.valid || start + decoded.width != end) return kInvalid;
  return decoded;
}

bool IsWhiteSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 ||
         c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 ||
         c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty()) {
    Decoded first = DecodeFirst(text);
    if (!first.valid || !IsWhiteSpace(first.code_point)) break;
    text.remove_prefix(first.width);
  }
  while (!text.empty()) {
    Decoded last = DecodeLast(text);
    if (!last.valid || !IsWhiteSpace(last.code_point)) break;
    text.remove_suffix(last.width);
  }
  return text;
}

void TrimInPlace(std::string& text) {
  std::string_view kept = Trim(text);
  // Taken before the resize, as `kept` points into `text`. Cutting the tail first means that the
  // erase moves only the bytes kept.
  size_t start = static_cast<size_t>(kept.data() - text.data());
  text.resize(start + kept.size());
  text.erase(0, start);
}

std::string Quote(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  while (!text.empty()) {
    Decoded decoded = DecodeFirst(text);
    if (decoded.valid) {
      AppendEscaped(out, decoded.code_point, text.substr(0, decoded.width));
    } else {
      AppendHex(out, "\\x", Byte(text, 0), 2);
    }
    text.remove_prefix(decoded.width);
  }
  out += '"';
  return out;
}

void AppendUtf8(std::string& text, char32_t code_point) {
  auto byte = [](char32_t value) { return static_cast<char>(value); };
  if (code_point < 0x80) {
    text += byte(code_point);
  } else if (code_point < 0x800) {
    text += byte(0xC0 | (code_point >> 6));
    text += byte(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    text += byte(0xE0 | (code_point >> 12));
    text += byte(0x80 | ((code_point >> 6) & 0x3F));
    text += byte(0x80 | (code_point & 0x3F));
  } else {
    text += byte(0xF0 | (code_point >> 18));
    text += byte(0x80 | ((code_point >> 12) & 0x3F));
    text += byte(0x80 | ((code_point >> 6) & 0x3F));
    text += byte(0x80 | (code_point & 0x3F));
  }
}

}  // namespace gitmsg
