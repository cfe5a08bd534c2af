#pragma once
// A small ECMA-48 terminal for the drawing tests: it keeps a grid of cells,
// honours carriage return, line feed, CUU, CUD, CUF, CUP's home, ED and
// autowrap (DECAWM), and ignores other modes. How wide a character is
// (grapheme cluster: a code point with the variation selectors, zero-width
// joiners and combining marks after it) is the test's to say, as terminals
// disagree on emoji. On a resize it either re-wraps its rows, as tmux and
// kitty do, or keeps them cut at the window's edge, as xterm does.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace gitmsg::test_support {

class TerminalModel {
 public:
  using Width = std::function<int(std::string_view cluster)>;
  // One cluster's columns as git-msg counts them (utf8proc's widths).
  static int CountedWidth(std::string_view cluster);

  TerminalModel(int columns, int rows, Width width, bool rewraps);

  void Write(std::string_view bytes);
  void Resize(int columns);

  // The rows' text, trailing blanks and trailing empty rows left out.
  std::vector<std::string> Rows() const;
  int cursor_row() const { return row_; }
  int cursor_column() const { return column_; }

 private:
  struct Cell {
    std::string cluster;  // empty: blank; "\x01": the right half of a wide one
  };
  struct Line {
    std::vector<Cell> cells;
    bool wrapped = false;  // went on to the next row by autowrap
  };

  void Control(std::string_view params, char final);
  void Put(const std::string& cluster);
  void LineFeed();

  int columns_;
  int rows_;
  Width width_;
  bool rewraps_;
  std::vector<Line> lines_;
  int row_ = 0;
  int column_ = 0;
  bool pending_wrap_ = false;
  bool autowrap_ = true;
};

}  // namespace gitmsg::test_support
