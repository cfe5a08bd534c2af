/*
 * Checks the trimming, quoting, decoding and encoding of UTF-8 with tables of inputs and expected
 * results. Many rows stand on both sides of a limit or hold broken sequences, whose bytes are
 * expected to count one at a time and never as white space. Encode builds input without the
 * library's own encoder, and Hex turns bytes into text, so that a failure on invisible or invalid
 * input can be read. ExpectTrim and ExpectDecoded hold the checks that several tables share.
 */
#include "text/unicode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace gitmsg {
namespace {

// Encodes a valid code point as UTF-8.
std::string Encode(char32_t c) {
  auto byte = [](uint32_t value) { return static_cast<char>(value); };
  uint32_t v = c;
  if (v < 0x80) return std::string(1, byte(v));
  if (v < 0x800) return {byte(0xC0 | (v >> 6)), byte(0x80 | (v & 0x3F))};
  // Surrogates would be encoded here too, so callers must not pass them. Example: U+3000 gives E0
  // | 3, 80 | 0 and 80 | 0, so e3 80 80.
  if (v < 0x10000) {
    return {byte(0xE0 | (v >> 12)), byte(0x80 | ((v >> 6) & 0x3F)),
            byte(0x80 | (v & 0x3F))};
  }
  return {byte(0xF0 | (v >> 18)), byte(0x80 | ((v >> 12) & 0x3F)),
          byte(0x80 | ((v >> 6) & 0x3F)), byte(0x80 | (v & 0x3F))};
}

std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (char c : bytes) {
    // A plain char may be negative, and so would be the index after the shift. 0xAB must give the
    // digits 10 and 11, so "ab ".
    auto value = static_cast<unsigned char>(c);
    out += kDigits[value >> 4];
    out += kDigits[value & 0xF];
    out += ' ';
  }
  return out;
}

void ExpectTrim(std::string_view text, std::string_view want) {
  SCOPED_TRACE(Hex(text));
  EXPECT_EQ(Hex(Trim(text)), Hex(want));
  // Both forms answer to the same expected text, so that they cannot drift apart.
  std::string in_place(text);
  TrimInPlace(in_place);
  EXPECT_EQ(Hex(in_place), Hex(want));
}

TEST(TrimTest, RemovesWhiteSpaceAtBothEnds) {
  struct Case {
    std::string_view text;
    std::string_view want;
  };
  // A trim that looked at single bytes would fail here: U+3000 is e3 80 80, but e3 80 alone must
  // stay, and so must a lone a0, though U+00A0 ends in that byte.
  const Case cases[] = {
      {"", ""},
      {"abc", "abc"},
      {" \t\n\v\f\rabc \r\n", "abc"},
      {"1\r\n", "1"},
      {"\u3000中文\u3000", "中文"},
      {"\u0085x\u00a0", "x"},
      {"\u2028x\u2029", "x"},
      {"\u1680\u2000\u200a\u202f\u205f x", "x"},
      {"  \u3000\t\r\n", ""},
      {"\u00a0", ""},
      // Inside the text nothing changes.
      {" a  \u3000\t b ", "a  \u3000\t b"},
      {"add   login", "add   login"},
      // Invalid UTF-8 is not white space and stops the trimming at its end.
      {"\xff abc ", "\xff abc"},
      {" abc \xff", "abc \xff"},
      {" \xe3\x80 x", "\xe3\x80 x"},  // U+3000 cut short at the start
      {" x \xe3\x80", "x \xe3\x80"},  // and at the end
      {"x \x80\x80", "x \x80\x80"},
      {"\xc2 ", "\xc2"},
      {" \xa0x", "\xa0x"},                // the bare byte of U+00A0
      {"\xc0\xa0x", "\xc0\xa0x"},         // an overlong space
      {"\xed\xa0\x80 ", "\xed\xa0\x80"},  // a surrogate
      {" \x80\u3000", "\x80"},
      // Characters that look blank but are not White_Space.
      {"\u200bx\u200b", "\u200bx\u200b"},
      {"\ufeffx\u180e", "\ufeffx\u180e"},
  };
  for (const Case& c : cases) ExpectTrim(c.text, c.want);
}

