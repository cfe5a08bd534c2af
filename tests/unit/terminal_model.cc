/*
 * Plays written bytes onto a grid of cells and gives the rows back as text. Write splits its input
 * into control sequences, control characters and grapheme clusters; Control moves the cursor or
 * erases, LineFeed scrolls, and Put fills cells. They share the cursor and a pending wrap, which
 * stands for a cursor just past the last column while column_ stays inside the grid. Put marks the
 * rows that autowrap continues, and Resize needs those marks to join rows before it splits them
 * anew.
 */
#include "unit/terminal_model.h"

#include <algorithm>

#include "text/grapheme.h"
#include "text/unicode.h"

namespace gitmsg::test_support {
namespace {

// Fills the second and later cells of a wide cluster, so that Resize does not take them for blanks
// and Rows can skip them. Write passes no control byte to Put, so no written cluster equals it.
constexpr char kRightHalf[] = "\x01";
constexpr char kRightHalfByte = '\x01';

// Whether the code point joins the cluster before it.
bool Joins(char32_t code_point, char32_t previous) {
  // A zero-width joiner binds on both sides, hence the look at `previous`: in U+1F468 U+200D
  // U+1F469 the third code point stays in the cluster.
  return code_point == 0xFE0F || code_point == 0x200D || previous == 0x200D ||
         (code_point >= 0x0300 && code_point <= 0x036F);
}

}  // namespace

int TerminalModel::CountedWidth(std::string_view cluster) {
  int width = 0;
  for (size_t at = 0; at < cluster.size();) {
    Decoded decoded = DecodeFirst(cluster.substr(at));
    // The widest code point counts, not the sum: e (1) with U+0301 (0) after it gives 1.
    width = std::max(width, CodePointColumns(decoded.code_point));
    at += decoded.width;
  }
  return width;
}

TerminalModel::TerminalModel(int columns, int rows, Width width, bool rewraps)
    : columns_(columns), rows_(rows), width_(std::move(width)), rewraps_(rewraps),
      lines_(static_cast<size_t>(rows)) {
  for (Line& line : lines_) line.cells.resize(static_cast<size_t>(columns));
}

void TerminalModel::Write(std::string_view bytes) {
  std::string cluster;
  char32_t previous = 0;
  auto flush = [&] {
    if (!cluster.empty()) Put(cluster);
    cluster.clear();
    previous = 0;
  };
  for (size_t at = 0; at < bytes.size();) {
    unsigned char byte = static_cast<unsigned char>(bytes[at]);
    if (byte == 0x1b && at + 1 < bytes.size() && bytes[at + 1] == '[') {
      flush();
      size_t end = at + 2;
      while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7e)) ++end;
      Control(bytes.substr(at + 2, end - at - 2), bytes[end]);
      at = end + 1;
      continue;
    }
    if (byte < 0x20) {
      flush();
      if (byte == '\r') {
        column_ = 0;
        pending_wrap_ = false;
      } else if (byte == '\n') {
        LineFeed();
      }
      ++at;
      continue;
    }
    Decoded decoded = DecodeFirst(bytes.substr(at));
    if (!cluster.empty() && !Joins(decoded.code_point, previous)) flush();
    cluster.append(bytes.substr(at, decoded.width));
    previous = decoded.code_point;
    at += decoded.width;
  }
  // A cluster does not reach across calls: a mark that starts the next Write forms one of its own.
  flush();
}

void TerminalModel::Control(std::string_view params, char final) {
  if (!params.empty() && params[0] == '?') {
    if (params.substr(1) == "7" && (final == 'h' || final == 'l')) autowrap_ = final == 'h';
    return;
  }
  int count = params.empty() ? 0 : std::stoi(std::string(params));
  int moves = std::max(count, 1);
  pending_wrap_ = false;
  switch (final) {
    case 'A': row_ = std::max(0, row_ - moves); break;
    case 'B': row_ = std::min(rows_ - 1, row_ + moves); break;
    case 'C': column_ = std::min(columns_ - 1, column_ + moves); break;
    case 'H': row_ = 0; column_ = 0; break;
    case 'J':
      // With 2 the whole screen goes; without a count, what lies from the cursor to the end. The
      // cursor does not move.
      for (int row = count == 2 ? 0 : row_; row < rows_; ++row) {
        Line& erased = lines_[static_cast<size_t>(row)];
        int from = count != 2 && row == row_ ? column_ : 0;
        for (int column = from; column < columns_; ++column) {
          erased.cells[static_cast<size_t>(column)] = {};
        }
        // The next row no longer continues this one, so Resize must not join them.
        erased.wrapped = false;
      }
      break;
    default: break;
  }
}

void TerminalModel::LineFeed() {
  pending_wrap_ = false;
  if (row_ + 1 < rows_) {
    ++row_;
    return;
  }
  // On the last row the screen scrolls: the top line is lost, and row_ keeps its value, which now
  // names a blank line.
  lines_.erase(lines_.begin());
  lines_.push_back({std::vector<Cell>(static_cast<size_t>(columns_)), false});
}

