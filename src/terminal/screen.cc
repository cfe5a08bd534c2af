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

std::string Screen::Draw(const Layout& layout, ScreenPosition cursor, int window_rows,
                         bool as_output) {
  std::string bytes = "\r";
  if (drawn_) bytes += CursorUp(cursor_row_);
  bytes += kEraseBelow;

  int rows = layout.end.row + 1;
  int window = std::max(window_rows, 1);
  top_ = FirstRow(drawn_ ? top_ : 0, cursor.row, rows, window);
  int bottom = std::min(rows, top_ + window) - 1;
  int last_text_row = std::min(bottom, TextRows(layout) - 1);
  widths_.clear();
  for (int row = top_; row <= last_text_row; ++row) {
    if (row > top_ && !as_output) bytes += "\r\n";
    size_t from = layout.row_starts[static_cast<size_t>(row)];
    size_t to = row + 1 < TextRows(layout) ? layout.row_starts[static_cast<size_t>(row + 1)]
                                           : layout.drawn.size();
    bytes.append(layout.drawn, from, to - from);
    widths_.push_back(layout.row_widths[static_cast<size_t>(row)]);
  }
  // Now on the last row written, perhaps at its last column: a carriage
  // return makes the column known without moving to another row.
  int row = std::max(last_text_row, top_);
  bytes += "\r";
  if (cursor.row > row) bytes.append(static_cast<size_t>(cursor.row - row), '\n');
  bytes += CursorUp(row - cursor.row);
  bytes += CursorForward(cursor.column);
  drawn_ = true;
  cursor_row_ = cursor.row - top_;
  cursor_column_ = cursor.column;
  return bytes;
}

void Screen::Forget() {
  drawn_ = false;
  top_ = 0;
  cursor_row_ = 0;
}

void Screen::Resized(int columns, bool rewraps) {
  if (!drawn_ || !rewraps) return;
  columns = std::max(columns, 1);
  auto width_of = [this](int row) {
    return static_cast<size_t>(row) < widths_.size() ? widths_[static_cast<size_t>(row)] : 0;
  };
  int rows_above = 0;
  for (int row = 0; row < cursor_row_; ++row) {
    rows_above += std::max(1, (width_of(row) + columns - 1) / columns);
  }
  // The cursor goes with the cell it is on; after the row's last character
  // it stays at the end of the row that character went to, even where that
  // row is exactly full.
  int within = cursor_column_ / columns;
  if (cursor_column_ > 0 && cursor_column_ >= width_of(cursor_row_) &&
      cursor_column_ % columns == 0) {
    --within;
  }
  cursor_row_ = rows_above + within;
  cursor_column_ %= columns;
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