TEST(TrimTest, KnowsTheWhiteSpaceBoundaries) {
  struct Case {
    char32_t c;
    bool white_space;
  };
  // Each run of white space stands with its neighbours, such as 0x09 to 0x0D between 0x08 and
  // 0x0E, or 0x2000 to 0x200A between 0x1FFF and 0x200B, so a range that is off by one at either
  // end fails.
  const Case cases[] = {
      {0x08, false},   {0x09, true},    {0x0D, true},    {0x0E, false},
      {0x1C, false},   {0x1F, false},   {0x20, true},    {0x21, false},
      {0x84, false},   {0x85, true},    {0x86, false},   {0x9F, false},
      {0xA0, true},    {0xA1, false},   {0x167F, false}, {0x1680, true},
      {0x1681, false}, {0x1FFF, false}, {0x2000, true},  {0x2005, true},
      {0x200A, true},  {0x200B, false}, {0x2027, false}, {0x2028, true},
      {0x2029, true},  {0x202A, false}, {0x202E, false}, {0x202F, true},
      {0x2030, false}, {0x205E, false}, {0x205F, true},  {0x2060, false},
      {0x2FFF, false}, {0x3000, true},  {0x3001, false}, {0xFEFF, false},
  };
  for (const Case& c : cases) {
    std::string around = Encode(c.c);
    std::string text = around + "x" + around;
    // White space must go from both sides and leave x; anything else must stay, so U+200B expects
    // e2 80 8b 78 e2 80 8b back unchanged.
    ExpectTrim(text, c.white_space ? "x" : text);
    // Asked directly as well, which tells a wrong classification from a wrong scan of the text.
    EXPECT_EQ(IsWhiteSpace(c.c), c.white_space)
        << std::hex << static_cast<uint32_t>(c.c);
  }
}

