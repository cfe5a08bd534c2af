// What the line editor leaves the terminal in, seen from the shell it runs
// under: the terminal's modes (stty -g) and whether a paste still comes in
// bracketed-paste markers (read back through cat -v), while git runs after
// the last answer, after the run, after Ctrl-C, and while stopped by Ctrl-Z
// and after fg. Each runs under bash and under dash: bash puts back its own
// modes when a job stops and turns bracketed paste off before each command,
// which hides a terminal left as it should not be; dash repairs nothing.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "editing_helpers.h"
#include "harness.h"
#include "tmux_screen.h"

namespace gitmsg::e2e {
namespace {

struct Shell {
  const char* name;
  std::vector<std::string> argv;
};

const Shell kShells[] = {
    // No history: bash would write its file while the test removes the folder.
    {"bash", {"/bin/bash", "--norc", "--noprofile", "+o", "history", "-i"}},
    {"dash", {"/bin/dash", "-i"}},
};

// A git hook that runs while git-msg waits for git: it notes the terminal's
// modes, says so on the terminal, and reads one line from it into a file
// through cat -v, so that a bracketed paste shows its markers.
constexpr char kHook[] =
    "#!/bin/sh\n"
    "stty -g </dev/tty >\"$HOME/modes-in-hook\"\n"
    "echo 'HOOK READS' >/dev/tty\n"
    "head -n 1 </dev/tty | cat -v >\"$HOME/pasted-in-hook\"\n";

// An interactive shell in a fresh repository, with one file staged and the
// hook above, on a tmux screen.
class ShellSession {
 public:
  explicit ShellSession(const Shell& shell)
      : screen_(shell.argv, repo_.path(), ShellEnv(repo_), 80) {
    repo_.Stage("a.txt", "a\n");
    WriteFile(repo_.path() + "/.git/hooks/pre-commit", kHook, 0755);
    WaitForPrompt();
    Run("stty -g >\"$HOME/modes-before\"");
    EXPECT_NE(ReadFile(repo_.home() + "/modes-before"), "");
  }

  TmuxScreen& screen() { return screen_; }
  const TempRepo& repo() const { return repo_; }

  // Types `command` and waits until it has run; its output goes where the
  // command sends it. A marker written in two pieces shows it ran, not just
  // that it was echoed.
  void Run(const std::string& command) {
    ++runs_;
    std::string marker = "RAN" + std::to_string(runs_);
    screen_.Keys({command + "; echo RA''N" + std::to_string(runs_), "Enter"});
    ASSERT_TRUE(screen_.WaitFor(marker)) << "never ran: " << command << "\n"
                                                << screen_.Screen();
    WaitForPrompt();
  }

  void WaitForPrompt() {
    ASSERT_TRUE(screen_.WaitForScreen([](const std::string& shown) {
      return shown == "$\n" || shown.ends_with("\n$\n");
    })) << "no prompt on the last row:\n"
        << screen_.Screen();
  }

  // The terminal's modes now are those it had before git-msg ran.
  void ExpectModesAsBefore(const char* when) {
    SCOPED_TRACE(when);
    Run("stty -g >\"$HOME/modes-now\"");
    if (testing::Test::HasFatalFailure()) return;
    EXPECT_EQ(ReadFile(repo_.home() + "/modes-now"), ReadFile(repo_.home() + "/modes-before"));
  }

  // A paste into a command run now arrives as the text alone.
  void ExpectPasteUnbracketed(const char* when) {
    SCOPED_TRACE(when);
    ++runs_;
    std::string file = repo_.home() + "/pasted-" + std::to_string(runs_);
    // Once READING is shown the shell has handed the terminal to the
    // command, which reads the paste.
    screen_.Keys({"echo REA''DING; head -n 1 | cat -v >" + file + "; echo PAS''TED", "Enter"});
    ASSERT_TRUE(screen_.WaitFor("READING")) << screen_.Screen();
    screen_.Paste("hello\n");
    ASSERT_TRUE(screen_.WaitFor("PASTED")) << screen_.Screen();
    EXPECT_EQ(ReadFile(file), "hello\n");
    WaitForPrompt();
  }

  // Starts git-msg and waits for its first question.
  void StartGitMsg() {
    screen_.Keys({GitMsgBinary(), "Enter"});
    ASSERT_TRUE(screen_.WaitFor(kTypeQuestion)) << screen_.Screen();
  }

 private:
  static Environment ShellEnv(const TempRepo& repo) {
    Environment env = TerminalEnv(repo, "screen");
    SetEnv(env, "PS1", std::string("$ "));
    SetEnv(env, "ENV", std::nullopt);
    return env;
  }

