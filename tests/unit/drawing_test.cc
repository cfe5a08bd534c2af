// What a terminal shows after the line editor's draws (terminal/screen.h
// over terminal/layout.h), on a model terminal that counts emoji sequences
// wider than we do, or re-wraps its rows on a resize, or does not.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal/layout.h"
#include "terminal/screen.h"
#include "unit/terminal_model.h"

namespace gitmsg {
namespace {

using test_support::TerminalModel;

constexpr char kHeart[] = "\u2764\ufe0f";  // ❤️: 1 column to us, 2 in kitty
constexpr char kFamily[] = "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466";
constexpr int kRows = 30;

std::string Repeat(const std::string& text, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) repeated += text;
  return repeated;
}

// The editor's side of the terminal: a row of output above, the blank row
// that ends it, then the prompt and the answer drawn as the editor draws
// them, with autowrap off.
class Editing {
 public:
  Editing(std::string prompt, int columns, TerminalModel::Width width, bool rewraps)
      : prompt_(std::move(prompt)), columns_(columns), rewraps_(rewraps),
        terminal_(columns, kRows, std::move(width), rewraps) {
    terminal_.Write("above\r\n\r\n");
    terminal_.Write(kAutowrapOff);
  }

  // Draws `answer` with the cursor `cursor` bytes into it.
  void Show(const std::string& answer, size_t cursor) {
    answer_ = answer;
    cursor_ = cursor;
    layout_ = LayOut(prompt_, answer, {cursor}, columns_);
    terminal_.Write(screen_.Draw(layout_, layout_.positions.front(), kRows));
  }

  void Resize(int columns) {
    columns_ = columns;
    terminal_.Resize(columns);
    screen_.Resized(columns, rewraps_);
    Show(answer_, cursor_);
  }

  const TerminalModel& terminal() const { return terminal_; }
  const Layout& layout() const { return layout_; }

 private:
  std::string prompt_;
  int columns_;
  bool rewraps_;
  TerminalModel terminal_;
  Screen screen_;
  Layout layout_;
  std::string answer_;
  size_t cursor_ = 0;
};

// The rows `text` takes at `columns`, one column a character.
std::vector<std::string> Rows(const std::string& text, int columns) {
  std::vector<std::string> rows;
  for (size_t at = 0; at < text.size(); at += static_cast<size_t>(columns)) {
    rows.push_back(text.substr(at, static_cast<size_t>(columns)));
  }
  return rows;
}

// Typed one cluster at a time, then five to the left and an "x": however
// wide the terminal draws them, the prompt is on the screen once, on its
// row, the rows are the ones we count, and the output above is untouched.
TEST(DrawingTest, EmojiWiderThanWeCountNeverAddOrLoseRows) {
  struct Case {
    const char* name;
    std::string cluster;
    int times;
    int columns;
    TerminalModel::Width width;
  } cases[] = {
      {"as we count", kHeart, 40, 30, TerminalModel::CountedWidth},
      {"VS16 as 2, as kitty draws it", kHeart, 40, 30,
       [](std::string_view cluster) {
         return cluster.find("\ufe0f") != std::string_view::npos ? 2
                                                                    : TerminalModel::CountedWidth(cluster);
       }},
      {"a ZWJ family as 8, as mlterm draws it", kFamily, 12, 30,
       [](std::string_view cluster) {
         return cluster.find("\u200d") != std::string_view::npos ? 8
                                                                    : TerminalModel::CountedWidth(cluster);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Editing editing("> ", c.columns, c.width, true);
    std::string answer;
    auto expect_in_place = [&] {
      std::vector<std::string> rows = editing.terminal().Rows();
      ASSERT_GE(rows.size(), 3u);
      EXPECT_EQ(rows[0], "above");
      EXPECT_EQ(rows[1], "");
      EXPECT_EQ(rows[2].substr(0, 2), "> ");
      size_t drawn_rows = editing.layout().row_starts.size();
      EXPECT_LE(rows.size(), 2 + drawn_rows);
      int prompts = 0;
      for (const std::string& row : rows) prompts += row.rfind("> ", 0) == 0 ? 1 : 0;
      EXPECT_EQ(prompts, 1);
      EXPECT_EQ(editing.terminal().cursor_row(), 2 + editing.layout().positions.front().row);
    };
    for (int i = 0; i < c.times; ++i) {
      answer += c.cluster;
      editing.Show(answer, answer.size());
      expect_in_place();
    }
    size_t cursor = answer.size() - 5 * c.cluster.size();
    editing.Show(answer, cursor);
    // Appended, not inserted: g++ 12 at -O3 raises a false -Wrestrict on an insert.
    answer = answer.substr(0, cursor) + "x" + answer.substr(cursor);
    editing.Show(answer, cursor + 1);
    expect_in_place();
  }
}

// A 140-character answer, the window narrowed to 60 % and widened again,
// on a terminal that re-wraps and on one that does not: each time the
// question and the answer are drawn as at that width, below the blank row,
// with nothing left of the earlier draw.
TEST(DrawingTest, AResizeRedrawsInPlaceWhetherOrNotTheTerminalRewraps) {
  std::string answer = Repeat("abcdefghij", 14);
  for (bool rewraps : {true, false}) {
    SCOPED_TRACE(rewraps ? "re-wraps" : "keeps its rows");
    for (size_t cursor : {answer.size(), size_t{70}, size_t{3}}) {
      SCOPED_TRACE(testing::Message() << "cursor at " << cursor);
      Editing editing("> ", 80, TerminalModel::CountedWidth, rewraps);
      editing.Show(answer, cursor);
      for (int columns : {48, 80, 33, 120}) {
        SCOPED_TRACE(testing::Message() << columns << " columns");
        editing.Resize(columns);
        std::vector<std::string> want = {"above", ""};
        for (const std::string& row : Rows("> " + answer, columns)) want.push_back(row);
        EXPECT_EQ(editing.terminal().Rows(), want);
        EXPECT_EQ(editing.terminal().cursor_row(),
                  2 + editing.layout().positions.front().row);
      }
    }
  }
}

// A prompt that fills exactly two rows of the new width, with nothing,
// one and three characters typed: the blank row above stays.
TEST(DrawingTest, APromptOfExactlyTwoRowsAfterAResize) {
  std::string prompt = Repeat("0123456789", 8);  // 80 columns
  for (bool rewraps : {true, false}) {
    for (std::string typed : {"", "a", "abc"}) {
      SCOPED_TRACE(testing::Message() << (rewraps ? "re-wraps" : "keeps its rows") << ", \""
                                      << typed << "\" typed");
      Editing editing(prompt, 120, TerminalModel::CountedWidth, rewraps);
      editing.Show(typed, typed.size());
      editing.Resize(40);
      std::vector<std::string> want = {"above", ""};
      for (const std::string& row : Rows(prompt + typed, 40)) want.push_back(row);
      EXPECT_EQ(editing.terminal().Rows(), want);
      EXPECT_EQ(editing.terminal().cursor_row(), 2 + editing.layout().positions.front().row);
    }
  }
}

}  // namespace
}  // namespace gitmsg