TEST(QuoteTest, EscapesWhatIsNotPrintable) {
  struct Case {
    std::string_view text;
    std::string_view want;
  };
  // The form of an escape tells what was there: two hex digits for an invalid byte or an ASCII
  // control without a short name, four for a valid character beyond ASCII, eight above U+FFFF. So
  // the stray byte 80 is written with two digits, while U+0085, valid as c2 85, is written with
  // four.
  const Case cases[] = {
      {"", R"("")"},
      {"maybe", R"("maybe")"},
      {"a b", R"("a b")"},
      {"say \"hi\" \\", R"("say \"hi\" \\")"},
      {"\a\b\f\n\r\t\v", R"("\a\b\f\n\r\t\v")"},
      {std::string_view("\0", 1), R"("\x00")"},
      {"\x01\x1b\x1f\x7f", R"("\x01\x1b\x1f\x7f")"},
      // Invalid UTF-8, byte by byte.
      {"\xff\xfe\xAB", R"("\xff\xfe\xab")"},
      {"\x80", R"("\x80")"},
      {"\xed\xa0\x80", R"("\xed\xa0\x80")"},          // surrogate D800
      {"\xed\xbf\xbf", R"("\xed\xbf\xbf")"},          // surrogate DFFF
      {"\xc0\xaf", R"("\xc0\xaf")"},                  // overlong "/"
      {"\xe0\x80\xaf", R"("\xe0\x80\xaf")"},          // overlong, 3 bytes
      {"\xf0\x80\x80\xaf", R"("\xf0\x80\x80\xaf")"},  // overlong, 4 bytes
      {"\xf4\x90\x80\x80", R"("\xf4\x90\x80\x80")"},  // above U+10FFFF
      {"\xf5\x80\x80\x80", R"("\xf5\x80\x80\x80")"},
      {"\xe4\xb8", R"("\xe4\xb8")"},  // 中 cut short
      {"\xe4\xb8x", R"("\xe4\xb8x")"},
      {"\xf0\x9f\x98", R"("\xf0\x9f\x98")"},  // 😀 cut short
      {"\xf0\x9f\x98\x80\x80", "\"😀\\x80\""},
      // Valid characters that are not printable.
      {"\u0085", R"("\u0085")"},
      {"\u00a0", R"("\u00a0")"},
      {"\u00ad", R"("\u00ad")"},
      {"\u200b", R"("\u200b")"},
      {"\u2028", R"("\u2028")"},
      {"\u3000", R"("\u3000")"},
      {"\u0378", R"("\u0378")"},  // unassigned
      {"\ue000", R"("\ue000")"},  // private use
      {"\U000E0001", R"("\U000e0001")"},
      {"\U0010FFFF", R"("\U0010ffff")"},
      // Printable characters stand as they are.
      {"中文", "\"中文\""},
      {"😀", "\"😀\""},
      {"e\u0301", "\"e\u0301\""},
      {"é€¬«Ⅻ", "\"é€¬«Ⅻ\""},
      {"x\u3000y\tz", R"("x\u3000y\tz")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Hex(c.text));
    EXPECT_EQ(Quote(c.text), c.want);
  }
}

// An input and the expected decoding of its first or last character, depending on the test.
// Invalid input has width 1 in both tables, so a caller can step over one bad byte and try again.
struct DecodeCase {
  std::string_view text;
  bool valid;
  char32_t code_point;  // checked only when valid
  size_t width;
};

void ExpectDecoded(const DecodeCase& c, const Decoded& got) {
  SCOPED_TRACE(Hex(c.text));
  EXPECT_EQ(got.valid, c.valid);
  EXPECT_EQ(got.width, c.width);
  if (c.valid) {
    EXPECT_EQ(static_cast<uint32_t>(got.code_point),
              static_cast<uint32_t>(c.code_point));
  }
}

TEST(DecodeTest, DecodesFirstCharacter) {
  // From two bytes up, the valid rows hold the smallest and largest code point of each length, and
  // D7FF and E000 on either side of the surrogates. Broken rows lie just past these limits: e0 9f
  // bf would be 7FF in three bytes, and f4 90 80 80 would be 110000.
  const DecodeCase cases[] = {
      {"a", true, U'a', 1},
      {"\x7f", true, 0x7F, 1},
      {"\xc2\x80", true, 0x80, 2},
      {"\xdf\xbf", true, 0x7FF, 2},
      {"\xe0\xa0\x80", true, 0x800, 3},
      {"\xed\x9f\xbf", true, 0xD7FF, 3},
      {"\xee\x80\x80", true, 0xE000, 3},
      {"\xef\xbf\xbf", true, 0xFFFF, 3},
      {"\xf0\x90\x80\x80", true, 0x10000, 4},
      {"\xf4\x8f\xbf\xbf", true, 0x10FFFF, 4},
      {"\xe4\xb8\xadxyz", true, 0x4E2D, 3},
      {"\x80", false, 0, 1},
      {"\xbf", false, 0, 1},
      {"\xc0\x80", false, 0, 1},
      {"\xc1\xbf", false, 0, 1},
      {"\xc2", false, 0, 1},
      {"\xc2x", false, 0, 1},
      {"\xe0\x9f\xbf", false, 0, 1},
      {"\xed\xa0\x80", false, 0, 1},
      {"\xe4\xb8", false, 0, 1},
      {"\xe4\xb8\x41", false, 0, 1},
      {"\xf0\x8f\xbf\xbf", false, 0, 1},
      {"\xf4\x90\x80\x80", false, 0, 1},
      {"\xf5\x80\x80\x80", false, 0, 1},
      {"\xff", false, 0, 1},
  };
  for (const DecodeCase& c : cases) ExpectDecoded(c, DecodeFirst(c.text));
}

TEST(DecodeTest, DecodesLastCharacter) {
  // Read from the end, a continuation byte counts only as part of a complete character: in e4 b8
  // ad 80 the final 80 is one too many, so it alone is the invalid last character, not the three
  // valid bytes before it.
  const DecodeCase cases[] = {
      {"xa", true, U'a', 1},
      {"\xc2\xa0", true, 0xA0, 2},
      {"x\xe4\xb8\xad", true, 0x4E2D, 3},
      {"\xe4\xb8\xad\xe6\x96\x87", true, 0x6587, 3},
      {"\xf0\x9f\x98\x80", true, 0x1F600, 4},
      {"a\xf0\x9f\x98\x80", true, 0x1F600, 4},
      {"\xe4\xb8\xad\x80", false, 0, 1},
      {"\x80\x80\x80\x80\x80", false, 0, 1},
      {"x\xe4\xb8", false, 0, 1},
      {"x\xe4", false, 0, 1},
      {"\xed\xa0\x80", false, 0, 1},
      {"\xc0\xaf", false, 0, 1},
      {"\xf4\x90\x80\x80", false, 0, 1},
      {"\xf8\x88\x80\x80\x80", false, 0, 1},
      {"\xff", false, 0, 1},
  };
  for (const DecodeCase& c : cases) ExpectDecoded(c, DecodeLast(c.text));
}

// Each length at both of its ends, appended to what is there.
TEST(AppendUtf8Test, EncodesEachLength) {
  // Neighbours meet at 0x80, 0x800 and 0x10000, where one more byte is needed: 7FF is df bf, 800
  // is e0 a0 80. The view for U+0000 has an explicit length, as a plain literal would end at the
  // NUL and be empty.
  const struct {
    char32_t code_point;
    std::string_view want;
  } cases[] = {
      {U'\0', std::string_view("\0", 1)}, {0x7F, "\x7f"},
      {0x80, "\xc2\x80"},                {0x7FF, "\xdf\xbf"},
      {0x800, "\xe0\xa0\x80"},          {0xFFFF, "\xef\xbf\xbf"},
      {0x10000, "\xf0\x90\x80\x80"},   {0x10FFFF, "\xf4\x8f\xbf\xbf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<uint32_t>(c.code_point));
    std::string text = "x";
    AppendUtf8(text, c.code_point);
    std::string want = "x";
    want += c.want;
    EXPECT_EQ(text, want);
  }
}

}  // namespace
}  // namespace gitmsg
