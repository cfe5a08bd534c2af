#include "text/grapheme.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/unicode.h"

namespace gitmsg {
namespace {

std::vector<std::string> Clusters(std::string_view text) {
  std::vector<std::string> clusters;
  for (size_t at = 0; at < text.size();) {
    size_t end = GraphemeEnd(text, at);
    if (end <= at || end > text.size()) {
      ADD_FAILURE() << "cluster at " << at << " ends at " << end;
      break;
    }
    clusters.emplace_back(text.substr(at, end - at));
    at = end;
  }
  return clusters;
}

std::vector<std::string> Quoted(const std::vector<std::string>& texts) {
  std::vector<std::string> quoted;
  for (const std::string& text : texts) quoted.push_back(Quote(text));
  return quoted;
}

TEST(GraphemeEndTest, TakesWholeExtendedClusters) {
  struct Case {
    std::string_view text;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {"abc", {"a", "b", "c"}},
      {"e\u0301x", {"e\u0301", "x"}},
      {"e\u0301\u0323", {"e\u0301\u0323"}},
      {"\u2764\uFE0F!", {"\u2764\uFE0F", "!"}},
      // A family: man, ZWJ, woman, ZWJ, girl.
      {"\U0001F468\u200D\U0001F469\u200D\U0001F467x",
       {"\U0001F468\u200D\U0001F469\u200D\U0001F467", "x"}},
      {"\U0001F44D\U0001F3FD", {"\U0001F44D\U0001F3FD"}},
      // A ZWJ joins the letter before it, not the one after.
      {"a\u200Db", {"a\u200D", "b"}},
      // Regional indicators pair from the left.
      {"\U0001F1FA\U0001F1F8", {"\U0001F1FA\U0001F1F8"}},
      {"\U0001F1FA\U0001F1F8\U0001F1EB",
       {"\U0001F1FA\U0001F1F8", "\U0001F1EB"}},
      {"\U0001F1FA\U0001F1F8\U0001F1EB\U0001F1F7",
       {"\U0001F1FA\U0001F1F8", "\U0001F1EB\U0001F1F7"}},
      // Hangul jamo: leading consonant, vowel, trailing consonant.
      {"\u1100\u1161\u11A8\u1100", {"\u1100\u1161\u11A8", "\u1100"}},
      {"\uAC00\u11A8", {"\uAC00\u11A8"}},
      {"中文", {"中", "文"}},
      {"a\r\nb", {"a", "\r\n", "b"}},
      {"\n\r", {"\n", "\r"}},
      // A mark after a line break has nothing to join.
      {"\n\u0301", {"\n", "\u0301"}},
      {"\u0301\u0301", {"\u0301\u0301"}},
      // Invalid bytes stand alone and join nothing after them.
      {"a\xFF\u0301", {"a", "\xFF", "\u0301"}},
      {"e\x80", {"e", "\x80"}},
      {"\xE4\xB8", {"\xE4", "\xB8"}},
      {"\xC0\xAF", {"\xC0", "\xAF"}},
      {"\xED\xA0\x80", {"\xED", "\xA0", "\x80"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Quote(c.text));
    EXPECT_EQ(Quoted(Clusters(c.text)), Quoted(c.want));
  }
}

TEST(CodePointColumnsTest, FollowsTheTerminals) {
  struct Case {
    char32_t code_point;
    int want;
  };
  const Case cases[] = {
      {U'a', 1},       {U'~', 1},        {0x00E9, 1},  {0xFFFD, 1},
      {0x0000, 0},     {0x001B, 0},      {0x007F, 0},  {0x0085, 0},
      {0x009F, 0},     {0x00A0, 1},
      // Combining, enclosing and spacing marks.
      {0x0301, 0},     {0x20E3, 0},      {0x093F, 1},
      // Variation selectors and format characters.
      {0xFE0E, 0},     {0xFE0F, 0},      {0xE0100, 0}, {0x200B, 0},
      {0x200D, 0},     {0x2060, 0},      {0xFEFF, 0},  {0xE0067, 0},
      // Visible format characters: the soft hyphen, the Arabic number sign.
      {0x00AD, 1},     {0x0600, 1},
      // Emoji: text presentation by default, wide, regional indicators.
      {0x2764, 1},     {0x263A, 1},      {0x1F600, 2}, {0x1F44D, 2},
      {0x1F3FD, 2},    {0x2705, 2},      {0x1F1FA, 1},
      {0x4E2D, 2},     {0x3000, 2},      {0x3002, 2},  {0xFF01, 2},
      {0xFF61, 1},     {0x20000, 2},
      // Hangul: syllables and leading jamo are wide; the vowels and
      // trailing consonants stack onto them.
      {0xAC00, 2},     {0x1100, 2},      {0x1160, 0},  {0x1161, 0},
      {0x11A8, 0},     {0xD7B0, 0},      {0xD7FB, 0},  {0x3131, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<uint32_t>(c.code_point));
    EXPECT_EQ(CodePointColumns(c.code_point), c.want);
  }
}

TEST(CharacterClassTest, WordCharactersAndControls) {
  struct Case {
    char32_t code_point;
    bool word;
    bool control;
  };
  const Case cases[] = {
      {U'a', true, false},    {U'Z', true, false},    {U'7', true, false},
      {0x4E2D, true, false},  {0x0301, true, false},  {0x0663, true, false},
      {0x00B2, true, false},  {U'_', false, false},   {U'-', false, false},
      {U' ', false, false},   {0x3002, false, false}, {0xFF0C, false, false},
      {0x1F600, false, false}, {0x200D, false, false}, {0x00A0, false, false},
      {0x00, false, true},    {U'\t', false, true},   {0x1F, false, true},
      {0x7E, false, false},   {0x7F, false, true},    {0x80, false, true},
      {0x9F, false, true},    {0xA0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<uint32_t>(c.code_point));
    EXPECT_EQ(IsWordCharacter(c.code_point), c.word);
    EXPECT_EQ(IsControl(c.code_point), c.control);
  }
}

}  // namespace
}  // namespace gitmsg
