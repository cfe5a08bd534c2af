// Putting git-msg -hook where git looks for it, as the README says: the
// command that installs it in a worktree, a submodule and under
// core.hooksPath, and lefthook's recipe, run by lefthook itself, in folders
// whose paths hold a space and a quote.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "harness.h"
#include "hook_repo.h"

namespace gitmsg::e2e {
namespace {

// The README's command, run where the commits are made.
constexpr char kInstall[] =
    "hook=$(git rev-parse --git-path hooks)/prepare-commit-msg\n"
    "mkdir -p \"${hook%/*}\"\n"
    "(set -C; echo '#!/bin/sh\n"
    "exec git-msg -hook \"$@\"' >\"$hook\") && chmod +x \"$hook\"\n";

// The README's lefthook.yml.
constexpr char kLefthookRecipe[] =
    "prepare-commit-msg:\n"
    "  commands:\n"
    "    git-msg:\n"
    "      interactive: true\n"
    "      run: |\n"
    "        set -- \"$(git rev-parse --git-path COMMIT_EDITMSG)\"\n"
    "        for word in {2} {3}; do\n"
    "          case $word in \"{\"*) ;; *) set -- \"$@\" \"$word\" ;; esac\n"
    "        done\n"
    "        exec git-msg -hook \"$@\"\n";

// The recipe the README gave before, which lets lefthook split the path.
constexpr char kSplittingRecipe[] =
    "prepare-commit-msg:\n"
    "  commands:\n"
    "    git-msg:\n"
    "      interactive: true\n"
    "      run: git-msg -hook {0}\n";

// Repositories under one home, with git-msg (and lefthook) on PATH and an
// editor that changes nothing.
class Places {
 public:
  Places() : bin_(base_.home() + "/bin") {
    mkdir(bin_.c_str(), 0755);
    EXPECT_EQ(symlink(GitMsgBinary().c_str(), (bin_ + "/git-msg").c_str()), 0);
    WriteFile(base_.home() + "/copy", "#!/bin/sh\ncp \"$1\" \"$HOME/edited\"\n", 0755);
  }

  const std::string& home() const { return base_.home(); }

  Environment Env() const {
    Environment env = base_.Env();
    std::string lefthook_dir = LEFTHOOK_BINARY;
    lefthook_dir.erase(lefthook_dir.rfind('/'));
    const char* path = getenv("PATH");
    SetEnv(env, "PATH", bin_ + ":" + lefthook_dir + ":" + (path != nullptr ? path : ""));
    SetEnv(env, "GIT_EDITOR", home() + "/copy");
    return env;
  }

  RunResult Run(const std::string& cwd, const std::string& program,
                const std::vector<std::string>& args) const {
    RunOptions options;
    options.args = args;
    options.cwd = cwd;
    options.env = Env();
    options.stdin_stream = Stream::kDevNull;
    return e2e::Run(program, options);
  }

  void Git(const std::string& cwd, const std::vector<std::string>& args) const {
    RunResult result = Run(cwd, kGit, args);
    ASSERT_EQ(result.exit_code, 0) << "git " << args[0] << ": " << result.err;
  }

  // A new repository at `path` with one commit.
  void NewRepo(const std::string& path) const {
    mkdir(path.c_str(), 0755);
    Git(path, {"init", "-q", "-b", "main"});
    Git(path, {"commit", "-q", "--allow-empty", "-m", "first"});
  }

  std::string Message(const std::string& cwd) const {
    return Run(cwd, kGit, {"log", "-1", "--format=%B"}).out;
  }

