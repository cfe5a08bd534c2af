#pragma once
// The bytes that draw a prompt and an answer on an ECMA-48 terminal, and
// where the cursor is left.
//
// Every draw is of the whole: back up to the first row drawn last time,
// erase to the end of the screen, write the rows, put the cursor in place.
// Rows are broken here, with a carriage return and a line feed, and the
// caller keeps the terminal's autowrap off (DECAWM) while a line is edited:
// a character the terminal draws wider than we count (emoji sequences are
// drawn 1, 2 or more columns wide, each terminal its own way) is then cut
// at the row's end and never makes a row of its own, so that the rows we
// count are the rows on the screen. Nothing else is assumed of the terminal
// but carriage return, line feed, cursor up and forward (CUU, CUF) and
// erase in display (ED), which every terminal in use speaks. Where prompt
// and answer take more rows than the window has, only the rows around the
// cursor are drawn, so that the first row drawn is always on the screen to
// come back to. Pure logic: the caller writes the bytes.

#include <string>
#include <vector>

#include "terminal/layout.h"

namespace gitmsg {

class Screen {
 public:
  // Draws `layout` with the cursor at `cursor` (one of its positions) over
  // what was drawn last, in a window `window_rows` high. `as_output` draws
  // the rows as one stream, for the terminal to wrap with autowrap on, as
  // it wraps any output: for the last draw of a line, which stays on the
  // screen as the line typed plainly would.
  std::string Draw(const Layout& layout, ScreenPosition cursor, int window_rows,
                   bool as_output = false);
  // The next Draw starts on the cursor's row, over nothing: for a new
  // answer, and after the screen was cleared or written below.
  void Forget();
  // The window is now `columns` wide. A terminal that re-wraps (tmux,
  // kitty, VTE) splits each row drawn that is wider than the window into
  // the rows it now takes, the cursor going with its cell; one that does
  // not (xterm, st, mlterm) keeps the rows where they were, cut at the
  // window's edge. Neither joins rows, as each ends with a line break.
  void Resized(int columns, bool rewraps);

 private:
  bool drawn_ = false;
  int top_ = 0;         // the layout's row drawn first
  int cursor_row_ = 0;  // the cursor's row, from the first row drawn
  int cursor_column_ = 0;
  std::vector<int> widths_;  // the columns written on each row drawn
};

// The bytes a terminal's echo of a line end would leave after the answer
// that Draw left the cursor at the end of: the cursor at the start of the
// next row.
std::string LeaveLine(const Layout& layout);

// The bytes that take the cursor from the end of a prompt filled to the
// last column, where Draw leaves it on the row below, back to that
// column's end, as a terminal leaves it after printing the prompt: so that
// what the caller writes next lands where it would have without editing.
// Empty when the prompt does not end at a row's end.
std::string BackToRowEnd(const Layout& layout, int columns);

// Escape sequences.
std::string CursorUp(int rows);
std::string CursorForward(int columns);
inline constexpr const char* kEraseBelow = "\x1b[J";
inline constexpr const char* kClearScreen = "\x1b[H\x1b[2J";
// Autowrap (DECAWM), off while a line is edited: text of our own that is
// not a drawn line, such as a list of completions, goes between these.
inline constexpr const char* kAutowrapOn = "\x1b[?7h";
inline constexpr const char* kAutowrapOff = "\x1b[?7l";

}  // namespace gitmsg
