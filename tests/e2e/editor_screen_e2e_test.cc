// The editor's screen where something other than a key's edit moves it: a
// lone Escape that times out, a window resized while the cursor is inside a
// wrapped answer, and the list Tab writes below a question that wraps.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "editing_helpers.h"
#include "harness.h"
#include "tmux_screen.h"

namespace gitmsg::e2e {
namespace {

// Escape alone is no Alt: once no more bytes come after it, it is a key of
// its own that does nothing (the line is drawn again when it is taken), and
// the letter after it is typed.
TEST(EditorScreenE2E, ALoneEscapeTimesOut) {
  TempRepo repo;
  repo.Stage("a.txt", "a\n");
  PtySession session(GitMsgBinary(), {}, repo.path(), TerminalEnv(repo, "screen"));
  std::string line = std::string(kSubjectQuestion) + "foo bar";
  for (auto [question, keys] : {std::pair{kTypeQuestion, "1\r"}, std::pair{kScopeQuestion, "s\r"},
                                std::pair{kSubjectQuestion, "foo bar"}}) {
    ASSERT_TRUE(session.WaitFor(question)) << session.output();
    session.Write(keys);
  }
  ASSERT_TRUE(session.WaitFor(line)) << session.output();
  int drawn = Occurrences(session.output(), line);
  session.Write("\x1b");
  ASSERT_TRUE(session.WaitFor(line, drawn + 1)) << "Escape was never taken alone";
  session.Write("bX\r");
  for (const char* question : {kBodyQuestion, kBreakingChangeQuestion, kClosesQuestion}) {
    ASSERT_TRUE(session.WaitFor(question)) << session.output();
    session.Write("\r");
  }
  EXPECT_EQ(session.Wait().exit_code, 0);
  EXPECT_EQ(repo.StoredMessage(), "feat(s): foo barbX\n");
}

// The subject question (30 columns) and an ASCII answer, cut into rows of
// `columns`, as the screen shows them from the question's row on.
std::string SubjectRows(const std::string& answer, int columns) {
  std::string rows = kSubjectQuestion;
  size_t first = static_cast<size_t>(columns - 30);
  rows += answer.substr(0, first);
  for (size_t at = first; at < answer.size(); at += static_cast<size_t>(columns)) {
    rows += '\n';
    rows += answer.substr(at, static_cast<size_t>(columns));
  }
  return rows + "\n";
}

// Whether the screen shows the subject question once, `answer` after it at
// `columns`, and the cursor before the answer's byte `cursor`.
bool ShowsSubjectAt(TmuxScreen& screen, const std::string& answer, size_t cursor, int columns) {
  std::string shown = screen.Screen();
  std::string start = std::string(kSubjectQuestion).substr(0, 12);
  if (Occurrences(shown, start) != 1) return false;
  size_t at = shown.find(start);
  if (shown.substr(at) != SubjectRows(answer, columns)) return false;
  int question_row = Occurrences(shown.substr(0, at), "\n");
  int place = 30 + static_cast<int>(cursor);
  TmuxScreen::Cursor where = screen.CursorAt();
  return where.row == question_row + place / columns && where.column == place % columns;
}

// The window narrows and widens while the cursor is inside a wrapped
// answer: at each width the question and the answer are drawn once, at
// once, with the cursor where it was; typing then goes on there.
TEST(EditorScreenE2E, ResizedWhileTheCursorIsInsideAWrappedAnswer) {
  std::string answer;
  for (int i = 0; i < 6; ++i) answer += "abcdefghi" + std::to_string(i);
  size_t cursor = answer.size() - 15;
  Outcome edited = RunOnScreen("screen", 80, 50, [&](TmuxScreen& screen) {
    screen.Play({{kTypeQuestion, 1, {"1", "Enter"}}, {kScopeQuestion, 1, {"s", "Enter"}}});
    ASSERT_TRUE(screen.WaitFor(kSubjectQuestion)) << screen.Screen();
    screen.Keys({answer});
    for (int i = 0; i < 15; ++i) screen.Keys({"Left"});
    ASSERT_TRUE(screen.WaitForScreen(
        [&](const std::string&) { return ShowsSubjectAt(screen, answer, cursor, 80); }))
        << screen.Screen();
    for (int columns : {40, 100, 50}) {
      SCOPED_TRACE(testing::Message() << columns << " columns");
      screen.Resize(columns);
      ASSERT_TRUE(screen.WaitForScreen(
          [&](const std::string&) { return ShowsSubjectAt(screen, answer, cursor, columns); }))
          << screen.Screen();
    }
    screen.Keys({"XY"});
    answer = answer.substr(0, cursor).append("XY").append(answer.substr(cursor));
    ASSERT_TRUE(screen.WaitForScreen(
        [&](const std::string&) { return ShowsSubjectAt(screen, answer, cursor + 2, 50); }))
        << screen.Screen();
    screen.Keys({"Enter"});
    screen.Play({{kBodyQuestion, 1, {"Enter"}},
                 {kBreakingChangeQuestion, 1, {"Enter"}},
                 {kClosesQuestion, 1, {"Enter"}}});
  });
  EXPECT_EQ(edited.result.exit_code, 0);
  EXPECT_EQ(edited.message, "feat(s): " + answer + "\n");
}

// At 24 columns the type question takes two rows: Tab's list goes on a row
// of its own below them, and the question and the answer come again below
// the list.
TEST(EditorScreenE2E, TheTabListBelowAWrappedQuestion) {
  std::string question_and_f = std::string(kTypeQuestion) + "f";
  Outcome edited = RunOnScreen("screen", 24, 50, [&](TmuxScreen& screen) {
    ASSERT_TRUE(screen.WaitFor(kTypeQuestion)) << screen.Screen();
    screen.Keys({"f", "Tab"});
    ASSERT_TRUE(screen.WaitFor(question_and_f + "feat  fix" + question_and_f)) << screen.Screen();
    EXPECT_NE(screen.Screen().find("f\nfeat  fix\n"), std::string::npos) << screen.Screen();
    screen.Keys({"ix", "Enter"});
    screen.Play({{kScopeQuestion, 1, {"s", "Enter"}}});
    screen.Play(SubjectOnwards());
  });
  EXPECT_EQ(edited.result.exit_code, 0);
  EXPECT_EQ(edited.message, "fix(s): sub\n");
}

}  // namespace
}  // namespace gitmsg::e2e
