// The scopes offered at the scope question, in real repositories on a real
// terminal (a tmux pane): how Up, Down and Tab walk and complete them (Up
// replaces what was typed; a terminal in application mode walks them too),
// which commits they come from (no merges, only the last 1,000, no scope
// holding control characters, whatever the log's encoding; none without
// commits), and that git's log is read only when a key asks for it, once
// for each question, as the type names are made.

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "editing_helpers.h"
#include "harness.h"
#include "tmux_screen.h"

namespace gitmsg::e2e {
namespace {

// Runs git-msg in `repo` on a tmux screen, with a file staged: answers the
// type question with `type`, lets `at_scope` answer the scope question once
// it is shown, answers the rest with SubjectOnwards, and gives back the
// commit's message ("" without one). The run must end with status 0.
std::string CommitActingAtScope(const TempRepo& repo, const Keys& type,
                                const std::function<void(TmuxScreen&)>& at_scope) {
  repo.Stage("staged.txt", "staged\n");
  TmuxScreen screen({GitMsgBinary()}, repo.path(), TerminalEnv(repo, "screen"), 80);
  auto shown = [&screen](const std::string& question) {
    if (screen.WaitFor(question)) return true;
    ADD_FAILURE() << "never saw \"" << question << "\"; the screen:\n" << screen.Screen();
    return false;
  };
  if (!shown(kTypeQuestion)) return "";
  screen.Keys(type);
  if (!shown(kScopeQuestion)) return "";
  at_scope(screen);
  if (testing::Test::HasFatalFailure()) return "";
  screen.Play(SubjectOnwards());
  RunResult result = screen.Wait();
  EXPECT_EQ(result.exit_code, 0) << result.out;
  return repo.HasCommit() ? repo.StoredMessage() : "";
}

// The same, with `scope` typed at the scope question.
std::string CommitWithKeys(const TempRepo& repo, const Keys& type, const Keys& scope) {
  return CommitActingAtScope(repo, type, [&scope](TmuxScreen& screen) { screen.Keys(scope); });
}

// A history of `count` commits without files, made at once by git
// fast-import, the oldest first: the i-th (from 0) has `subject(i)`.
void MakeHistory(const TempRepo& repo, int count, const std::function<std::string(int)>& subject) {
  std::ostringstream stream;
  for (int i = 0; i < count; ++i) {
    std::string message = subject(i) + "\n";
    stream << "commit refs/heads/main\n"
           << "committer Test Committer <committer@example.com> " << 1767225600 + i << " +0000\n"
           << "data " << message.size() << "\n"
           << message << "\n";
  }
  RunOptions options;
  options.args = {"fast-import", "--quiet"};
  options.input = stream.str();
  options.cwd = repo.path();
  options.env = repo.Env();
  RunResult result = Run("/usr/bin/git", options);
  ASSERT_EQ(result.exit_code, 0) << result.err;
  repo.Git({"reset", "-q", "--hard"});
}

// The rows of `screen` that begin with `start`.
std::vector<std::string> RowsStartingWith(const std::string& screen, const std::string& start) {
  std::vector<std::string> rows;
  std::istringstream lines(screen);
  for (std::string row; std::getline(lines, row);) {
    if (row.starts_with(start)) rows.push_back(row);
  }
  return rows;
}

// Up walks from the newest scope; what was typed, wherever the cursor
// stood in it, is replaced whole. Tab at the type question leaves the
// scope question its own list to walk.
TEST(ScopesE2E, UpReplacesTheWholeAnswer) {
  struct Case {
    const char* name;
    Keys type;
    Keys scope;
  } cases[] = {
      {"typed, cursor moved left, then Up", {"1", "Enter"}, {"my", "Left", "Up", "Enter"}},
      {"typed, cursor at the start, then Up", {"1", "Enter"}, {"my", "Home", "Up", "Enter"}},
      {"Tab at the type question, then Up", {"fe", "Tab", "Enter"}, {"Up", "Enter"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempRepo repo;
    CommitWithSubject(repo, "1", "fix(old): one");
    CommitWithSubject(repo, "2", "fix(api): two");
    EXPECT_EQ(CommitWithKeys(repo, c.type, c.scope), "feat(api): sub\n");
  }
}

// A merge's subject is git's or the merger's, not a change's: its scope is
// never offered, though the commits it brings in are. The log is read as
// git writes it, parents and all.
TEST(ScopesE2E, MergesAreNotOffered) {
  struct Case {
    const char* name;
    Keys scope;
    std::string want;
  } cases[] = {
      {"Up shows the newest scope other than the merge's", {"Up", "Enter"}, "feat(main): sub\n"},
      {"Tab does not complete the merge's scope", {"mer", "Tab", "Enter"}, "feat(mer): sub\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempRepo repo;
    CommitWithSubject(repo, "1", "fix(base): the base");
    repo.Git({"checkout", "-q", "-b", "side"});
    CommitWithSubject(repo, "2", "docs: on the side");
    repo.Git({"checkout", "-q", "main"});
    CommitWithSubject(repo, "3", "feat(main): on main");
    repo.Git({"merge", "-q", "--no-ff", "-m", "chore(merged): bring in the side", "side"});
    ASSERT_NE(repo.Git({"log", "-1", "--format=%P"}).find(' '), std::string::npos)
        << "HEAD is no merge";
    EXPECT_EQ(CommitWithKeys(repo, {"1", "Enter"}, c.scope), c.want);
  }
}

// Only the last 1,000 commits are read: the scope of the 1,000th from HEAD
// is offered, and that of the 1,001st is not.
TEST(ScopesE2E, OnlyTheLastThousandCommitsAreRead) {
  struct Case {
    const char* name;
    Keys scope;
    std::string want;
  } cases[] = {
      {"Up stays at the 1,000th", {"Up", "Up", "Enter"}, "feat(edge): sub\n"},
      {"Tab does not complete the 1,001st", {"bey", "Tab", "Enter"}, "feat(bey): sub\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempRepo repo;
    MakeHistory(repo, 1001, [](int i) -> std::string {
      if (i == 0) return "feat(beyond): the 1,001st from HEAD";
      if (i == 1) return "feat(edge): the 1,000th from HEAD";
      return std::string("chore: commit ").append(std::to_string(i));
    });
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(repo.Git({"rev-list", "--count", "HEAD"}), "1001\n");
    EXPECT_EQ(CommitWithKeys(repo, {"1", "Enter"}, c.scope), c.want);
  }
}

// However many times Tab, Up and Down ask, and when a question is asked
// again: the type names are listed once each, and the log is read once
// for the scope question, by the first key that needs it.
TEST(ScopesE2E, NamesAndScopesAreMadeOncePerQuestion) {
  TempRepo repo;
  CommitWithSubject(repo, "1", "feat(api): one");
  CommitWithSubject(repo, "2", "fix(ui): two");
  repo.Stage("a.txt", "a\n");
  std::string bin = CountingGit(repo);
  TmuxScreen screen({GitMsgBinary()}, repo.path(), WithGitIn(repo, bin, "screen"), 80);

  // Tab asks for the names at the first asking too; there is no type named
  // "x", so the type question comes again.
  screen.Play({{kTypeQuestion, 1, {"x", "Tab", "Enter"}}, {kTypeQuestion, 2, {"f", "Tab", "Tab"}}});
  auto listed_twice = [](const std::string& shown) {
    return RowsStartingWith(shown, "feat").size() == 2;
  };
  ASSERT_TRUE(screen.WaitForScreen(listed_twice)) << screen.Screen();
  EXPECT_EQ(RowsStartingWith(screen.Screen(), "feat"),
            (std::vector<std::string>{"feat  fix", "feat  fix"}))
      << screen.Screen();
  screen.Keys({"e", "Tab", "Enter"});

  // An empty answer: the scope question comes again.
  screen.Play({{kScopeQuestion, 1, {"Up", "Up", "Tab", "Down", "Tab", "Down", "C-u", "Enter"}},
               {kScopeQuestion, 2, {"Up", "Down", "a", "Tab", "Up", "Down", "Enter"}}});
  screen.Play(SubjectOnwards());
  EXPECT_EQ(screen.Wait().exit_code, 0);
  EXPECT_EQ(repo.StoredMessage(), "feat(api): sub\n");
  // The answers to recall are read once per run, at the first Up; the
  // scopes once per question that asks for them.
  std::vector<std::string> calls = Calls(repo);
  ASSERT_EQ(calls.size(), 5u) << testing::PrintToString(calls);
  EXPECT_EQ(calls[0], "commit --dry-run -uno");
  EXPECT_TRUE(calls[1].starts_with("-c i18n.logOutputEncoding=UTF-8 log -1 ")) << calls[1];
  EXPECT_EQ(calls[2], "rev-parse --git-path COMMIT_EDITMSG --git-path GIT_MSG_EDITMSG");
  EXPECT_TRUE(calls[3].starts_with("-c i18n.logOutputEncoding=UTF-8 log --max-count")) << calls[3];
  EXPECT_TRUE(calls[4].starts_with("commit -F ")) << calls[4];
}

TEST(ScopesE2E, UpDownAndTabOfferTheScopesOfThisRepository) {
  TempRepo repo;
  CommitWithSubject(repo, "1", "feat(核心): one");
  CommitWithSubject(repo, "2", "fix(api)!: two");
  repo.Git({"checkout", "-q", "-b", "side"});
  CommitWithSubject(repo, "3", "no scope on the side");
  repo.Git({"checkout", "-q", "-"});
  repo.Git({"merge", "-q", "--no-ff", "-m", "chore(merged): a merge is skipped", "side"});
  CommitWithSubject(repo, "4", "docs: no scope");
  CommitWithSubject(repo, "5", "feat(api): again, listed once");
  CommitWithSubject(repo, "6", "feat( ui ): the newest");
  CommitWithSubject(repo, "7", "feat(): empty");
  repo.Stage("a.txt", "a\n");
  std::string bin = CountingGit(repo);

  TmuxScreen screen({GitMsgBinary()}, repo.path(), WithGitIn(repo, bin, "screen"), 80);
  std::string scope_line = kScopeQuestion;
  screen.Play({{kTypeQuestion, 1, {"1", "Enter"}}, {kScopeQuestion, 1, {"a", "Tab"}}});
  EXPECT_TRUE(screen.WaitFor(scope_line + "api")) << screen.Screen();
  screen.Keys({"C-u", "核", "Tab"});
  EXPECT_TRUE(screen.WaitFor(scope_line + "核心")) << screen.Screen();
  screen.Keys({"C-u", "my", "Up"});
  EXPECT_TRUE(screen.WaitFor(scope_line + "ui")) << screen.Screen();
  screen.Keys({"Up"});
  EXPECT_TRUE(screen.WaitFor(scope_line + "api")) << screen.Screen();
  screen.Keys({"Up", "Up"});  // the oldest stays
  EXPECT_TRUE(screen.WaitFor(scope_line + "核心")) << screen.Screen();
  // Down past the newest is back at what was typed, and stays there.
  screen.Keys({"Down", "Down", "Down", "Down"});
  EXPECT_TRUE(screen.WaitFor(scope_line + "my")) << screen.Screen();
  // A shown scope that was edited keeps the edit when walked away from.
  screen.Keys({"Up", "x"});
  EXPECT_TRUE(screen.WaitFor(scope_line + "uix")) << screen.Screen();
  screen.Keys({"Down"});
  EXPECT_TRUE(screen.WaitFor(scope_line + "my")) << screen.Screen();
  screen.Keys({"Up"});
  EXPECT_TRUE(screen.WaitFor(scope_line + "uix")) << screen.Screen();
  screen.Keys({"Down"});
  EXPECT_TRUE(screen.WaitFor(scope_line + "my")) << screen.Screen();
  screen.Keys({"Enter"});
  screen.Play(SubjectOnwards());
  EXPECT_EQ(screen.Wait().exit_code, 0);
  EXPECT_EQ(repo.StoredMessage(), "feat(my): sub\n");
  // git was asked whether there is anything to commit, the scopes were read once by the git that
  // commits, in UTF-8 whatever the repository's log encoding, at the first
  // Up HEAD's message and where the messages to recall are kept, then it
  // committed.
  std::vector<std::string> calls = Calls(repo);
  ASSERT_EQ(calls.size(), 5u) << testing::PrintToString(calls);
  EXPECT_EQ(calls[0], "commit --dry-run -uno");
  EXPECT_TRUE(calls[1].starts_with("-c i18n.logOutputEncoding=UTF-8 log --max-count")) << calls[1];
  EXPECT_TRUE(calls[2].starts_with("-c i18n.logOutputEncoding=UTF-8 log -1 ")) << calls[2];
  EXPECT_EQ(calls[3], "rev-parse --git-path COMMIT_EDITMSG --git-path GIT_MSG_EDITMSG");
  EXPECT_TRUE(calls[4].starts_with("commit -F ")) << calls[4];
}

TEST(ScopesE2E, ScopesAreReadOnlyWhenAKeyAsksForThem) {
  TempRepo repo;
  CommitWithSubject(repo, "1", "feat(api): one");
  repo.Stage("a.txt", "a\n");
  std::string bin = CountingGit(repo);
  TmuxScreen screen({GitMsgBinary()}, repo.path(), WithGitIn(repo, bin, "screen"), 80);
  screen.Play(SixAnswers({{"fe", "Tab", "Enter"}, {"api", "Enter"}, {"sub", "Enter"},
                          {"Enter"}, {"Enter"}, {"Enter"}}));
  EXPECT_EQ(screen.Wait().exit_code, 0);
  // git is asked whether there is anything to commit, then it commits:
  // the log is never read.
  std::vector<std::string> calls = Calls(repo);
  ASSERT_EQ(calls.size(), 2u) << testing::PrintToString(calls);
  EXPECT_EQ(calls[0], "commit --dry-run -uno");
  EXPECT_TRUE(calls[1].starts_with("commit -F ")) << calls[1];
}

TEST(ScopesE2E, WithoutCommitsUpAndTabDoNothing) {
  TempRepo repo;
  repo.Stage("a.txt", "a\n");
  TmuxScreen screen({GitMsgBinary()}, repo.path(), TerminalEnv(repo, "screen"), 80);
  screen.Play({{kTypeQuestion, 1, {"1", "Enter"}},
               {kScopeQuestion, 1, {"my", "Up", "Tab", "Down", "Up", "Enter"}},
               {kSubjectQuestion, 1, {"sub", "Enter"}},
               {kBodyQuestion, 1, {"Enter"}},
               {kBreakingChangeQuestion, 1, {"Enter"}},
               {kClosesQuestion, 1, {"Enter"}}});
  RunResult result = screen.Wait();
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(repo.StoredMessage(), "feat(my): sub\n");
  EXPECT_NE(result.out.find(std::string(kScopeQuestion) + "my\n\n" + kSubjectQuestion),
            std::string::npos)
      << result.out;
}

// A scope with control characters in it is not offered: Tab completes the
// one other scope, Up stops there, and nothing coloured is shown.
TEST(ScopesE2E, ScopesHoldingControlsAreNotOffered) {
  TempRepo repo;
  CommitWithSubject(repo, "1", "chore(\x1b[31mred\x1b[0m): x");
  CommitWithSubject(repo, "2", "feat(real): y");
  std::string scope_line = kScopeQuestion;
  auto at_scope = [&scope_line](TmuxScreen& screen) {
    screen.Keys({"Tab"});
    EXPECT_TRUE(screen.WaitFor(scope_line + "real")) << screen.Screen();
    screen.Keys({"C-u", "Up", "Up", "Up"});
    EXPECT_TRUE(screen.WaitFor(scope_line + "real")) << screen.Screen();
    EXPECT_EQ(screen.Screen().find("red"), std::string::npos) << screen.Screen();
    EXPECT_EQ(screen.StyledScreen().find("\x1b[31m"), std::string::npos);
    screen.Keys({"Enter"});
  };
  EXPECT_EQ(CommitActingAtScope(repo, {"1", "Enter"}, at_scope), "feat(real): sub\n");
}

// A repository whose log is shown in another encoding still offers its
// Chinese scopes.
TEST(ScopesE2E, ScopesComeWhateverTheLogEncoding) {
  TempRepo repo;
  repo.Git({"config", "i18n.logOutputEncoding", "gbk"});
  CommitWithSubject(repo, "1", "feat(核心): one");
  std::string scope_line = kScopeQuestion;
  auto at_scope = [&scope_line](TmuxScreen& screen) {
    screen.Keys({"Up"});
    ASSERT_TRUE(screen.WaitFor(scope_line + "核心")) << screen.Screen();
    screen.Keys({"C-u", "核", "Tab"});
    EXPECT_TRUE(screen.WaitFor(scope_line + "核心")) << screen.Screen();
    screen.Keys({"x", "Enter"});
  };
  EXPECT_EQ(CommitActingAtScope(repo, {"1", "Enter"}, at_scope), "feat(核心x): sub\n");
}

// Up and Down as a terminal in application mode sends them walk the scopes
// the same way: Up to older ones.
TEST(ScopesE2E, ApplicationModeUpAndDownWalkTheScopes) {
  TempRepo repo;
  CommitWithSubject(repo, "1", "feat(old): one");
  CommitWithSubject(repo, "2", "feat(new): two");
  std::string scope_line = kScopeQuestion;
  auto at_scope = [&scope_line](TmuxScreen& screen) {
    screen.Bytes("\x1bOA");
    EXPECT_TRUE(screen.WaitFor(scope_line + "new")) << screen.Screen();
    screen.Bytes("\x1bOA");
    EXPECT_TRUE(screen.WaitFor(scope_line + "old")) << screen.Screen();
    screen.Bytes("\x1bOB");
    EXPECT_TRUE(screen.WaitFor(scope_line + "new")) << screen.Screen();
    screen.Keys({"Enter"});
  };
  EXPECT_EQ(CommitActingAtScope(repo, {"1", "Enter"}, at_scope), "feat(new): sub\n");
}

}  // namespace
}  // namespace gitmsg::e2e