 private:
  TempRepo base_;
  std::string bin_;
};

// A plain `git commit --no-edit` at `cwd` on a terminal: asked, and the
// answers committed.
void CommitAsked(const Places& places, const std::string& cwd) {
  WriteFile(cwd + "/new.txt", "new\n");
  places.Git(cwd, {"add", "new.txt"});
  PtySession session(kGit, {"commit", "--no-edit"}, cwd, places.Env());
  Answer(session, kAnswers);
  RunResult result = session.Wait();
  EXPECT_EQ(result.exit_code, 0) << result.out;
  EXPECT_EQ(places.Message(cwd), std::string(kMessage) + "\n");
}

TEST(HookInstallE2E, TheCommandPutsTheHookWhereGitLooks) {
  struct Case {
    const char* name;
    // Sets up the place under the home; gives back where to commit.
    std::string (*set_up)(const Places&);
  };
  const Case cases[] = {
      {"a worktree",
       [](const Places& places) {
         places.NewRepo(places.home() + "/main");
         places.Git(places.home() + "/main",
                    {"worktree", "add", "-q", "-b", "side", places.home() + "/wt"});
         return places.home() + "/wt";
       }},
      {"a submodule",
       [](const Places& places) {
         places.NewRepo(places.home() + "/lib");
         places.NewRepo(places.home() + "/main");
         places.Git(places.home() + "/main", {"-c", "protocol.file.allow=always", "submodule",
                                              "add", "-q", places.home() + "/lib", "lib"});
         return places.home() + "/main/lib";
       }},
      {"core.hooksPath",
       [](const Places& places) {
         places.NewRepo(places.home() + "/main");
         places.Git(places.home() + "/main", {"config", "core.hooksPath", ".githooks"});
         mkdir((places.home() + "/main/sub").c_str(), 0755);
         return places.home() + "/main/sub";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Places places;
    std::string cwd = c.set_up(places);
    RunResult installed = places.Run(cwd, "/bin/sh", {"-c", kInstall});
    ASSERT_EQ(installed.exit_code, 0) << installed.err;
    CommitAsked(places, cwd);
  }
}

// A hook already there, such as a hook manager's, is not replaced.
TEST(HookInstallE2E, TheCommandLeavesAHookThatIsThere) {
  Places places;
  places.NewRepo(places.home() + "/main");
  const std::string hook = places.home() + "/main/.git/hooks/prepare-commit-msg";
  WriteFile(hook, "#!/bin/sh\nexit 0\n", 0755);
  RunResult installed = places.Run(places.home() + "/main", "/bin/sh", {"-c", kInstall});
  EXPECT_NE(installed.exit_code, 0);
  EXPECT_NE(installed.err.find("prepare-commit-msg"), std::string::npos) << installed.err;
  EXPECT_EQ(ReadFile(hook), "#!/bin/sh\nexit 0\n");
}

// lefthook runs its commands through the shell with git's arguments pasted
// in as they are; the recipe takes the file from git instead, and only the
// source and the commit, single words, from lefthook.
TEST(HookInstallE2E, LefthookRecipeTakesGitsArgumentsWhole) {
  ASSERT_EQ(access(LEFTHOOK_BINARY, X_OK), 0)
      << LEFTHOOK_BINARY << " is missing: scripts/install-deps.sh --test installs it";
  Places places;
  const std::string base = places.home() + "/lh sp'q";
  mkdir(base.c_str(), 0755);
  const std::string main = base + "/repo";
  places.NewRepo(main);
  WriteFile(main + "/lefthook.yml", kLefthookRecipe);
  places.Git(main, {"add", "lefthook.yml"});
  places.Git(main, {"commit", "-q", "-m", "lefthook"});
  RunResult installed = places.Run(main, LEFTHOOK_BINARY, {"install"});
  ASSERT_EQ(installed.exit_code, 0) << installed.out << installed.err;
  const std::string worktree = base + "/wt sp'q";
  places.Git(main, {"worktree", "add", "-q", "-b", "side", worktree});

  CommitAsked(places, worktree);
  // git's own message is left alone: --amend gives "commit" and a commit.
  PtySession amend(kGit, {"commit", "--amend", "--no-edit"}, worktree, places.Env());
  RunResult amended = amend.Wait();
  EXPECT_EQ(amended.exit_code, 0) << amended.out;
  EXPECT_EQ(Count(amended.out, kTypeQuestion), 0) << amended.out;
  EXPECT_EQ(places.Message(worktree), std::string(kMessage) + "\n");

  // The recipe that lets lefthook split the path: four words, and the
  // commit stops with the reason.
  WriteFile(worktree + "/lefthook.yml", kSplittingRecipe);
  PtySession split(kGit, {"commit", "--amend", "--no-edit", "-q"}, worktree, places.Env());
  RunResult refused = split.Wait();
  EXPECT_NE(refused.exit_code, 0) << refused.out;
  EXPECT_EQ(Count(refused.out, "-hook: too many arguments: git gives file, source and commit"), 1)
      << refused.out;
  EXPECT_EQ(places.Message(worktree), std::string(kMessage) + "\n");
}

}  // namespace
}  // namespace gitmsg::e2e