  TempRepo repo_;
  TmuxScreen screen_;
  int runs_ = 0;
};

TEST(TerminalModesE2E, AfterTheAnswersAndAfterTheRun) {
  for (const Shell& shell : kShells) {
    SCOPED_TRACE(shell.name);
    ShellSession session(shell);
    if (testing::Test::HasFatalFailure()) return;
    session.StartGitMsg();
    TmuxScreen& screen = session.screen();
    screen.Play(SixAnswers({{"1", "Enter"},
                            {"s", "Enter"},
                            {"sub", "Enter"},
                            {"Enter"},
                            {"Enter"},
                            {"Enter"}}));
    // git runs the hook after the last answer.
    ASSERT_TRUE(screen.WaitFor("HOOK READS")) << screen.Screen();
    screen.Paste("hello\n");
    ASSERT_TRUE(screen.WaitFor("create mode 100644 a.txt")) << screen.Screen();
    session.WaitForPrompt();
    if (testing::Test::HasFatalFailure()) return;
    const std::string& home = session.repo().home();
    EXPECT_EQ(ReadFile(home + "/modes-in-hook"), ReadFile(home + "/modes-before"));
    EXPECT_EQ(ReadFile(home + "/pasted-in-hook"), "hello\n");
    session.ExpectModesAsBefore("after the run");
    session.ExpectPasteUnbracketed("after the run");
    EXPECT_EQ(session.repo().StoredMessage(), "feat(s): sub\n");
  }
}

TEST(TerminalModesE2E, AfterCtrlC) {
  for (const Shell& shell : kShells) {
    SCOPED_TRACE(shell.name);
    ShellSession session(shell);
    if (testing::Test::HasFatalFailure()) return;
    session.StartGitMsg();
    TmuxScreen& screen = session.screen();
    screen.Play({{kTypeQuestion, 1, {"1", "Enter"}}, {kScopeQuestion, 1, {"ap"}}});
    ASSERT_TRUE(screen.WaitFor(std::string(kScopeQuestion) + "ap")) << screen.Screen();
    screen.Keys({"C-c"});
    session.WaitForPrompt();
    session.ExpectModesAsBefore("after Ctrl-C");
    if (testing::Test::HasFatalFailure()) return;
    session.ExpectPasteUnbracketed("after Ctrl-C");
    EXPECT_FALSE(session.repo().HasCommit());
  }
}

// Stopped, the terminal is the shell's as it was; after fg the answer goes
// on, and a paste is text again: its tab stays.
TEST(TerminalModesE2E, WhileStoppedAndAfterFg) {
  for (const Shell& shell : kShells) {
    SCOPED_TRACE(shell.name);
    ShellSession session(shell);
    if (testing::Test::HasFatalFailure()) return;
    session.StartGitMsg();
    TmuxScreen& screen = session.screen();
    std::string subject_line = std::string(kSubjectQuestion) + "ab";
    screen.Play({{kTypeQuestion, 1, {"1", "Enter"}},
                 {kScopeQuestion, 1, {"s", "Enter"}},
                 {kSubjectQuestion, 1, {"ab"}},
                 {subject_line, 1, {"C-z"}}});
    session.WaitForPrompt();
    session.ExpectModesAsBefore("stopped by Ctrl-Z");
    // A terminal left raw runs no command: every later wait would be vain.
    if (testing::Test::HasFatalFailure()) return;
    session.ExpectPasteUnbracketed("stopped by Ctrl-Z");
    screen.Keys({"fg", "Enter"});
    ASSERT_TRUE(screen.WaitFor(subject_line, 2)) << screen.Screen();
    screen.Paste("x\ty");
    ASSERT_TRUE(screen.WaitFor(subject_line + "x")) << screen.Screen();
    screen.Keys({"Enter"});
    screen.Play({{kBodyQuestion, 1, {"Enter"}},
                 {kBreakingChangeQuestion, 1, {"Enter"}},
                 {kClosesQuestion, 1, {"Enter"}},
                 {"HOOK READS", 1, {"Enter"}}});
    ASSERT_TRUE(screen.WaitFor("create mode 100644 a.txt")) << screen.Screen();
    session.WaitForPrompt();
    EXPECT_EQ(session.repo().StoredMessage(), "feat(s): abx\ty\n");
    session.ExpectModesAsBefore("after fg and the run");
  }
}

// Each answer read on the terminal turns bracketed paste on for itself and
// off again before the next question is printed, the last one included.
TEST(TerminalModesE2E, BracketedPasteOnlyWhileAnAnswerIsRead) {
  TempRepo repo;
  repo.Stage("a.txt", "a\n");
  PtySession session(GitMsgBinary(), {}, repo.path(), TerminalEnv(repo, "screen"));
  const char* questions[] = {kTypeQuestion,   kScopeQuestion,          kSubjectQuestion,
                             kBodyQuestion,   kBreakingChangeQuestion, kClosesQuestion};
  const char* answers[] = {"1\r", "s\r", "sub\r", "\r", "\r", "\r"};
  for (int i = 0; i < 6; ++i) {
    ASSERT_TRUE(session.WaitFor(questions[i])) << session.output();
    session.Write(answers[i]);
  }
  RunResult result = session.Wait();
  EXPECT_EQ(result.exit_code, 0) << session.output();
  // The order in which the markers and the questions come, each question
  // once however often it was drawn.
  const std::string& output = session.output();
  std::vector<std::pair<std::string, std::string>> needles = {{"\x1b[?2004h", "on"},
                                                              {"\x1b[?2004l", "off"}};
  for (int i = 0; i < 6; ++i) {
    std::string label = "Q";  // appended: "Q" + text trips g++ 12's false -Wrestrict at -O3
    label += std::to_string(i + 1);
    needles.push_back({questions[i], label});
  }
  std::string order;
  std::string last;
  for (size_t at = 0; at < output.size(); ++at) {
    for (const auto& [needle, name] : needles) {
      if (output.compare(at, needle.size(), needle) != 0) continue;
      if (name != last) {
        if (!order.empty()) order += ' ';
        order += name;
      }
      last = name;
    }
  }
  EXPECT_EQ(order, "on Q1 off on Q2 off on Q3 off on Q4 off on Q5 off on Q6 off");
}

}  // namespace
}  // namespace gitmsg::e2e
