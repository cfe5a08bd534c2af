// Quoting a value for an error line, over any bytes.
//
// Properties:
// - the result is valid UTF-8 in double quotes, and every character in it is
//   printable: letters, marks, numbers, punctuation, symbols or the space;
// - un-escaping it gives the input bytes back;
// - each escape is the one the tool promises: the C letters for their seven
//   controls, \x for other controls, DEL and bytes that are not UTF-8, \u for
//   other characters up to U+FFFF that are not printable, \U above.

#include <utf8proc.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "text/unicode.h"

namespace gitmsg::fuzz {
namespace {

bool IsPrintable(utf8proc_int32_t code_point) {
  if (code_point == ' ') return true;
  utf8proc_category_t category = utf8proc_category(code_point);
  return category >= UTF8PROC_CATEGORY_LU && category <= UTF8PROC_CATEGORY_SO;
}

// Whether `bytes` starts with a whole UTF-8 character, by utf8proc's rules.
bool StartsWithCharacter(std::string_view bytes) {
  utf8proc_int32_t code_point = 0;
  return utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(bytes.data()),
                          static_cast<utf8proc_ssize_t>(bytes.size()), &code_point) > 0;
}

void AppendUtf8(std::string& out, utf8proc_int32_t code_point) {
  utf8proc_uint8_t encoded[4];
  utf8proc_ssize_t length = utf8proc_encode_char(code_point, encoded);
  out.append(reinterpret_cast<const char*>(encoded), static_cast<size_t>(length));
}

std::optional<uint32_t> Hex(std::string_view digits) {
  uint32_t value = 0;
  for (char digit : digits) {
    value <<= 4;
    if (digit >= '0' && digit <= '9') {
      value |= static_cast<uint32_t>(digit - '0');
    } else if (digit >= 'a' && digit <= 'f') {
      value |= static_cast<uint32_t>(digit - 'a' + 10);
    } else {
      return std::nullopt;  // upper case is not what the tool writes
    }
  }
  return value;
}

char Control(char letter) {
  switch (letter) {
    case 'a': return '\a';
    case 'b': return '\b';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    case 'v': return '\v';
    case '"': return '"';
    case '\\': return '\\';
    default: return '\0';
  }
}

bool HasLetterEscape(char byte) {
  return byte == '\a' || byte == '\b' || byte == '\f' || byte == '\n' ||
         byte == '\r' || byte == '\t' || byte == '\v';
}

// Reads one escape after its backslash and appends what it stands for.
// Gives back the length of the escape, or 0 when it is not one the tool
// would write. `stray_bytes` collects where \x put a byte of 0x80 or above.
size_t Unescape(std::string_view escape, std::string& out,
                std::vector<size_t>& stray_bytes) {
  if (escape.empty()) return 0;
  char letter = escape[0];
  if (char control = Control(letter); control != '\0') {
    out += control;
    return 1;
  }
  size_t digits = letter == 'x' ? 2 : letter == 'u' ? 4 : letter == 'U' ? 8 : 0;
  if (digits == 0 || escape.size() < digits + 1) return 0;
  std::optional<uint32_t> value = Hex(escape.substr(1, digits));
  if (!value) return 0;
  if (letter == 'x') {
    char byte = static_cast<char>(*value);
    Require(*value >= 0x80 || *value < 0x20 || *value == 0x7F,
            "\\x stands only for a control, DEL or a byte that is not UTF-8");
    Require(!HasLetterEscape(byte), "a control with a letter escape uses it");
    if (*value >= 0x80) stray_bytes.push_back(out.size());
    out += byte;
    return 1 + digits;
  }
  auto code_point = static_cast<utf8proc_int32_t>(*value);
  Require(utf8proc_codepoint_valid(code_point), "\\u and \\U stand for a character");
  Require(!IsPrintable(code_point), "a printable character is never escaped");
  Require(code_point >= 0x80, "ASCII is never written as \\u");
  Require((letter == 'U') == (*value > 0xFFFF), "\\U only above U+FFFF");
  AppendUtf8(out, code_point);
  return 1 + digits;
}

int FuzzQuote(std::string_view input) {
  std::string quoted = Quote(input);
  Require(quoted.size() >= 2 && quoted.front() == '"' && quoted.back() == '"',
          "the value is in double quotes");

  std::string_view rest(quoted);
  while (!rest.empty()) {
    utf8proc_int32_t code_point = 0;
    utf8proc_ssize_t width =
        utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(rest.data()),
                         static_cast<utf8proc_ssize_t>(rest.size()), &code_point);
    Require(width > 0, "the quoted value is valid UTF-8");
    Require(IsPrintable(code_point), "the quoted value has only printable characters");
    rest.remove_prefix(static_cast<size_t>(width));
  }

  std::string_view inner(quoted);
  inner = inner.substr(1, inner.size() - 2);
  std::string unescaped;
  std::vector<size_t> stray_bytes;
  for (size_t at = 0; at < inner.size();) {
    Require(inner[at] != '"', "a double quote inside is escaped");
    if (inner[at] != '\\') {
      unescaped += inner[at++];
      continue;
    }
    size_t taken = Unescape(inner.substr(at + 1), unescaped, stray_bytes);
    Require(taken > 0, "every backslash starts an escape the tool writes");
    at += 1 + taken;
  }
  Require(unescaped == input, "un-escaping gives the input back");
  for (size_t at : stray_bytes) {
    Require(!StartsWithCharacter(input.substr(at)),
            "\\x never splits a valid character into bytes");
  }
  return 0;
}

}  // namespace
}  // namespace gitmsg::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return gitmsg::fuzz::FuzzQuote(
      std::string_view(reinterpret_cast<const char*>(data), size));
}
