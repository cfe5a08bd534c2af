// A commit that git refuses keeps its message in git's COMMIT_EDITMSG, and
// the command git-msg hints at commits it once the cause is fixed. Real git
// and real hooks throughout; the fake git only for the answers a real one
// never gives.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "harness.h"

namespace gitmsg::e2e {
namespace {

const char kAnswers[] = "1\napi\nadd login\nthe long body\n\n#3\n";
const char kMessage[] = "feat(api): add login\n\nthe long body\n\nCloses fix #3";
// The same message as git stores it once committed.
const char kStored[] = "feat(api): add login\n\nthe long body\n\nCloses fix #3\n";

const char kFailingHook[] =
    "#!/bin/sh\necho 'lint: a.txt: trailing space'\necho 'lint failed' >&2\nexit 1\n";

std::string Hint(const std::string& quoted_path, const std::string& flags = "") {
  return "hint: the message is kept in " + quoted_path + "\n" +
         "hint: to commit it: git commit" + flags + " -F " + quoted_path + "\n";
}

// The command on the second hint line, as a user would paste it.
std::string HintedCommand(const std::string& err) {
  const std::string prefix = "hint: to commit it: ";
  size_t start = err.find(prefix);
  if (start == std::string::npos) return "";
  start += prefix.size();
  return err.substr(start, err.find('\n', start) - start);
}

RunResult RunIn(const std::string& dir, const Environment& env, const std::string& program,
                const std::vector<std::string>& args, const std::string& input = "") {
  RunOptions options;
  options.cwd = dir;
  options.env = env;
  options.args = args;
  options.input = input;
  return Run(program, options);
}

// Pastes `command` into a POSIX shell in `dir`.
RunResult Paste(const std::string& dir, const Environment& env, const std::string& command) {
  return RunIn(dir, env, "/bin/sh", {"-c", command});
}

std::string StoredMessage(const std::string& dir, const Environment& env) {
  return RunIn(dir, env, "/usr/bin/git", {"log", "-1", "--format=%B"}).out;
}

void InstallHook(const std::string& git_dir, const std::string& name, const char* script) {
  WriteFile(git_dir + "/hooks/" + name, script, 0755);
}

std::string Expand(std::string text, const std::string& home) {
  const std::string mark = "{home}";
  for (size_t at; (at = text.find(mark)) != std::string::npos;) text.replace(at, mark.size(), home);
  return text;
}

// From wherever the run starts: the message is kept, the hint names the
// path git gives for that place, and pasting the hinted command there
// commits exactly that message once the hook lets it through.
TEST(KeptMessageE2E, RefusedByAHookThenCommittedByTheHintedCommand) {
  struct Case {
    const char* name;
    const char* repository;  // folder under the test's home
    const char* worktree;    // linked worktree to run from, or nullptr
    const char* subdir;      // folder to run from, below the work tree
    std::string want_kept;   // the file, relative to where the run starts
    std::string want_err;
  } cases[] = {
      {"top of the work tree", "repo", nullptr, "", ".git/COMMIT_EDITMSG",
       Hint(".git/COMMIT_EDITMSG")},
      {"a subdirectory", "repo", nullptr, "src/deep", "../../.git/COMMIT_EDITMSG",
       Hint("../../.git/COMMIT_EDITMSG")},
      {"a linked worktree", "repo", "linked", "",
       "{home}/repo/.git/worktrees/linked/COMMIT_EDITMSG",
       Hint("{home}/repo/.git/worktrees/linked/COMMIT_EDITMSG")},
      {"a linked worktree of a folder named with a space and a quote", "it's my repo",
       "linked", "sub", "{home}/it's my repo/.git/worktrees/linked/COMMIT_EDITMSG",
       Hint("'{home}/it'\\''s my repo/.git/worktrees/linked/COMMIT_EDITMSG'")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempRepo home;
    const Environment env = home.Env();
    const std::string repository = home.home() + "/" + c.repository;
    mkdir(repository.c_str(), 0755);
    RunIn(repository, env, "/usr/bin/git", {"init", "-q", "-b", "main"});
    WriteFile(repository + "/a.txt", "a\n");
    RunIn(repository, env, "/usr/bin/git", {"add", "a.txt"});
    RunIn(repository, env, "/usr/bin/git", {"commit", "-q", "-m", "first"});

    std::string top = repository;
    if (c.worktree != nullptr) {
      top = home.home() + "/" + c.worktree;
      RunIn(repository, env, "/usr/bin/git", {"worktree", "add", "-q", top});
    }
    WriteFile(top + "/b.txt", "b\n");
    RunIn(top, env, "/usr/bin/git", {"add", "b.txt"});
    const std::string cwd = top + "/" + c.subdir;
    RunIn(top, env, "/bin/mkdir", {"-p", "--", cwd});
    InstallHook(repository + "/.git", "pre-commit", kFailingHook);

    RunResult result = RunIn(cwd, env, GitMsgBinary(), {}, kAnswers);
    EXPECT_EQ(result.out, AllQuestionsOnce() + "lint: a.txt: trailing space\nlint failed\n");
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err, Expand(c.want_err, home.home()));
    std::string kept = Expand(c.want_kept, home.home());
    EXPECT_EQ(ReadFile(kept[0] == '/' ? kept : cwd + "/" + kept), kMessage);
    EXPECT_EQ(home.LeftoverMessageFiles(), std::vector<std::string>{});

    InstallHook(repository + "/.git", "pre-commit", "#!/bin/sh\nexit 0\n");
    RunResult again = Paste(cwd, env, HintedCommand(result.err));
    EXPECT_EQ(again.exit_code, 0) << again.out << again.err;
    EXPECT_EQ(StoredMessage(cwd, env), std::string(kStored) + "\n");
    EXPECT_EQ(RunIn(cwd, env, "/usr/bin/git", {"rev-list", "--count", "HEAD"}).out, "2\n");
  }
}

// Every way git refuses after it has run keeps the message; the hinted
// command carries --amend and -S when the run had them.
TEST(KeptMessageE2E, EveryRefusalKeepsTheMessage) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* pre_commit;  // hook scripts, or nullptr
    const char* commit_msg;
    bool stage;
    std::string want_flags;
  } cases[] = {
      {"a commit-msg hook rejects the message", {}, nullptr,
       "#!/bin/sh\necho 'commit-msg: no ticket'\nexit 1\n", true, ""},
      {"nothing staged", {}, nullptr, nullptr, false, ""},
      {"a failing hook with -amend and -S", {"-amend", "-S"}, kFailingHook, nullptr, true,
       " --amend -S"},
      {"a failing hook with -S alone", {"-S"}, kFailingHook, nullptr, true, " -S"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempRepo repo;
    SetUpSigning(repo);
    repo.Stage("a.txt", "a\n");
    repo.Git({"commit", "-q", "-m", "first"});
    if (c.stage) repo.Stage("b.txt", "b\n");
    if (c.pre_commit != nullptr) InstallHook(repo.path() + "/.git", "pre-commit", c.pre_commit);
    if (c.commit_msg != nullptr) InstallHook(repo.path() + "/.git", "commit-msg", c.commit_msg);

    RunResult result = repo.RunGitMsg(c.args, kAnswers);
    EXPECT_EQ(result.exit_code, 1) << result.out;
    EXPECT_EQ(result.err, Hint(".git/COMMIT_EDITMSG", c.want_flags));
    EXPECT_EQ(ReadFile(repo.path() + "/.git/COMMIT_EDITMSG"), kMessage);
    EXPECT_EQ(repo.Git({"rev-list", "--count", "HEAD"}), "1\n");
    EXPECT_EQ(repo.LeftoverMessageFiles(), std::vector<std::string>{});
    if (!c.stage) continue;

    unlink((repo.path() + "/.git/hooks/pre-commit").c_str());
    unlink((repo.path() + "/.git/hooks/commit-msg").c_str());
    RunResult again = Paste(repo.path(), repo.Env(), HintedCommand(result.err));
    EXPECT_EQ(again.exit_code, 0) << again.out << again.err;
    EXPECT_EQ(repo.Git({"log", "-1", "--format=%B"}), std::string(kStored) + "\n");
    bool amended = c.want_flags.find("--amend") != std::string::npos;
    EXPECT_EQ(repo.Git({"rev-list", "--count", "HEAD"}), amended ? "1\n" : "2\n");
    bool signed_ = c.want_flags.find("-S") != std::string::npos;
    EXPECT_EQ(repo.Git({"log", "-1", "--format=%G?"}), signed_ ? "G\n" : "N\n");
  }
}

// Where the file cannot be written, nothing is said of it: git's words and
// status are all the run gives, as before.
TEST(KeptMessageE2E, GitDirectoryThatCannotTakeTheFileGivesNoHint) {
  TempRepo repo;
  repo.Stage("a.txt", "a\n");
  InstallHook(repo.path() + "/.git", "pre-commit", kFailingHook);
  ASSERT_EQ(mkdir((repo.path() + "/.git/COMMIT_EDITMSG").c_str(), 0755), 0);

  RunResult result = repo.RunGitMsg({}, kAnswers);
  EXPECT_EQ(result.out, AllQuestionsOnce() + "lint: a.txt: trailing space\nlint failed\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(repo.LeftoverMessageFiles(), std::vector<std::string>{});
}

// How git-msg asks for the path, and what it makes of answers a real git
// does not give: only one non-blank line from a git that ended well counts.
TEST(KeptMessageE2E, OnlyAPlainAnswerFromGitIsUsed) {
  struct Case {
    const char* name;
    std::string rev_parse;  // shell code of the fake `git rev-parse`
    std::string want_err;
    const char* want_file;  // relative to the repository, or nullptr
  } cases[] = {
      {"a plain path", "echo kept.txt; exit 0", Hint("kept.txt"), "kept.txt"},
      {"a path with a space, no final newline", "printf 'my msg'; exit 0", Hint("'my msg'"),
       "my msg"},
      {"only the last newline is taken off", "printf 'kept\\n\\n'; exit 0", "", nullptr},
      {"two lines", "printf 'a\\nb\\n'; exit 0", "", nullptr},
      {"nothing printed", "exit 0", "", nullptr},
      {"only white space", "printf ' \\t\\n'; exit 0", "", nullptr},
      {"a non-zero status", "echo kept.txt; exit 1", "", nullptr},
      {"killed by a signal", "echo kept.txt; kill -KILL $$", "", nullptr},
      {"its errors go nowhere", "echo kept.txt; echo 'warning: x' >&2; exit 0",
       Hint("kept.txt"), "kept.txt"},
  };
  TempRepo repo;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeGit git(repo);
    git.Then("echo 'refused'; exit 1");
    git.OnRevParse(c.rev_parse);
    RunResult result = git.RunGitMsg({}, kAnswers);
    EXPECT_EQ(result.out, AllQuestionsOnce() + "refused\n");
    EXPECT_EQ(result.err, c.want_err);
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(git.RevParseArgs(),
              (std::vector<std::string>{"rev-parse", "--git-path", "COMMIT_EDITMSG"}));
    if (c.want_file != nullptr) {
      std::string kept = repo.path() + "/" + c.want_file;
      EXPECT_EQ(ReadFile(kept), kMessage);
      unlink(kept.c_str());
    }
    EXPECT_EQ(repo.LeftoverMessageFiles(), std::vector<std::string>{});
  }
}

// Asked the path, git reads nothing and its errors go nowhere. A made
// commit, and a git ended by a signal, ask nothing.
TEST(KeptMessageE2E, PathIsAskedWithNoInputAndNoErrors) {
  TempRepo repo;
  FakeGit refused(repo);
  refused.Then("exit 1");
  refused.OnRevParse("echo kept.txt; exit 0");
  refused.RunGitMsg({}, kAnswers);
  std::map<int, std::string> descriptors;
  for (const auto& [fd, target] : refused.RevParseDescriptors()) descriptors[fd] = target;
  EXPECT_EQ(descriptors[0], "/dev/null");
  EXPECT_EQ(descriptors[2], "/dev/null");
  EXPECT_EQ(descriptors[1].compare(0, 5, "pipe:"), 0) << descriptors[1];
  ASSERT_EQ(unlink((repo.path() + "/kept.txt").c_str()), 0);

  struct Case {
    const char* name;
    std::string then;
    int want_exit;
  } cases[] = {
      {"the commit was made", "", 0},
      {"git was killed", "kill -KILL $$", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeGit git(repo);
    git.Then(c.then);
    git.OnRevParse("echo kept.txt; exit 0");
    RunResult result = git.RunGitMsg({}, kAnswers);
    EXPECT_EQ(result.exit_code, c.want_exit);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(git.RevParseArgs(), std::vector<std::string>{});
    EXPECT_NE(access((repo.path() + "/kept.txt").c_str(), F_OK), 0);
  }
}

}  // namespace
}  // namespace gitmsg::e2e
