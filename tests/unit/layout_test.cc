#include "terminal/layout.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "text/unicode.h"
#include "text/grapheme.h"

namespace gitmsg {
namespace {

std::vector<size_t> Boundaries(std::string_view text) {
  std::vector<size_t> boundaries{0};
  for (size_t at = 0; at < text.size();) {
    at = GraphemeEnd(text, at);
    boundaries.push_back(at);
  }
  return boundaries;
}

// The drawn bytes cut at each row start, each row quoted.
std::vector<std::string> Rows(const Layout& layout) {
  std::vector<std::string> rows;
  const std::vector<size_t>& starts = layout.row_starts;
  for (size_t i = 0; i < starts.size(); ++i) {
    size_t end = i + 1 < starts.size() ? starts[i + 1] : layout.drawn.size();
    if (starts[i] > end) {
      ADD_FAILURE() << "row starts out of order";
      break;
    }
    rows.push_back(Quote(layout.drawn.substr(starts[i], end - starts[i])));
  }
  return rows;
}

std::string Show(ScreenPosition position) {
  return std::to_string(position.row) + ":" + std::to_string(position.column);
}

std::string Show(const std::vector<ScreenPosition>& positions) {
  std::string shown;
  for (ScreenPosition position : positions) {
    if (!shown.empty()) shown += ' ';
    shown += Show(position);
  }
  return shown;
}

struct Case {
  std::string_view prompt;
  std::string_view answer;
  int columns;
  std::vector<std::string> rows;  // quoted, as Rows gives them
  std::string positions;          // row:column at each cluster boundary
  std::string end;
};

void CheckLayouts(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(Quote(c.prompt) + " " + Quote(c.answer) + " in " +
                 std::to_string(c.columns));
    Layout layout = LayOut(c.prompt, c.answer, Boundaries(c.answer), c.columns);
    ASSERT_FALSE(layout.row_starts.empty());
    EXPECT_EQ(layout.row_starts[0], 0u);
    EXPECT_EQ(Rows(layout), c.rows);
    EXPECT_EQ(Show(layout.positions), c.positions);
    EXPECT_EQ(Show(layout.end), c.end);
  }
}

TEST(LayOutTest, WrapsAtTheRowsEnd) {
  CheckLayouts({
      {"> ", "abc", 10, {R"("> abc")"}, "0:2 0:3 0:4 0:5", "0:5"},
      {"", "", 10, {R"("")"}, "0:0", "0:0"},
      // An answer that fills its row waits there; the cursor after it is at
      // the start of the row below, which holds nothing yet.
      {"> ", "abcdefgh", 10, {R"("> abcdefgh")"},
       "0:2 0:3 0:4 0:5 0:6 0:7 0:8 0:9 1:0", "1:0"},
      {"> ", "abcdefghi", 10, {R"("> abcdefgh")", R"("i")"},
       "0:2 0:3 0:4 0:5 0:6 0:7 0:8 0:9 1:0 1:1", "1:1"},
      {"ab", "cdefghij", 4, {R"("abcd")", R"("efgh")", R"("ij")"},
       "0:2 0:3 1:0 1:1 1:2 1:3 2:0 2:1 2:2", "2:2"},
      {"abcd", "efgh", 4, {R"("abcd")", R"("efgh")"}, "1:0 1:1 1:2 1:3 2:0",
       "2:0"},
      // A prompt longer than the row.
      {"Subject line: ", "ab", 10, {R"("Subject li")", R"("ne: ab")"},
       "1:4 1:5 1:6", "1:6"},
      {"0123456789", "a", 10, {R"("0123456789")", R"("a")"}, "1:0 1:1", "1:1"},
      // Widths below 2 are taken as 2.
      {"", "abc", 0, {R"("ab")", R"("c")"}, "0:0 0:1 1:0 1:1", "1:1"},
  });
}

TEST(LayOutTest, WideCharactersGoWholeToTheNextRow) {
  CheckLayouts({
      {"> ", "abcdef中", 10, {R"("> abcdef中")"},
       "0:2 0:3 0:4 0:5 0:6 0:7 0:8 1:0", "1:0"},
      // The blank left at the row's end is never the cursor's place: before
      // the wide character, it stands where the character is drawn.
      {"> ", "abcdefg中", 10, {R"("> abcdefg")", R"("中")"},
       "0:2 0:3 0:4 0:5 0:6 0:7 0:8 1:0 1:2", "1:2"},
      {"", "中文字", 5, {R"("中文")", R"("字")"}, "0:0 0:2 1:0 1:2", "1:2"},
      {"", "\U0001F600\U0001F600", 2,
       {"\"\U0001F600\"", "\"\U0001F600\""}, "0:0 1:0 2:0", "2:0"},
      // Each code point takes its own columns: one for the heart, one for
      // each regional indicator, two for the family's each.
      {"", "\u2764\uFE0F\U0001F1FA\U0001F1F8\U0001F468\u200D\U0001F469", 10,
       {"\"\u2764\uFE0F\U0001F1FA\U0001F1F8\U0001F468\\u200d\U0001F469\""},
       "0:0 0:1 0:3 0:7", "0:7"},
  });
}

TEST(LayOutTest, ZeroWidthCodePointsStayInTheCellBefore) {
  CheckLayouts({
      {"> ", "e\u0301x", 10, {"\"> e\u0301x\""}, "0:2 0:3 0:4", "0:4"},
      // The mark after a full row stays with that row's last cell.
      {"> ", "abcdefgh\u0301", 10, {"\"> abcdefgh\u0301\""},
       "0:2 0:3 0:4 0:5 0:6 0:7 0:8 0:9 1:0", "1:0"},
      {"> ", "abcdefgh\u0301i", 10, {"\"> abcdefgh\u0301\"", R"("i")"},
       "0:2 0:3 0:4 0:5 0:6 0:7 0:8 0:9 1:0 1:1", "1:1"},
      {"", "\u1100\u1161\u11A8\u1100", 10, {"\"\u1100\u1161\u11A8\u1100\""},
       "0:0 0:2 0:4", "0:4"},
  });
}

TEST(LayOutTest, TabsBecomeSpacesAndControlsAreLeftOut) {
  CheckLayouts({
      {"> ", "a\tb", 20, {R"("> a     b")"}, "0:2 0:3 0:8 0:9", "0:9"},
      {"", "\t\t", 20, {R"("                ")"}, "0:0 0:8 0:16", "0:16"},
      // A tab stops at the row's end, even one at its last column.
      {"> ", "abcdefgh\t", 12, {R"("> abcdefgh  ")"},
       "0:2 0:3 0:4 0:5 0:6 0:7 0:8 0:9 0:10 1:0", "1:0"},
      {"> ", "abcdefg\tx", 10, {R"("> abcdefg ")", R"("x")"},
       "0:2 0:3 0:4 0:5 0:6 0:7 0:8 0:9 1:0 1:1", "1:1"},
      // After a full row, a tab starts the next one.
      {"> ", "abcdefgh\tx", 10, {R"("> abcdefgh")", R"("        x")"},
       "0:2 0:3 0:4 0:5 0:6 0:7 0:8 0:9 1:0 1:8 1:9", "1:9"},
      {"> ", "a\x07" "b\x7F\x1B[c\u0085", 10, {R"("> ab[c")"},
       "0:2 0:3 0:3 0:4 0:4 0:4 0:5 0:6 0:6", "0:6"},
      {"> ", "a\r\nb", 10, {R"("> ab")"}, "0:2 0:3 0:3 0:4", "0:4"},
      {"> ", "a\xFF" "b", 10, {"\"> a\uFFFDb\""}, "0:2 0:3 0:4 0:5", "0:5"},
  });
}

TEST(LayOutTest, PositionsFollowTheBoundariesGiven) {
  // Code point starts inside a cluster are asked for as well.
  Layout layout = LayOut("> ", "e\u0301\u4E2Dx", {0, 1, 3, 6}, 4);
  EXPECT_EQ(Show(layout.positions), "0:2 0:3 1:0 1:2");
  EXPECT_EQ(Show(layout.end), "1:3");
  EXPECT_EQ(layout.row_starts, (std::vector<size_t>{0, 5}));
  EXPECT_TRUE(LayOut("> ", "abc", {}, 10).positions.empty());
}

}  // namespace
}  // namespace gitmsg
