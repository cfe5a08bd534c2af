// The line editor in a real xterm, typed at as a user types: the bytes come
// from xterm's own key translation, with its Meta sending ESC, with its
// modifyOtherKeys at level 2, and a window that narrows and widens again.
// Each test compares the commit with the keys typed and the screen with
// what it should show. Without Xvfb, xterm and xdotool the tests are
// skipped, but where CI is set, as scripts/install-deps.sh installs them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "editing_helpers.h"
#include "harness.h"
#include "xterm_screen.h"

namespace gitmsg::e2e {
namespace {

bool SkipWithoutXterm() {
  if (XtermScreen::Available()) return false;
  const char* ci = std::getenv("CI");
  EXPECT_FALSE(ci != nullptr && *ci != '\0') << "Xvfb, xterm or xdotool is missing";
  return true;
}

// Starts git-msg in `repo` in an xterm with `resources`, answers the type
// and scope questions and waits for the subject question.
void ToSubject(XtermScreen& screen) {
  ASSERT_TRUE(screen.Ready()) << screen.Why();
  ASSERT_TRUE(screen.WaitFor(kTypeQuestion)) << screen.Screen();
  screen.Type("1");
  screen.Key({"Return"});
  ASSERT_TRUE(screen.WaitFor(kScopeQuestion)) << screen.Screen();
  screen.Type("s");
  screen.Key({"Return"});
  ASSERT_TRUE(screen.WaitFor(kSubjectQuestion)) << screen.Screen();
}

// Enter after the subject, the three optional answers left empty.
void FinishRun(XtermScreen& screen) {
  screen.Key({"Return"});
  for (const char* question : {kBodyQuestion, kBreakingChangeQuestion, kClosesQuestion}) {
    ASSERT_TRUE(screen.WaitFor(question)) << screen.Screen();
    screen.Key({"Return"});
  }
  EXPECT_EQ(screen.WaitForStatus(), 0) << screen.Screen();
}

// The subject question shown once, below the scope's answer and a blank
// row, with `answer` after it.
void ExpectSubjectShown(const std::string& screen, const std::string& answer) {
  std::string shown = std::string(kScopeQuestion) + "s\n\n" + kSubjectQuestion;
  size_t at = screen.find(shown);
  ASSERT_NE(at, std::string::npos) << screen;
  EXPECT_EQ(screen.find(kSubjectQuestion, at + shown.size()), std::string::npos) << screen;
  std::string rows = screen.substr(at + shown.size());
  std::string joined;
  for (char c : rows.substr(0, rows.find("\n\n"))) {
    if (c != '\n') joined += c;
  }
  EXPECT_EQ(joined, answer) << screen;
}

struct EditCase {
  const char* name;
  std::vector<std::string> resources;
  std::vector<std::vector<std::string>> keys;  // {"type", text} or {"key", names...}
  std::string answer;
};

TEST(XtermE2E, KeysAsXtermSendsThem) {
  if (SkipWithoutXterm()) GTEST_SKIP() << "no Xvfb, xterm or xdotool";
  const EditCase cases[] = {
      {"metaSendsEscape: Alt-B and Alt-F move by words, Ctrl-A and Ctrl-E to the ends",
       {"XTerm*metaSendsEscape: true"},
       {{"type", "hello world"}, {"key", "alt+b"}, {"type", "big "}, {"key", "ctrl+a"},
        {"type", "oh "}, {"key", "alt+f", "alt+f"}, {"key", "ctrl+e"}, {"type", "!"}},
       "oh hello big world!"},
      {"modifyOtherKeys: 2: shifted letters, Ctrl and Alt letters, Backspace",
       {"XTerm*modifyOtherKeys: 2", "XTerm*metaSendsEscape: true"},
       {{"type", "abc def"}, {"key", "ctrl+a"}, {"type", "X"}, {"key", "ctrl+e"},
        {"key", "alt+b"}, {"type", "Y"}, {"key", "ctrl+e", "BackSpace"}, {"type", "Z"}},
       "Xabc YdeZ"},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempRepo repo;
    repo.Stage("a.txt", "a\n");
    XtermScreen screen({GitMsgBinary()}, repo.path(), TerminalEnv(repo, "xterm"), c.resources);
    ToSubject(screen);
  if (HasFatalFailure()) return;
    if (HasFatalFailure()) return;
    for (const std::vector<std::string>& step : c.keys) {
      if (step.front() == "type") {
        screen.Type(step[1]);
      } else {
        screen.Key({step.begin() + 1, step.end()});
      }
    }
    ASSERT_TRUE(screen.WaitFor(std::string(kSubjectQuestion) + c.answer)) << screen.Screen();
    FinishRun(screen);
    EXPECT_EQ(repo.StoredMessage(), "feat(s): " + c.answer + "\n");
    ExpectSubjectShown(screen.Screen(), c.answer);
  }
}

// Under modifyOtherKeys: 2 xterm's Ctrl-C is a sequence, no interrupt
// byte: the run still ends as by Ctrl-C, status 130, nothing committed.
TEST(XtermE2E, CtrlCUnderModifyOtherKeysEndsTheRun) {
  if (SkipWithoutXterm()) GTEST_SKIP() << "no Xvfb, xterm or xdotool";
  TempRepo repo;
  repo.Stage("a.txt", "a\n");
  XtermScreen screen({GitMsgBinary()}, repo.path(), TerminalEnv(repo, "xterm"),
                     {"XTerm*modifyOtherKeys: 2"});
  ToSubject(screen);
  if (HasFatalFailure()) return;
  screen.Type("half");
  ASSERT_TRUE(screen.WaitFor(std::string(kSubjectQuestion) + "half")) << screen.Screen();
  screen.Key({"ctrl+c"});
  EXPECT_EQ(screen.WaitForStatus(), 130) << screen.Screen();
  EXPECT_FALSE(repo.HasCommit());
}

// xterm keeps its rows on a resize, cut at the window's edge: a wrapped
// answer, the window narrowed to 60 % and widened again, is drawn in place
// each time, the blank row above the question kept and no row left over.
TEST(XtermE2E, AResizeRedrawsInPlace) {
  if (SkipWithoutXterm()) GTEST_SKIP() << "no Xvfb, xterm or xdotool";
  TempRepo repo;
  repo.Stage("a.txt", "a\n");
  XtermScreen screen({GitMsgBinary()}, repo.path(), TerminalEnv(repo, "xterm"), {});
  ToSubject(screen);
  if (HasFatalFailure()) return;
  std::string answer;
  for (int i = 0; i < 14; ++i) answer += "abcdefghi" + std::to_string(i % 10);
  screen.Type(answer);
  ASSERT_TRUE(screen.WaitFor(answer)) << screen.Screen();
  screen.Resize(48);
  screen.Type("Y");
  ASSERT_TRUE(screen.WaitFor(answer + "Y")) << screen.Screen();
  ExpectSubjectShown(screen.Screen(), answer + "Y");
  screen.Resize(80);
  screen.Type("Z");
  ASSERT_TRUE(screen.WaitFor(answer + "YZ")) << screen.Screen();
  ExpectSubjectShown(screen.Screen(), answer + "YZ");
  FinishRun(screen);
  EXPECT_EQ(repo.StoredMessage(), "feat(s): " + answer + "YZ\n");
}

}  // namespace
}  // namespace gitmsg::e2e
