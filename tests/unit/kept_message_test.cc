#include "commit/kept_message.h"

#include <errno.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <variant>

#include "failing_calls.h"
#include "platform/child_process.h"
#include "test_support.h"

namespace gitmsg {
namespace {

using test_support::ScopedEnv;

// A fresh git repository in a scratch folder, made the current directory for
// one test, with git kept away from the developer's configuration.
class ScopedRepo {
 public:
  ScopedRepo() {
    const char* path_list = getenv("PATH");
    auto found = FindInPath(path_list != nullptr ? path_list : "", "git",
                            IsExecutableFile);
    if (auto* path = std::get_if<std::string>(&found)) git_ = *path;
    ChildResult init = RunCapturingOutput(git_, {"git", "init", "-q", dir_.path()});
    auto* exited = std::get_if<Exited>(&init.end);
    if (exited == nullptr || exited->status != 0) return;
    if (getcwd(old_cwd_, sizeof old_cwd_) != nullptr && chdir(dir_.path().c_str()) == 0) {
      ready_ = true;
    }
  }
  ~ScopedRepo() {
    // Ignored on purpose: the folder the test started in is still there.
    if (ready_) (void)!chdir(old_cwd_);  // nothing better to do in a destructor
    // The scratch folder removes only what lies directly in it.
    (void)RunCapturingOutput("/bin/rm", {"rm", "-rf", dir_.path() + "/.git"});
  }
  ScopedRepo(const ScopedRepo&) = delete;
  ScopedRepo& operator=(const ScopedRepo&) = delete;

  bool ready() const { return ready_; }
  const std::string& git() const { return git_; }
  const std::string& path() const { return dir_.path(); }

 private:
  test_support::ScratchDir dir_;
  ScopedEnv home_{"HOME", dir_.path().c_str()};
  ScopedEnv no_system_config_{"GIT_CONFIG_NOSYSTEM", "1"};
  std::string git_;
  char old_cwd_[4096] = {};
  bool ready_ = false;
};

// A close that fails may be the only word of a write that never reached the
// disk, so the message counts as not kept, and no hint names the file.
TEST(KeepMessageTest, KeepsNothingWhenClosingTheFileFails) {
  if (!test_support::CanFailCalls()) {
    GTEST_SKIP() << "this linker cannot wrap close for the test binary";
  }
  ScopedRepo repo;
  ASSERT_TRUE(repo.ready()) << "no git repository in " << repo.path();
  const std::string message_file = repo.path() + "/.git/COMMIT_EDITMSG";

  EXPECT_EQ(KeepMessage(repo.git(), "feat(api): first"), ".git/COMMIT_EDITMSG");
  EXPECT_EQ(test_support::ReadFile(message_file), "feat(api): first");

  test_support::FailingClose failing(message_file, EIO);
  EXPECT_EQ(KeepMessage(repo.git(), "feat(api): second"), std::nullopt);
  EXPECT_EQ(failing.failures(), 1);
}

TEST(KeptMessageHintTest, NamesTheFileAndTheCommandThatCommitsIt) {
  struct Case {
    std::string path;
    bool amend;
    bool sign;
    std::string want;
  };
  const Case cases[] = {
      {".git/COMMIT_EDITMSG", false, false,
       "hint: the message is kept in .git/COMMIT_EDITMSG\n"
       "hint: to commit it: git commit -F .git/COMMIT_EDITMSG\n"},
      {".git/COMMIT_EDITMSG", true, false,
       "hint: the message is kept in .git/COMMIT_EDITMSG\n"
       "hint: to commit it: git commit --amend -F .git/COMMIT_EDITMSG\n"},
      {".git/COMMIT_EDITMSG", false, true,
       "hint: the message is kept in .git/COMMIT_EDITMSG\n"
       "hint: to commit it: git commit -S -F .git/COMMIT_EDITMSG\n"},
      {"/home/o'neil/my repo/.git/COMMIT_EDITMSG", true, true,
       "hint: the message is kept in '/home/o'\\''neil/my repo/.git/COMMIT_EDITMSG'\n"
       "hint: to commit it: git commit --amend -S -F "
       "'/home/o'\\''neil/my repo/.git/COMMIT_EDITMSG'\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + (c.amend ? " amend" : "") + (c.sign ? " sign" : ""));
    EXPECT_EQ(KeptMessageHint(c.path, CommitFlags{c.amend, c.sign}), c.want);
  }
}

}  // namespace
}  // namespace gitmsg
