#include "terminal/screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/unicode.h"
#include "terminal/layout.h"

namespace gitmsg {
namespace {

// Prompt "> " and an ASCII answer, whose boundaries are its bytes.
Layout Lay(const std::string& answer, int columns) {
  std::vector<size_t> boundaries;
  for (size_t at = 0; at <= answer.size(); ++at) boundaries.push_back(at);
  return LayOut("> ", answer, boundaries, columns);
}

TEST(ScreenTest, DrawsFromTheFirstRowAndPutsTheCursorInPlace) {
  struct Case {
    const char* name;
    std::string answer;
    int columns;
    size_t cursor;
    int window_rows;
    std::string want;
  } cases[] = {
      {"one row, cursor at the end", "abc", 10, 3, 24, "\r\x1b[J> abc\r\x1b[5C"},
      {"one row, cursor at the start", "abc", 10, 0, 24, "\r\x1b[J> abc\r\x1b[2C"},
      {"two rows, cursor on the first", "abcdefghij", 6, 1, 24,
       "\r\x1b[J> abcd\r\nefghij\r\x1b[A\x1b[3C"},
      // The last row is full: the cursor goes to the row below, as the
      // next character would.
      {"an exactly full row", "abcd", 6, 4, 24, "\r\x1b[J> abcd\r\n"},
      // Six full rows and the empty one below in a window of three: the rows
      // around the cursor only.
      {"taller than the window, cursor at the start", "abcdefghijklmnopqrstuv", 4, 0, 3,
       "\r\x1b[J> ab\r\ncdef\r\nghij\r\x1b[2A\x1b[2C"},
      {"taller than the window, cursor at the end", "abcdefghijklmnopqrstuv", 4, 22, 3,
       "\r\x1b[Jopqr\r\nstuv\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Screen screen;
    Layout layout = Lay(c.answer, c.columns);
    EXPECT_EQ(Quote(screen.Draw(layout, layout.positions[c.cursor], c.window_rows)),
              Quote(c.want));
  }
}

TEST(ScreenTest, ADrawGoesBackToTheFirstRowOfTheLastOne) {
  Screen screen;
  Layout layout = Lay("abcdefghij", 6);  // rows "> abcd", "efghij" and an empty one
  (void)screen.Draw(layout, layout.positions[10], 24);  // on the third row
  EXPECT_EQ(Quote(screen.Draw(layout, layout.positions[0], 24)),
            Quote("\r\x1b[2A\x1b[J> abcd\r\nefghij\r\x1b[A\x1b[2C"));
  // Forgotten, it starts where the cursor is.
  screen.Forget();
  EXPECT_EQ(Quote(screen.Draw(layout, layout.positions[2], 24)),
            Quote("\r\x1b[J> abcd\r\nefghij\r\x1b[A\x1b[4C"));
  // Widened, a terminal that re-wraps joins no rows of ours: the cursor's
  // row is still the first.
  Layout wide = Lay("abcdefghij", 20);
  screen.Resized(20, true);
  EXPECT_EQ(Quote(screen.Draw(wide, wide.positions[2], 24)),
            Quote("\r\x1b[J> abcdefghij\r\x1b[4C"));
}

TEST(ScreenTest, TallAnswersKeepTheFirstRowDrawnWhileTheCursorIsInTheWindow) {
  Screen screen;
  // Rows "> ab", "cdef", "ghij", "klmn", "opqr", "stuv" and an empty one.
  Layout layout = Lay("abcdefghijklmnopqrstuv", 4);
  (void)screen.Draw(layout, layout.positions[22], 3);  // rows 4 to 6
  // One character left is on row 5: the same rows are drawn.
  EXPECT_EQ(Quote(screen.Draw(layout, layout.positions[21], 3)),
            Quote("\r\x1b[2A\x1b[Jopqr\r\nstuv\r\x1b[3C"));
  // Home: the window moves to the top.
  EXPECT_EQ(Quote(screen.Draw(layout, layout.positions[0], 3)),
            Quote("\r\x1b[A\x1b[J> ab\r\ncdef\r\nghij\r\x1b[2A\x1b[2C"));
}

TEST(ScreenTest, LeavingTheLineEndsWhereATerminalsEchoWould) {
  struct Case {
    std::string answer;
    int columns;
    std::string leave_line;
    std::string back_to_row_end;
  } cases[] = {
      {"ab", 10, "\r\n", ""},
      {"abcd", 6, "", "\x1b[A\x1b[5C"},  // the prompt and answer fill the row
      {"", 2, "", "\x1b[A\x1b[C"},       // the prompt alone does
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer + " at " + std::to_string(c.columns));
    Layout layout = Lay(c.answer, c.columns);
    EXPECT_EQ(Quote(LeaveLine(layout)), Quote(c.leave_line));
    EXPECT_EQ(Quote(BackToRowEnd(layout, c.columns)), Quote(c.back_to_row_end));
  }
}

}  // namespace
}  // namespace gitmsg
