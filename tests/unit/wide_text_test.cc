/*
 * Checks conversion between UTF-8 and wide strings, where the exact form agrees with the replacing
 * one on valid text and gives nothing otherwise.
 */
#include "platform/wide_text.h"

#include <gtest/gtest.h>

namespace gitmsg {
namespace {

TEST(WideTextTest, ConvertsEachCharacter) {
  const std::string texts[] = {"", "api", "核心 x", "\xf0\x9f\x98\x80 above the BMP", "\t\x7f"};
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    std::wstring wide = WideFromUtf8(text);
    EXPECT_EQ(ExactWideFromUtf8(text), wide);
    EXPECT_EQ(Utf8FromWide(wide), text);
  }
  // The loop only compares conversions with each other, so this pins actual values.
  EXPECT_EQ(WideFromUtf8("核x"), (std::wstring{wchar_t{0x6838}, L'x'}));
}

TEST(WideTextTest, ReplacesWhatIsNotUnicode) {
  EXPECT_EQ(WideFromUtf8("a\xff" "b\xe6\xa0"), (std::wstring{L'a', wchar_t{0xFFFD}, L'b',
                                                         wchar_t{0xFFFD}, wchar_t{0xFFFD}}));
  EXPECT_EQ(ExactWideFromUtf8("a\xff"), std::nullopt);
  EXPECT_EQ(ExactWideFromUtf8("\xed\xa0\x80"), std::nullopt);  // a surrogate
  // 0x110000 lies just past the last code point; a 16-bit wchar_t would cut it to 0.
  EXPECT_EQ(Utf8FromWide(std::wstring{wchar_t{0xD800}, L'a', static_cast<wchar_t>(0x110000)}),
            "\xef\xbf\xbd" "a\xef\xbf\xbd");
}

}  // namespace
}  // namespace gitmsg
