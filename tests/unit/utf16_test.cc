/*
 * Checks UTF-8 and UTF-16 conversion both ways, including surrogate pairs and replacement of
 * malformed input.
 */
#include "text/utf16.h"

#include <gtest/gtest.h>

#include <string>

#include "text/unicode.h"

namespace gitmsg {
namespace {

TEST(Utf16Test, RoundTripsAndReplacesWhatIsNotText) {
  struct Case {
    std::string utf8;
    std::wstring utf16;
  } cases[] = {
      {"", L""},
      {"git", L"git"},
      {"核心 é", {0x6838, 0x5FC3, 0x20, 0xE9}},
      {"\xF0\x9F\x91\x8D", {0xD83D, 0xDC4D}},  // 👍, above the BMP
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Quote(c.utf8));
    EXPECT_EQ(Utf16FromUtf8(c.utf8), c.utf16);
    EXPECT_EQ(Utf8FromUtf16(c.utf16), c.utf8);
  }
  // The cut-off e6 a0 gives two U+FFFD, one per byte. The literal is split because \xFF would
  // otherwise take in the "b".
  EXPECT_EQ(Utf16FromUtf8("a\xFF" "b\xE6\xA0"), (std::wstring{L'a', 0xFFFD, L'b', 0xFFFD, 0xFFFD}));
  EXPECT_EQ(Utf8FromUtf16(std::wstring{L'a', 0xD83D, L'b', 0xDC4D}), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
}

}  // namespace
}  // namespace gitmsg
