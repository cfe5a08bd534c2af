/*
 * Checks how LineModel edits one line of UTF-8 text and where it leaves the cursor, a byte offset
 * that belongs on a grapheme cluster boundary. Most tests are tables of marked strings: At turns
 * the start into a model, one edit runs, and Marked turns the result back into a string to
 * compare. Edits without arguments go through CheckEdits, which also checks the returned flag;
 * Insert has its own table, and the boundary list is checked directly.
 */
#include "terminal/line_model.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "text/unicode.h"

namespace gitmsg {
namespace {

// Texts in these tests show the cursor as "|".

// A model holding `marked`, its cursor brought to the bar as a user would:
// the whole text typed, then Home and Right.
LineModel At(std::string_view marked) {
  // The bar's offset in the marked string is also the cursor's offset in the text, since only
  // bytes before it count. Each string needs a bar: without one, npos + 1 wraps to 0 and the text
  // would be added twice.
  size_t bar = marked.find('|');
  std::string text(marked.substr(0, bar));
  text.append(marked.substr(bar + 1));
  LineModel model;
  model.Replace(text);
  // Replace leaves the cursor at the end of the text, so the walk to the bar has to start from
  // Home.
  model.MoveHome();
  while (model.cursor() < bar && model.MoveRight()) {
  }
  // A bar inside a cluster is stepped over. With "e", bar, U+0301, the cursor goes from 0 straight
  // to 3 and never equals 1, so a badly written case fails here.
  EXPECT_EQ(model.cursor(), bar) << "the bar is not at a cluster boundary";
  return model;
}

// The reverse of At: the text with a bar put in at the cursor's byte offset, so one comparison
// covers both text and cursor.
std::string Marked(const LineModel& model) {
  std::string marked(model.text(), 0, model.cursor());
  marked += '|';
  marked.append(model.text(), model.cursor());
  return marked;
}

// One row for an edit that takes no argument and returns whether it did anything; the member
// pointer lets moves and deletes share a table.
struct EditCase {
  std::string_view start;
  bool (LineModel::*edit)();
  std::string_view want;
};

void CheckEdits(const std::vector<EditCase>& cases) {
  for (const EditCase& c : cases) {
    SCOPED_TRACE(Quote(c.start) + " to " + Quote(c.want));
    LineModel model = At(c.start);
    bool changed = (model.*c.edit)();
    EXPECT_EQ(Quote(Marked(model)), Quote(c.want));
    // A moved cursor counts as a change even when the text is the same, because the bar is part of
    // the comparison. Home at the start must return false, while Home from "ab|c" must return
    // true.
    EXPECT_EQ(changed, c.start != c.want);
  }
}

TEST(LineModelTest, MovesTakeWholeClusters) {
  using M = LineModel;
  // One step can cross many bytes: the family is 4 + 3 + 4 + 3 + 4 = 18, so Left goes from 19 to
  // 1. Regional indicators pair up from the start of their run, so Left from 16 stops at 8,
  // between the two flags.
  CheckEdits({
      {"e\u0301|x", &M::MoveLeft, "|e\u0301x"},
      {"|e\u0301x", &M::MoveRight, "e\u0301|x"},
      {"|\u2764\uFE0Fx", &M::MoveRight, "\u2764\uFE0F|x"},
      {"a\U0001F468\u200D\U0001F469\u200D\U0001F467|", &M::MoveLeft,
       "a|\U0001F468\u200D\U0001F469\u200D\U0001F467"},
      {"\U0001F1FA\U0001F1F8\U0001F1EB\U0001F1F7|", &M::MoveLeft,
       "\U0001F1FA\U0001F1F8|\U0001F1EB\U0001F1F7"},
      {"|\u1100\u1161\u11A8a", &M::MoveRight, "\u1100\u1161\u11A8|a"},
      {"中|文", &M::MoveRight, "中文|"},
      {"中|文", &M::MoveLeft, "|中文"},
      {"|abc", &M::MoveLeft, "|abc"},
      {"abc|", &M::MoveRight, "abc|"},
      {"ab|c", &M::MoveHome, "|abc"},
      {"|abc", &M::MoveHome, "|abc"},
      {"a|b\u0301", &M::MoveEnd, "ab\u0301|"},
      {"|", &M::MoveEnd, "|"},
  });
}

TEST(LineModelTest, DeletesTakeWholeClusters) {
  using M = LineModel;
  // An invalid byte such as 0xFF is deleted as a cluster of its own, leaving the "a" before it
  // alone.
  CheckEdits({
      {"ae\u0301|", &M::DeleteBefore, "a|"},
      {"|e\u0301abc", &M::DeleteAfter, "|abc"},
      {"|\u2764\uFE0Fx", &M::DeleteAfter, "|x"},
      {"x\u2764\uFE0F|", &M::DeleteBefore, "x|"},
      {"\U0001F468\u200D\U0001F469\u200D\U0001F467|!", &M::DeleteBefore,
       "|!"},
      {"\U0001F1FA\U0001F1F8|\U0001F1EB\U0001F1F7", &M::DeleteAfter,
       "\U0001F1FA\U0001F1F8|"},
      {"\u1100\u1161\u11A8|", &M::DeleteBefore, "|"},
      {"中文|", &M::DeleteBefore, "中|"},
      {"|中文", &M::DeleteAfter, "|文"},
      {"a\xFF|b", &M::DeleteBefore, "a|b"},
      {"|abc", &M::DeleteBefore, "|abc"},
      {"abc|", &M::DeleteAfter, "abc|"},
      // Erasing the line break lets the mark join the "e"; the cursor goes
      // after the cluster so made.
      {"e\n|\u0301", &M::DeleteBefore, "e\u0301|"},
  });
}

TEST(LineModelTest, HomeThenDeleteErasesADecomposedLetter) {
  LineModel model;
  model.Replace("e\u0301abc");
  ASSERT_TRUE(model.MoveHome());
  // Takes all three bytes of the letter, one for "e" and two for U+0301; removing just the "e"
  // would leave a stray mark before "abc".
  ASSERT_TRUE(model.DeleteAfter());
  EXPECT_EQ(model.text(), "abc");
  EXPECT_EQ(model.cursor(), 0u);
}

TEST(LineModelTest, InsertPutsTheCursorAfterWhatItJoins) {
  struct Case {
    std::string_view start;
    std::string_view inserted;
    std::string_view want;
  };
  // Adding the inserted length to the old cursor is not enough. In the case with "A", the cursor
  // is at 1 and 4 bytes go in, but offset 5 now lies inside a flag, so the cursor must end at 9.
  const Case cases[] = {
      {"|", "abc", "abc|"},
      {"|bc", "a", "a|bc"},
      {"ab|", "中", "ab中|"},
      {"e|", "\u0301", "e\u0301|"},
      {"e\u0301|x", "\u0323", "e\u0301\u0323|x"},
      {"\u2764|", "\uFE0F", "\u2764\uFE0F|"},
      {"\U0001F468|", "\u200D\U0001F469", "\U0001F468\u200D\U0001F469|"},
      {"\u1100|", "\u1161", "\u1100\u1161|"},
      {"a|", "\U0001F1FA\U0001F1F8", "a\U0001F1FA\U0001F1F8|"},
      {"\U0001F1FA\U0001F1F8|", "\U0001F1EB",
       "\U0001F1FA\U0001F1F8\U0001F1EB|"},
      // The new indicator pairs with the one after it.
      {"A|\U0001F1F8", "\U0001F1FA", "A\U0001F1FA\U0001F1F8|"},
      // A letter before a lone mark takes the mark.
      {"|\u0301", "e", "e\u0301|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Quote(c.start) + " + " + Quote(c.inserted));
    LineModel model = At(c.start);
    model.Insert(c.inserted);
    EXPECT_EQ(Quote(Marked(model)), Quote(c.want));
  }
}

TEST(LineModelTest, WordKeysStopAtLettersMarksAndNumbers) {
  using M = LineModel;
  // A word move first passes anything that is not a word, then the word itself: from 9 in "foo bar
  // " it skips the spaces to 7, then "bar" to 4. A run of Chinese characters is one word, ended by
  // full-width punctuation. The heart is no word although its U+FE0F is a mark. The deletes remove
  // the same span that the move would cross.
  CheckEdits({
      {"foo bar|", &M::MoveWordLeft, "foo |bar"},
      {"foo bar  |", &M::MoveWordLeft, "foo |bar  "},
      {"foo, |bar", &M::MoveWordLeft, "|foo, bar"},
      {"foo-bar|", &M::MoveWordLeft, "foo-|bar"},
      {"cafe\u0301 v2|", &M::MoveWordLeft, "cafe\u0301 |v2"},
      {"cafe\u0301|", &M::MoveWordLeft, "|cafe\u0301"},
      {"x \u2764\uFE0F|", &M::MoveWordLeft, "|x \u2764\uFE0F"},
      {"hello 中文|", &M::MoveWordLeft, "hello |中文"},
      {"提交信息，修复|", &M::MoveWordLeft, "提交信息，|修复"},
      {"  |foo", &M::MoveWordLeft, "|  foo"},
      {"|foo", &M::MoveWordLeft, "|foo"},
      {"|foo bar", &M::MoveWordRight, "foo| bar"},
      {"foo| bar", &M::MoveWordRight, "foo bar|"},
      {"|  ,foo.", &M::MoveWordRight, "  ,foo|."},
      {"修复|，提交 x", &M::MoveWordRight, "修复，提交| x"},
      {"ab|c", &M::MoveWordRight, "abc|"},
      {"abc|", &M::MoveWordRight, "abc|"},
      {"foo. |", &M::MoveWordRight, "foo. |"},
      {"fix the bug|", &M::DeleteWordBefore, "fix the |"},
      {"fix the bug  |", &M::DeleteWordBefore, "fix the |"},
      {"foo.bar|", &M::DeleteWordBefore, "foo.|"},
      {"中文 abc|", &M::DeleteWordBefore, "中文 |"},
      {"a 中文，|", &M::DeleteWordBefore, "a |"},
      {"|abc", &M::DeleteWordBefore, "|abc"},
      {"|fix the bug", &M::DeleteWordAfter, "| the bug"},
      {"fix| the bug", &M::DeleteWordAfter, "fix| bug"},
      {"a|, 中文。", &M::DeleteWordAfter, "a|。"},
      {"abc|", &M::DeleteWordAfter, "abc|"},
  });
}

TEST(LineModelTest, CtrlWTakesWhiteSpaceThenTheRest) {
  using M = LineModel;
  // Here punctuation belongs to the word and only white space ends it, so "foo.bar" goes whole
  // where DeleteWordBefore would leave "foo.". U+3000 counts as white space too.
  CheckEdits({
      {"git commit -m|", &M::DeleteSpacedWordBefore, "git commit |"},
      {"foo.bar baz  |", &M::DeleteSpacedWordBefore, "foo.bar |"},
      {"foo.bar|", &M::DeleteSpacedWordBefore, "|"},
      {"x 中文，标点 |", &M::DeleteSpacedWordBefore, "x |"},
      {"a\u3000b|", &M::DeleteSpacedWordBefore, "a\u3000|"},
      {"a \u2764\uFE0F|b", &M::DeleteSpacedWordBefore, "a |b"},
      {"   |", &M::DeleteSpacedWordBefore, "|"},
      {"|abc", &M::DeleteSpacedWordBefore, "|abc"},
  });
}

TEST(LineModelTest, LineDeletes) {
  using M = LineModel;
  // DeleteAll removes text on both sides of the cursor, DeleteToEnd only what follows it. With
  // nothing to remove, both must return false.
  CheckEdits({
      {"ab|cd", &M::DeleteToEnd, "ab|"},
      {"|ab", &M::DeleteToEnd, "|"},
      {"ab|", &M::DeleteToEnd, "ab|"},
      {"ab|cd", &M::DeleteAll, "|"},
      {"ab|", &M::DeleteAll, "|"},
      {"|", &M::DeleteAll, "|"},
  });
}

TEST(LineModelTest, BoundariesFollowEachChange) {
  LineModel model;
  // The list holds both ends of the text, which for an empty one are the same single 0.
  EXPECT_EQ(model.boundaries(), std::vector<size_t>{0});
  model.Replace("x\u0301\u2764\uFE0Fz");
  // The clusters take 1 + 2, 3 + 3 and 1 bytes, which puts the boundaries at 3, 9 and 10.
  EXPECT_EQ(model.boundaries(), (std::vector<size_t>{0, 3, 9, 10}));
  EXPECT_EQ(model.cursor(), 10u);
  model.MoveHome();
  model.Insert("\U0001F468\u200D\U0001F469\u200D\U0001F467");
  // The 18 bytes inserted at the front move each old boundary up by 18: 3, 9 and 10 become 21, 27
  // and 28.
  EXPECT_EQ(model.boundaries(), (std::vector<size_t>{0, 18, 21, 27, 28}));
  EXPECT_EQ(model.cursor(), 18u);
  model.DeleteAll();
  EXPECT_EQ(model.boundaries(), std::vector<size_t>{0});
  EXPECT_EQ(model.cursor(), 0u);
}

}  // namespace
}  // namespace gitmsg
