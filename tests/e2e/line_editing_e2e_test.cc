// Answers edited on a real terminal (a tmux pane, or a pseudo-terminal where
// the terminal's modes matter): what is committed, and what the screen shows.
// A run with TERM=dumb reads lines as the tool always has, so the screen of
// the same answers typed plainly there is the screen an edited run must end
// with.

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "editing_helpers.h"
#include "harness.h"
#include "tmux_screen.h"

namespace gitmsg::e2e {
namespace {

std::string WithoutTrailingBlank(std::string text) {
  if (text.ends_with(' ')) text.pop_back();
  return text;
}

TEST(LineEditingE2E, EditedAnswersLeaveTheScreenOfTheFinalAnswers) {
  struct Case {
    const char* name;
    int columns;
    std::vector<KeyStep> edited;
    std::vector<KeyStep> plain;  // the same answers as typed without editing
  } cases[] = {
      {"every editing key, Chinese text included",
       80,
       SixAnswers({{"x", "BSpace", "1", "Enter"},
                   {"apx", "Left", "BSpace", "i", "Enter"},
                   {"核心x", "BSpace", "BSpace", "功能", "Home", "添加", "End", "。", "Enter"},
                   {"abc def", "C-w", "ghi", "C-Left", "x", "C-a", "Right", "Delete", "C-e",
                    "Enter"},
                   {"丢掉", "C-u", "一二三四五", "Left", "Left", "C-k", "六", "Enter"},
                   // Keys a terminal sends that edit nothing put nothing in.
                   {"#3", "PPage", "F5", "F12", "IC", "M-x", "Left", "Left", "C-a", "C-d", "!",
                    "Enter"}}),
       SixAnswers({{"1", "Enter"},
                   {"aix", "Enter"},
                   {"添加核功能。", "Enter"},
                   {"ac xghi", "Enter"},
                   {"一二三六", "Enter"},
                   {"!3", "Enter"}})},
      {"inside the long question's answer, wrapped at 40 columns",
       40,
       SixAnswers({{"1", "Enter"},
                   {"api", "Enter"},
                   {"sub", "Enter"},
                   {"Enter"},
                   {"一二三四五六七八九十abc一二三四五六七八九十", "Left", "Left", "Left", "Left",
                    "Left", "BSpace", "BSpace", "核心x", "Home", "ab", "End", "尾", "Enter"},
                   {"Enter"}}),
       SixAnswers({{"1", "Enter"},
                   {"api", "Enter"},
                   {"sub", "Enter"},
                   {"Enter"},
                   {"ab一二三四五六七八九十abc一二三核心x六七八九十尾", "Enter"},
                   {"Enter"}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Outcome edited = PlayInRepo("screen", c.columns, c.edited);
    Outcome plain = PlayInRepo("dumb", c.columns, c.plain);
    EXPECT_EQ(edited.result.exit_code, 0);
    EXPECT_EQ(edited.message, plain.message);
    EXPECT_EQ(edited.screen, plain.screen);
  }
  EXPECT_EQ(PlayInRepo("screen", 80, cases[0].edited).message,
            "feat(aix): 添加核功能。\n\nac xghi\n\nBREAKING CHANGE: 一二三六\n\nCloses fix !3\n");
}

// Keys at random, inside an answer of Chinese and ASCII that wraps at 40
// columns, and the answer they leave, worked out here.
RandomEdit WideAtRandom(unsigned seed, int count) {
  const std::vector<std::string> characters = {"一", "二", "甲", "乙", "核", "心", "a", "b", "x"};
  const std::vector<std::string> moves = {"",       "",   "Left", "Left", "Right",
                                          "BSpace", "DC", "Home", "End"};
  return EditAtRandom(seed, count, characters, moves, 24);
}

// Inserting and erasing in place inside a wrapped answer of wide characters
// is easily drawn wrong after a few keys; the screen must show the answer.
TEST(LineEditingE2E, RandomEditsOfAWrappedAnswerLeaveATrueScreen) {
  for (unsigned seed : {2u, 6u, 8u}) {
    SCOPED_TRACE(seed);
    RandomEdit edit = WideAtRandom(seed, 60);
    // One key at a time, as typed, so that the editor draws after each.
    std::vector<KeyStep> steps =
        SixAnswers({{"1", "Enter"}, {"api", "Enter"}, {"sub", "Enter"}, {"Enter"}});
    for (const std::string& key : edit.keys) steps.push_back({kBreakingChangeQuestion, 1, {key}});
    steps.push_back({kBreakingChangeQuestion, 1, {"Enter"}});
    steps.push_back({kClosesQuestion, 1, {"Enter"}});
    Outcome edited = PlayInRepo("screen", 40, steps);
    Outcome plain = PlayInRepo(
        "dumb", 40,
        SixAnswers({{"1", "Enter"}, {"api", "Enter"}, {"sub", "Enter"}, {"Enter"},
                    {edit.answer, "Enter"}, {"Enter"}}));
    EXPECT_EQ(edited.screen, plain.screen);
    EXPECT_EQ(edited.message, plain.message);
  }
}

// Typed without editing keys, and with Ctrl-D on empty lines, the screen is
// the one the tool has always shown, at a width where the long question
// fills its row exactly and at one where everything wraps.
TEST(LineEditingE2E, PlainTypingAndEndOfInputShowTheScreenOfLineReading) {
  std::vector<KeyStep> steps = {
      {kTypeQuestion, 1, {"C-d"}},
      {kTypeQuestion, 2, {"fix", "Enter"}},
      {kScopeQuestion, 1, {"C-d"}},
      {kScopeQuestion, 2, {"核心", "Enter"}},
      {kSubjectQuestion, 1, {"一二三四五六七八九十一二三四五六七八九十一二三", "Enter"}},
      {kBodyQuestion, 1, {"C-d"}},
      {kBreakingChangeQuestion, 1, {"C-d"}},
      {kClosesQuestion, 1, {"Enter"}},
  };
  for (int columns : {80, 40, 37}) {
    SCOPED_TRACE(columns);
    Outcome edited = PlayInRepo("screen", columns, steps);
    Outcome plain = PlayInRepo("dumb", columns, steps);
    EXPECT_EQ(edited.result.exit_code, 0);
    EXPECT_EQ(edited.message, "fix(核心): 一二三四五六七八九十一二三四五六七八九十一二三\n");
    EXPECT_EQ(edited.screen, plain.screen);
    EXPECT_EQ(edited.screen.find("^D"), std::string::npos) << edited.screen;
  }
  // Enter on the empty answer to the question that fills 80 columns.
  std::vector<KeyStep> empty_answers = SixAnswers(
      {{"1", "Enter"}, {"api", "Enter"}, {"sub", "Enter"}, {"Enter"}, {"Enter"}, {"Enter"}});
  EXPECT_EQ(PlayInRepo("screen", 80, empty_answers).screen,
            PlayInRepo("dumb", 80, empty_answers).screen);
}

TEST(LineEditingE2E, TabCompletesATypeName) {
  TempRepo repo;
  repo.Stage("a.txt", "a\n");
  TmuxScreen screen({GitMsgBinary()}, repo.path(), TerminalEnv(repo, "screen"), 80);
  screen.Play({{kTypeQuestion, 1, {"f", "Tab"}}});
  // Two names go on from "f": they are listed and the question is drawn again.
  ASSERT_TRUE(screen.WaitFor(std::string("feat  fix\n") + kTypeQuestion + "f"))
      << screen.Screen();
  screen.Keys({"e", "Tab"});
  ASSERT_TRUE(screen.WaitFor(std::string(kTypeQuestion) + "feat")) << screen.Screen();
  // Ctrl-L clears the screen and draws the question and the answer again.
  screen.Keys({"C-l"});
  std::string top = WithoutTrailingBlank(kTypeQuestion) + " feat\n";
  ASSERT_TRUE(screen.WaitForScreen([&top](const std::string& shown) { return shown == top; }))
      << screen.Screen();
  screen.Play(SixAnswers({{"Enter"}, {"api", "Enter"}, {"sub", "Enter"}, {"Enter"}, {"Enter"},
                          {"Enter"}}));
  EXPECT_EQ(screen.Wait().exit_code, 0);
  EXPECT_EQ(repo.StoredMessage(), "feat(api): sub\n");
}

// Ctrl-C while an answer is typed, as the byte the terminal's driver turns
// into the signal and as the sequences of xterm's modifyOtherKeys and of
// the CSI u form, where no such byte comes; Ctrl-\ likewise: the run ends by
// the signal, with the terminal's modes as they were (autowrap back on)
// and nothing committed or left behind.
TEST(LineEditingE2E, CtrlCEndsTheRunAndRestoresTheTerminal) {
  struct Case {
    const char* name;
    std::string sent;
    int signal_number;
  } cases[] = {
      {"Ctrl-C", "\x03", SIGINT},
      {"Ctrl-C, modifyOtherKeys", "\x1b[27;5;99~", SIGINT},
      {"Ctrl-C, CSI u", "\x1b[99;5u", SIGINT},
      {"Ctrl-\\, modifyOtherKeys", "\x1b[27;5;92~", SIGQUIT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempRepo repo;
    repo.Stage("a.txt", "a\n");
    PtySession session(GitMsgBinary(), {}, repo.path(), TerminalEnv(repo, "screen"));
    ASSERT_TRUE(session.WaitFor(kTypeQuestion)) << session.output();
    session.Write("1\r");
    ASSERT_TRUE(session.WaitFor(kScopeQuestion)) << session.output();
    session.Write("核心");
    ASSERT_TRUE(session.WaitFor("核心")) << session.output();
    session.Write(c.sent);
    RunResult result = session.Wait();
    EXPECT_EQ(result.signal, c.signal_number) << session.output();
    termios modes{};
    ASSERT_EQ(tcgetattr(session.master(), &modes), 0);
    EXPECT_NE(modes.c_lflag & ICANON, 0u);
    EXPECT_NE(modes.c_lflag & ECHO, 0u);
    std::string output = session.output();
    EXPECT_GT(output.rfind("\x1b[?7h"), output.rfind("\x1b[?7l")) << output;
    EXPECT_FALSE(repo.HasCommit());
    EXPECT_EQ(repo.LeftoverMessageFiles(), std::vector<std::string>{});
  }
}

// Ctrl-Z in a shell with job control, then fg, and a window that narrows
// while an answer is typed: the question and the answer so far are drawn
// again, and typing goes on where it was. Ctrl-Z as its byte, and as
// xterm's modifyOtherKeys sends it.
TEST(LineEditingE2E, SuspendAndResizeRedrawTheLine) {
  for (bool as_sequence : {false, true}) {
    SCOPED_TRACE(as_sequence ? "modifyOtherKeys" : "the byte");
    TempRepo repo;
    repo.Stage("a.txt", "a\n");
    Environment env = TerminalEnv(repo, "screen");
    SetEnv(env, "PS1", std::string("$ "));
    TmuxScreen screen({"/bin/bash", "--norc", "--noprofile", "+o", "history", "-i"}, repo.path(),
                      env, 80);
    screen.Play({{"$", 1, {GitMsgBinary(), "Enter"}},
                 {kTypeQuestion, 1, {"1", "Enter"}},
                 {kScopeQuestion, 1, {"核心ab", "Left"}}});
    ASSERT_TRUE(screen.WaitFor(std::string(kScopeQuestion) + "核心ab")) << screen.Screen();
    if (as_sequence) {
      screen.Bytes("\x1b[27;5;122~");
    } else {
      screen.Keys({"C-z"});
    }
    ASSERT_TRUE(screen.WaitFor("Stopped")) << screen.Screen();
    screen.Keys({"fg", "Enter"});
    // The shell prints the command it resumes, then the line comes back.
    ASSERT_TRUE(screen.WaitFor(std::string(kScopeQuestion) + "核心ab", 2)) << screen.Screen();
    screen.Keys({"X"});
    ASSERT_TRUE(screen.WaitFor(std::string(kScopeQuestion) + "核心aXb")) << screen.Screen();
    screen.Resize(40);
    screen.Keys({"Y"});
    ASSERT_TRUE(screen.WaitFor(std::string(kScopeQuestion) + "核心aXYb")) << screen.Screen();
    screen.Keys({"Enter"});
    std::vector<KeyStep> rest = SubjectOnwards();
    rest.push_back({"create mode 100644 a.txt", 1, {"exit", "Enter"}});
    screen.Play(rest);
    EXPECT_EQ(screen.Wait().exit_code, 0);
    EXPECT_EQ(repo.StoredMessage(), "feat(核心aXYb): sub\n");
  }
}

// Where the editor is not used, or has no terminal description or no
// locale to go by.
TEST(LineEditingE2E, OtherTerminalsAndLocales) {
  // TERM=dumb reads lines as ever: Tab is a character, and "fe" with it is
  // no type, so the list comes again.
  {
    TempRepo repo;
    repo.Stage("a.txt", "a\n");
    TmuxScreen screen({GitMsgBinary()}, repo.path(), TerminalEnv(repo, "dumb"), 80);
    screen.Play({{kTypeQuestion, 1, {"fe", "Tab", "Enter"}}});
    EXPECT_TRUE(screen.WaitFor(kTypeQuestion, 2)) << screen.Screen();
  }
  struct Case {
    const char* name;
    std::optional<std::string> term;
    std::optional<std::string> lang;
  } cases[] = {
      {"a terminal type without a description", "no-such-terminal", "C"},
      {"no locale variables at all", "screen", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempRepo repo;
    repo.Stage("a.txt", "a\n");
    Environment env = repo.Env();
    SetEnv(env, "TERM", c.term);
    SetEnv(env, "LANG", c.lang);
    // Standard error goes to a file, to show that the editor said nothing.
    std::string errors = repo.home() + "/stderr";
    TmuxScreen screen({"/bin/sh", "-c", "exec \"$0\" 2>\"$1\"", GitMsgBinary(), errors},
                      repo.path(), env, 80);
    screen.Play(SixAnswers({{"1", "Enter"},
                            {"核心", "BSpace", "x", "Left", "BSpace", "Enter"},
                            {"sub", "Enter"},
                            {"Enter"},
                            {"Enter"},
                            {"Enter"}}));
    EXPECT_EQ(screen.Wait().exit_code, 0);
    EXPECT_EQ(repo.StoredMessage(), "feat(x): sub\n");
    EXPECT_EQ(ReadFile(errors), "");
  }
}

}  // namespace
}  // namespace gitmsg::e2e
