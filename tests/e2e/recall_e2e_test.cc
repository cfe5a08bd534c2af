// Up recalls answers given before: those of a message that git refused, and
// under -amend those of the commit amended.

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "editing_helpers.h"
#include "harness.h"
#include "tmux_screen.h"

namespace gitmsg::e2e {
namespace {

constexpr const char* kLaidOut =
    "feat(api): add login\n\nLet users log in.\n\nBREAKING CHANGE: tokens go\n\nCloses fix #3";

// Commits a new file with `message` as it is.
void CommitWithMessage(const TempRepo& repo, const std::string& file, const std::string& message) {
  repo.Stage(file, file + "\n");
  WriteFile(repo.home() + "/message", message);
  repo.Git({"commit", "-q", "-F", repo.home() + "/message"});
}

// Up and Enter at each of the six questions.
std::vector<KeyStep> UpAndEnterAtEach() {
  return SixAnswers({{"Up", "Enter"}, {"Up", "Enter"}, {"Up", "Enter"},
                     {"Up", "Enter"}, {"Up", "Enter"}, {"Up", "Enter"}});
}

TEST(RecallE2E, AmendRecallsTheAnswersOfTheCommitAmended) {
  TempRepo repo;
  CommitWithSubject(repo, "1", "fix(older): one");
  CommitWithMessage(repo, "2", kLaidOut);
  std::string before = repo.StoredMessage();
  TmuxScreen screen({GitMsgBinary(), "-amend"}, repo.path(), TerminalEnv(repo, "screen"), 80);
  // Nothing is shown before a key asks for it.
  ASSERT_TRUE(screen.WaitFor(kTypeQuestion)) << screen.Screen();
  std::string shown = screen.Screen();
  while (shown.ends_with("\n")) shown.pop_back();
  EXPECT_TRUE(shown.ends_with("(必填):")) << shown;
  screen.Keys({"Up"});
  ASSERT_TRUE(screen.WaitFor(std::string(kTypeQuestion) + "feat")) << screen.Screen();
  screen.Keys({"Enter"});
  // At the scope, the recent scopes follow, each once.
  std::string scope_line = kScopeQuestion;
  ASSERT_TRUE(screen.WaitFor(kScopeQuestion)) << screen.Screen();
  screen.Keys({"Up"});
  ASSERT_TRUE(screen.WaitFor(scope_line + "api")) << screen.Screen();
  screen.Keys({"Up"});
  ASSERT_TRUE(screen.WaitFor(scope_line + "older")) << screen.Screen();
  screen.Keys({"Down", "Enter"});
  screen.Play({{kSubjectQuestion, 1, {"Up", "Enter"}},
               {kBodyQuestion, 1, {"Up", "Enter"}},
               {kBreakingChangeQuestion, 1, {"Up", "Enter"}},
               {kClosesQuestion, 1, {"Up", "Enter"}}});
  EXPECT_EQ(screen.Wait().exit_code, 0);
  EXPECT_EQ(repo.StoredMessage(), before);
  EXPECT_EQ(repo.Git({"rev-list", "--count", "HEAD"}), "2\n");
}

// A message not in git-msg's layout gives its first line to the subject
// alone; an answer holding a control character is not offered at all.
TEST(RecallE2E, AmendOfAnotherMessage) {
  struct Case {
    const char* name;
    const char* message;
    Keys type_and_scope;  // "1" alone is an answer, "feat1" is none
    Keys subject;
    const char* want;
  } cases[] = {
      {"another layout", "Fix typo in the readme\n\nMore words.", {"Up", "1", "Enter"},
       {"Up", "Enter"}, "feat(x): Fix typo in the readme\n"},
      {"an escape in the subject", "fix(x): red \x1b[31mtext", {"Up", "Enter"},
       {"Up", "typed", "Enter"}, "fix(x): typed\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempRepo repo;
    CommitWithMessage(repo, "1", c.message);
    TmuxScreen screen({GitMsgBinary(), "-amend"}, repo.path(), TerminalEnv(repo, "screen"), 80);
    Keys scope = c.type_and_scope.size() == 2 ? Keys{"Up", "Enter"} : Keys{"x", "Enter"};
    screen.Play(SixAnswers({c.type_and_scope, scope, c.subject, {"Up", "Enter"},
                            {"Up", "Enter"}, {"Up", "Enter"}}));
    EXPECT_EQ(screen.Wait().exit_code, 0);
    EXPECT_EQ(repo.StoredMessage(), c.want);
  }
}

// A commit-msg hook refuses; once it is gone, the next run recalls the
// answers on Up and commits them; after that commit nothing is recalled.
TEST(RecallE2E, RefusedMessageIsRecalledOnceAndNotAfterItsCommit) {
  TempRepo repo;
  CommitWithSubject(repo, "1", "fix(older): one");
  repo.Stage("2", "2\n");
  std::string hook = repo.path() + "/.git/hooks/commit-msg";
  WriteFile(hook, "#!/bin/sh\necho 'no, thanks' >&2\nexit 1\n", 0755);
  {
    TmuxScreen screen({GitMsgBinary()}, repo.path(), TerminalEnv(repo, "screen"), 80);
    screen.Play(SixAnswers({{"1", "Enter"}, {"api", "Enter"}, {"add login", "Enter"},
                            {"Let users log in.", "Enter"}, {"tokens go", "Enter"},
                            {"#3", "Enter"}}));
    EXPECT_EQ(screen.Wait().exit_code, 1);
  }
  ASSERT_EQ(unlink(hook.c_str()), 0);
  {
    TmuxScreen screen({GitMsgBinary()}, repo.path(), TerminalEnv(repo, "screen"), 80);
    screen.Play(UpAndEnterAtEach());
    EXPECT_EQ(screen.Wait().exit_code, 0);
  }
  EXPECT_EQ(repo.StoredMessage(), std::string(kLaidOut) + "\n");
  repo.Stage("3", "3\n");
  TmuxScreen screen({GitMsgBinary()}, repo.path(), TerminalEnv(repo, "screen"), 80);
  screen.Play(SixAnswers({{"Up", "2", "Enter"}, {"Up", "Down", "ui", "Enter"},
                          {"Up", "next", "Enter"}, {"Up", "Enter"}, {"Up", "Enter"},
                          {"Up", "Enter"}}));
  EXPECT_EQ(screen.Wait().exit_code, 0);
  EXPECT_EQ(repo.StoredMessage(), "fix(ui): next\n");
}

}  // namespace
}  // namespace gitmsg::e2e
