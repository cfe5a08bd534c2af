#pragma once
// Where a terminal puts a prompt and an answer drawn after it, from the
// start of a row, at a given width.
//
// The terminal is taken to wrap as ECMA-48 terminals do: a character that
// does not fit in what is left of a row goes whole to the start of the next
// one (a two-column character leaves the last column blank), and a row
// filled exactly leaves the cursor waiting at its end: the next character
// goes to the next row. A position at the end of a full row is therefore
// written as column 0 of the row below. Zero-width code points stay in the
// cell before them. A tab in the answer is drawn as spaces to the next
// multiple of 8 columns, never past the row's end; other control characters
// are not drawn. Pure logic.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace gitmsg {

struct ScreenPosition {
  int row = 0;  // from the prompt's first row
  int column = 0;
  bool operator==(const ScreenPosition&) const = default;
};

struct Layout {
  // The bytes to write: the prompt, then the answer as drawn.
  std::string drawn;
  // Where in `drawn` each row begins; row_starts[0] is 0, and there is one
  // entry per row that holds something (a row that ends the text exactly
  // full is followed by no entry).
  std::vector<size_t> row_starts;
  // The columns written on each of those rows.
  std::vector<int> row_widths;
  // Where the cursor stands at each of the answer's boundaries given, in
  // their order.
  std::vector<ScreenPosition> positions;
  // Where the cursor stands after everything: column 0 of the row below a
  // full last row.
  ScreenPosition end;
};

// Lays out `prompt` then `answer` for a terminal `columns` wide (taken as
// at least 2). `boundaries` are byte offsets into `answer`, ascending, each
// at a code point's start or at answer.size().
Layout LayOut(std::string_view prompt, std::string_view answer,
              const std::vector<size_t>& boundaries, int columns);

}  // namespace gitmsg