void TerminalModel::Put(const std::string& cluster) {
  int width = std::min(width_(cluster), columns_);
  if (width <= 0) return;
  // A wide cluster is not split over the edge: with 10 columns, width 2 at column 9 gives 11 > 10
  // and goes to the next row, leaving the last cell as it was.
  if (autowrap_ && (pending_wrap_ || column_ + width > columns_)) {
    // Set before LineFeed, which changes row_ or moves the lines under it.
    lines_[static_cast<size_t>(row_)].wrapped = true;
    LineFeed();
    column_ = 0;
  }
  pending_wrap_ = false;
  if (column_ + width > columns_) column_ = columns_ - width;  // autowrap off: cut
  std::vector<Cell>& cells = lines_[static_cast<size_t>(row_)].cells;
  cells[static_cast<size_t>(column_)].cluster = cluster;
  // Filled, not copied: g++ 12 at -O3 raises a false -Wrestrict on the copy.
  for (int i = 1; i < width; ++i) {
    cells[static_cast<size_t>(column_ + i)].cluster.assign(1, kRightHalfByte);
  }
  column_ += width;
  // A full row does not wrap yet; the cursor waits on the last column, so that a carriage return
  // or line feed here adds no extra row.
  if (column_ == columns_) {
    column_ = columns_ - 1;
    pending_wrap_ = autowrap_;
  }
}

void TerminalModel::Resize(int columns) {
  std::vector<Line> lines;
  int cursor_row = row_;
  int cursor_column = column_ + (pending_wrap_ ? 1 : 0);
  if (!rewraps_) {
    for (Line& line : lines_) {
      line.cells.resize(static_cast<size_t>(columns));
      line.wrapped = false;
    }
    columns_ = columns;
    column_ = std::min(column_, columns - 1);
    pending_wrap_ = false;
    return;
  }
  // Join the rows autowrap made, then split each whole line at the new
  // width; the cursor goes with its cell, or stays after the line's end.
  for (size_t at = 0; at < lines_.size();) {
    std::vector<Cell> whole;
    int cursor_at = -1;
    for (;;) {
      if (static_cast<int>(at) == cursor_row) cursor_at = static_cast<int>(whole.size()) + cursor_column;
      bool wrapped = lines_[at].wrapped;
      whole.insert(whole.end(), lines_[at].cells.begin(), lines_[at].cells.end());
      ++at;
      if (!wrapped || at == lines_.size()) break;
    }
    size_t used = whole.size();
    while (used > 0 && whole[used - 1].cluster.empty()) --used;
    // Blanks at the end do not count towards the length, except those before the cursor, whose row
    // must exist.
    if (cursor_at >= 0) used = std::max(used, static_cast<size_t>(cursor_at));
    size_t first = lines.size();
    for (size_t from = 0; from < std::max<size_t>(used, 1); from += static_cast<size_t>(columns)) {
      Line line;
      line.cells.assign(whole.begin() + static_cast<long>(std::min(from, used)),
                        whole.begin() + static_cast<long>(std::min(from + static_cast<size_t>(columns), used)));
      line.cells.resize(static_cast<size_t>(columns));
      line.wrapped = from + static_cast<size_t>(columns) < used;
      lines.push_back(line);
    }
    if (cursor_at >= 0) {
      int in_row = cursor_at / columns;
      int column = cursor_at % columns;
      // Example: 10 used cells, the cursor at 10 and a new width of 5 give row 2, which was not
      // made, so it becomes row 1 with the wrap pending.
      if (cursor_at > 0 && column == 0 && static_cast<size_t>(cursor_at) >= used) {
        --in_row;  // after the line's end, at the end of its last row
        column = columns;
      }
      row_ = static_cast<int>(first) + in_row;
      pending_wrap_ = column == columns;
      column_ = pending_wrap_ ? columns - 1 : column;
    }
  }
  // The screen keeps its height: rows beyond it at the bottom go when
  // empty, else the top ones go, as into the scrollback.
  while (static_cast<int>(lines.size()) > rows_) {
    bool bottom_empty = std::all_of(lines.back().cells.begin(), lines.back().cells.end(),
                                    [](const Cell& cell) { return cell.cluster.empty(); });
    if (bottom_empty && row_ < static_cast<int>(lines.size()) - 1) {
      lines.pop_back();
    } else {
      lines.erase(lines.begin());
      --row_;
    }
  }
  while (static_cast<int>(lines.size()) < rows_) {
    lines.push_back({std::vector<Cell>(static_cast<size_t>(columns)), false});
  }
  lines_ = std::move(lines);
  columns_ = columns;
}

std::vector<std::string> TerminalModel::Rows() const {
  std::vector<std::string> rows;
  for (const Line& line : lines_) {
    std::string text;
    for (const Cell& cell : line.cells) {
      if (cell.cluster == kRightHalf) continue;
      text += cell.cluster.empty() ? " " : cell.cluster;
    }
    // For a row of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole text
    // goes.
    text.erase(text.find_last_not_of(' ') + 1);
    rows.push_back(text);
  }
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  return rows;
}

}  // namespace gitmsg::test_support
