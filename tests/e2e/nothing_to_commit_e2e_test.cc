// Before the first question on a terminal, git is asked whether `git commit`
// would have anything to commit; where it would not, or where there is no
// work tree to commit from, the run ends there with git's own words and
// status. Answers from a pipe are read first, as they always were.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editing_helpers.h"
#include "harness.h"
#include "tmux_screen.h"

namespace gitmsg::e2e {
namespace {

// A repository with one commit of a.txt.
void CommitFirstFile(const TempRepo& repo) {
  repo.Stage("a.txt", "a\n");
  repo.Git({"commit", "-q", "-m", "first"});
}

// A merge stopped at a conflict in a.txt, resolved and staged as the first
// side had it: the index matches HEAD, yet the merge is there to commit.
void ResolvedMerge(const TempRepo& repo) {
  CommitFirstFile(repo);
  repo.Git({"checkout", "-q", "-b", "side"});
  repo.Stage("a.txt", "side\n");
  repo.Git({"commit", "-q", "-m", "side"});
  repo.Git({"checkout", "-q", "main"});
  repo.Stage("a.txt", "main\n");
  repo.Git({"commit", "-q", "-m", "main"});
  RunOptions merge;
  merge.args = {"merge", "-q", "side"};
  merge.cwd = repo.path();
  merge.env = repo.Env();
  ASSERT_NE(e2e::Run("/usr/bin/git", merge).exit_code, 0);
  repo.Stage("a.txt", "main\n");
}

// What `git commit -F` prints and returns in the repository as it is, and
// so what a refused commit looks like. It changes nothing when it refuses.
RunResult RefusedCommit(const TempRepo& repo, const std::vector<std::string>& flags) {
  WriteFile(repo.home() + "/message", "feat(a): b");
  RunOptions commit;
  commit.args = {"commit"};
  commit.args.insert(commit.args.end(), flags.begin(), flags.end());
  commit.args.insert(commit.args.end(), {"-F", repo.home() + "/message"});
  commit.cwd = repo.path();
  commit.env = repo.Env();
  commit.stderr_stream = Stream::kDevNull;
  return e2e::Run("/usr/bin/git", commit);
}

TEST(NothingToCommitE2E, GitsWordsAndStatusBeforeTheFirstQuestion) {
  struct Case {
    const char* name;
    std::function<void(const TempRepo&)> prepare;
    const char* words;  // the line that must be among git's words
  } cases[] = {
      {"an empty repository", [](const TempRepo&) {},
       "nothing to commit (create/copy files and use \"git add\" to track)"},
      {"a clean tree", CommitFirstFile, "nothing to commit, working tree clean"},
      {"a change not staged",
       [](const TempRepo& repo) {
         CommitFirstFile(repo);
         WriteFile(repo.path() + "/a.txt", "changed\n");
       },
       "no changes added to commit (use \"git add\" and/or \"git commit -a\")"},
      {"only untracked files",
       [](const TempRepo& repo) {
         CommitFirstFile(repo);
         WriteFile(repo.path() + "/new.txt", "new\n");
       },
       "nothing added to commit but untracked files present (use \"git add\" to track)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempRepo repo;
    c.prepare(repo);
    std::string head = repo.HasCommit() ? repo.Git({"rev-parse", "HEAD"}) : "";
    RunResult refused = RefusedCommit(repo, {});
    ASSERT_EQ(refused.exit_code, 1);
    ASSERT_NE(refused.out.find(c.words), std::string::npos) << refused.out;

    std::string out = repo.home() + "/stdout";
    TmuxScreen screen({"/bin/sh", "-c", "exec \"$0\" >\"$1\"", GitMsgBinary(), out},
                      repo.path(), TerminalEnv(repo, "screen"), 80);
    RunResult result = screen.Wait();
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(ReadFile(out), refused.out);
    EXPECT_EQ(repo.HasCommit() ? repo.Git({"rev-parse", "HEAD"}) : "", head);
  }
}

// Where git would commit, the questions come and the commit is made.
TEST(NothingToCommitE2E, WhatGitWouldCommitIsAskedFor) {
  struct Case {
    const char* name;
    std::function<void(const TempRepo&)> prepare;
    Keys flags;
    const char* message;
  } cases[] = {
      {"a merge with a resolved conflict", ResolvedMerge, {}, "feat(api): sub\n"},
      {"-amend with nothing staged", CommitFirstFile, {"-amend"}, "feat(api): sub\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempRepo repo;
    c.prepare(repo);
    std::vector<std::string> argv{GitMsgBinary()};
    argv.insert(argv.end(), c.flags.begin(), c.flags.end());
    TmuxScreen screen(argv, repo.path(), TerminalEnv(repo, "screen"), 80);
    screen.Play(SixAnswers({{"1", "Enter"}, {"api", "Enter"}, {"sub", "Enter"},
                            {"Enter"}, {"Enter"}, {"Enter"}}));
    EXPECT_EQ(screen.Wait().exit_code, 0);
    EXPECT_EQ(repo.StoredMessage(), c.message);
  }
}

// -amend where there is nothing to amend: git's error, before the questions.
TEST(NothingToCommitE2E, AmendWithoutACommitEndsWithGitsError) {
  TempRepo repo;
  repo.Stage("a.txt", "a\n");
  RunResult refused = RefusedCommit(repo, {"--amend"});
  ASSERT_EQ(refused.exit_code, 128);
  std::string errors = repo.home() + "/stderr";
  TmuxScreen screen({"/bin/sh", "-c", "exec \"$0\" -amend 2>\"$1\"", GitMsgBinary(), errors},
                    repo.path(), TerminalEnv(repo, "screen"), 80);
  RunResult result = screen.Wait();
  EXPECT_EQ(result.exit_code, 128);
  EXPECT_EQ(ReadFile(errors), "fatal: You have nothing to amend.\n");
  EXPECT_EQ(result.out.find(kTypeQuestion), std::string::npos) << result.out;
}

// Piped answers are read whatever git would say, and the commit is the one
// git call, its refusal printed as ever.
TEST(NothingToCommitE2E, PipedAnswersAreReadAsEver) {
  TempRepo repo;
  CommitFirstFile(repo);
  WriteFile(repo.path() + "/a.txt", "changed\n");
  std::string bin = CountingGit(repo);
  RunOptions options;
  options.input = "1\napi\nsub\n\n\n\n";
  options.cwd = repo.path();
  options.env = WithGitIn(repo, bin, "screen");
  RunResult result = e2e::Run(GitMsgBinary(), options);
  EXPECT_EQ(result.exit_code, 1);
  RunResult refused = RefusedCommit(repo, {});
  EXPECT_EQ(result.out, AllQuestionsOnce() + refused.out);
  std::vector<std::string> calls = Calls(repo);
  ASSERT_EQ(calls.size(), 2u) << testing::PrintToString(calls);
  EXPECT_TRUE(calls[0].starts_with("commit -F ")) << calls[0];
  EXPECT_EQ(calls[1], "rev-parse --git-path COMMIT_EDITMSG");
}

// Outside a work tree, a run on a terminal ends before the first question
// with git's own complaint and status, rather than after six answers. From
// a pipe the questions are asked as ever, and the commit is git's first call.
TEST(NothingToCommitE2E, OutsideAWorkTree) {
  struct Case {
    const char* name;
    bool bare;
  } cases[] = {{"a folder of no repository", false}, {"a bare repository", true}};
  for (const Case& c : cases) {
    for (bool terminal : {true, false}) {
      SCOPED_TRACE(testing::Message() << c.name << (terminal ? ", on a terminal" : ", from a pipe"));
      TempRepo repo;
      std::string folder = repo.home() + "/elsewhere";
      ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
      if (c.bare) repo.Git({"init", "-q", "--bare", folder});
      Environment env = WithGitIn(repo, CountingGit(repo), "screen");
      // git looks for a repository no higher than the test's own folder.
      SetEnv(env, "GIT_CEILING_DIRECTORIES", repo.home());
      RunOptions git;
      git.args = {"commit", "--dry-run"};
      git.cwd = folder;
      git.env = env;
      RunResult refused = e2e::Run("/usr/bin/git", git);
      ASSERT_EQ(refused.exit_code, 128) << refused.err;

      if (terminal) {
        std::string errors = repo.home() + "/stderr";
        TmuxScreen screen({"/bin/sh", "-c", "exec \"$0\" 2>\"$1\"", GitMsgBinary(), errors},
                          folder, env, 80);
        RunResult result = screen.Wait();
        EXPECT_EQ(result.exit_code, 128);
        EXPECT_EQ(ReadFile(errors), refused.err);
        EXPECT_EQ(result.out.find("[1] feat"), std::string::npos) << result.out;
        EXPECT_EQ(result.out.find(kTypeQuestion), std::string::npos) << result.out;
        EXPECT_EQ(Calls(repo), std::vector<std::string>{"commit --dry-run -uno"});
      } else {
        RunOptions options;
        options.input = "1\napi\nsub\n\n\n\n";
        options.cwd = folder;
        options.env = env;
        RunResult result = e2e::Run(GitMsgBinary(), options);
        EXPECT_TRUE(result.out.starts_with(AllQuestionsOnce())) << result.out;
        std::vector<std::string> calls = Calls(repo);
        ASSERT_FALSE(calls.empty());
        EXPECT_TRUE(calls[0].starts_with("commit -F ")) << calls[0];
      }
    }
  }
}

}  // namespace
}  // namespace gitmsg::e2e
