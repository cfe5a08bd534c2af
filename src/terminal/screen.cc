#include "terminal/screen.h"

#include <algorithm>

namespace gitmsg {
namespace {

std::string Sequence(int count, char final_byte) {
  std::string bytes = "\x1b[";
  if (count != 1) bytes += std::to_string(count);
  bytes += final_byte;
  return bytes;
}

int TextRows(const Layout& layout) { return static_cast<int>(layout.row_starts.size()); }

// The first row to draw: the one drawn first last time where that keeps the
// cursor in the window, else the nearest that does.
int FirstRow(int previous_top, int cursor_row, int rows, int window_rows) {
  if (rows <= window_rows) return 0;
  int top = std::clamp(previous_top, cursor_row - window_rows + 1, cursor_row);
  return std::clamp(top, 0, rows - window_rows);
}

}  // namespace

std::string CursorUp(int rows) { return rows > 0 ? Sequence(rows, 'A') : std::string(); }

std::string CursorForward(int columns) {
  return columns > 0 ? Sequence(columns, 'C') : std::string();
}

std::string Screen::Draw(const Layout& layout, ScreenPosition cursor, int window_rows) {
  std::string bytes = "\r";
  if (drawn_) bytes += CursorUp(cursor_row_);
  bytes += kEraseBelow;

  int rows = layout.end.row + 1;
  int window = std::max(window_rows, 1);
  top_ = FirstRow(drawn_ ? top_ : 0, cursor.row, rows, window);
  int bottom = std::min(rows, top_ + window) - 1;
  int last_text_row = std::min(bottom, TextRows(layout) - 1);
  if (top_ <= last_text_row) {
    size_t from = layout.row_starts[static_cast<size_t>(top_)];
    size_t to = last_text_row + 1 < TextRows(layout)
                    ? layout.row_starts[static_cast<size_t>(last_text_row + 1)]
                    : layout.drawn.size();
    bytes.append(layout.drawn, from, to - from);
  }
  // Now on the last row written, perhaps waiting at its end: a carriage
  // return makes the column known without moving to another row.
  int row = std::max(last_text_row, top_);
  bytes += "\r";
  if (cursor.row > row) bytes.append(static_cast<size_t>(cursor.row - row), '\n');
  bytes += CursorUp(row - cursor.row);
  bytes += CursorForward(cursor.column);
  drawn_ = true;
  cursor_row_ = cursor.row - top_;
  return bytes;
}

void Screen::Forget() {
  drawn_ = false;
  top_ = 0;
  cursor_row_ = 0;
}

void Screen::Rewrapped(ScreenPosition cursor) {
  if (!drawn_) return;
  // Rows above the first one drawn are not ours to come back to.
  cursor_row_ = std::max(0, cursor.row - top_);
}

std::string LeaveLine(const Layout& layout) {
  // An answer that filled its last row has the cursor on the row below.
  return layout.end.row >= TextRows(layout) ? std::string() : std::string("\r\n");
}

std::string BackToRowEnd(const Layout& layout, int columns) {
  if (layout.end.row < TextRows(layout) || layout.end.row == 0) return {};
  return CursorUp(1) + CursorForward(columns - 1);
}

}  // namespace gitmsg
