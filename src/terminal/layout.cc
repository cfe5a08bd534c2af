#include "terminal/layout.h"

#include <algorithm>
#include <utility>

#include "text/unicode.h"
#include "text/grapheme.h"

namespace gitmsg {
namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";
constexpr int kTabStop = 8;
constexpr std::string_view kTabSpaces = "        ";

// What one code point of the text puts on the screen.
struct Glyph {
  std::string_view bytes;  // to draw; empty for what is not drawn
  int width = 0;           // columns taken
  size_t size = 0;         // bytes of the text it stands for
};

// The glyph for the code point at `at` when it comes at `column`. A tab
// fills to the next tab stop but stops at the row's end, so a tab at the last
// column is one space that fills the row; after an exactly full row it
// starts the next row, as any character would.
Glyph GlyphAt(std::string_view text, size_t at, int column, int columns) {
  Decoded decoded = DecodeFirst(text.substr(at));
  if (!decoded.valid) return {kReplacementCharacter, 1, 1};
  if (decoded.code_point == U'\t') {
    int spaces = std::min(kTabStop - column % kTabStop, columns - column);
    return {kTabSpaces.substr(0, static_cast<size_t>(spaces)), spaces, 1};
  }
  if (IsControl(decoded.code_point)) return {{}, 0, decoded.width};
  return {text.substr(at, decoded.width), CodePointColumns(decoded.code_point),
          decoded.width};
}

// Draws glyphs as the terminal would, one after the other. The column is
// always within the row: a row filled exactly moves the pen to column 0 of
// the next row, which starts only when something with a width goes there
// (a zero-width code point still joins the cell before it).
class Pen {
 public:
  Pen(int columns, size_t bytes, size_t boundaries) : columns_(columns) {
    layout_.drawn.reserve(bytes);
    layout_.positions.reserve(boundaries);
  }

  // Draws `text`, noting where the cursor stands at each of `boundaries`.
  void Walk(std::string_view text, const std::vector<size_t>& boundaries) {
    size_t next = 0;
    for (size_t at = 0; at < text.size();) {
      Glyph glyph = GlyphAt(text, at, column_, columns_);
      // The cursor before a character that wraps stands where it is drawn,
      // not on the blank left at the row's end.
      MakeRoom(glyph.width);
      for (; next < boundaries.size() && boundaries[next] <= at; ++next) {
        layout_.positions.push_back(Where());
      }
      Put(glyph);
      at += glyph.size;
    }
    for (; next < boundaries.size(); ++next) {
      layout_.positions.push_back(Where());
    }
  }

  Layout Finish() {
    layout_.end = Where();
    return std::move(layout_);
  }

 private:
  ScreenPosition Where() const { return {row_, column_}; }

  void MakeRoom(int width) {
    if (column_ + width > columns_) {
      ++row_;
      column_ = 0;
    }
  }

  void Put(const Glyph& glyph) {
    if (glyph.width > 0) {
      MakeRoom(glyph.width);
      if (layout_.row_starts.size() == static_cast<size_t>(row_)) {
        layout_.row_starts.push_back(layout_.drawn.size());
        layout_.row_widths.push_back(0);
      }
    }
    layout_.drawn += glyph.bytes;
    column_ += glyph.width;
    if (glyph.width > 0) layout_.row_widths.back() = column_;
    if (column_ == columns_) {
      ++row_;
      column_ = 0;
    }
  }

  int columns_;
  int row_ = 0;
  int column_ = 0;
  Layout layout_{{}, {0}, {0}, {}, {}};
};

}  // namespace

Layout LayOut(std::string_view prompt, std::string_view answer,
              const std::vector<size_t>& boundaries, int columns) {
  Pen pen(std::max(columns, 2), prompt.size() + answer.size(),
          boundaries.size());
  pen.Walk(prompt, {});
  pen.Walk(answer, boundaries);
  return pen.Finish();
}

}  // namespace gitmsg
