#include "commit/hook.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "test_support.h"

namespace gitmsg {
namespace {

using test_support::ReadFile;
using test_support::ScratchDir;

// One readable line per outcome, so that a row states what it expects.
std::string Describe(const std::variant<HookPlan, Error>& plan) {
  // The error is looked for first, because std::get on the plan would throw if the variant held
  // one.
  if (const auto* error = std::get_if<Error>(&plan)) return "error: " + error->message;
  const HookPlan& hook = std::get<HookPlan>(plan);
  switch (hook.start) {
    case HookStart::kAsk: return "ask, " + hook.message_path;
    case HookStart::kAskUnlessText: return "ask unless text, " + hook.message_path;
    // The path is left out here, so the "leave" rows do not check message_path.
    case HookStart::kLeave: return "leave";
  }
  return "?";
}

TEST(PlanHookTest, AsksOnlyWhereGitHasNoMessage) {
  const std::string kTooMany =
      "-hook: too many arguments: git gives file, source and commit";
  struct Case {
    std::vector<std::string_view> arguments;
    std::string want;
  };
  const Case cases[] = {
      {{".git/COMMIT_EDITMSG"}, "ask, .git/COMMIT_EDITMSG"},
      {{".git/COMMIT_EDITMSG", "template"}, "ask unless text, .git/COMMIT_EDITMSG"},
      // -m and -F, which is how git-msg itself commits.
      {{".git/COMMIT_EDITMSG", "message"}, "leave"},
      {{".git/COMMIT_EDITMSG", "merge"}, "leave"},
      {{".git/COMMIT_EDITMSG", "squash"}, "leave"},
      {{".git/COMMIT_EDITMSG", "commit", "HEAD"}, "leave"},
      // A source this tool does not know is git's business too.
      {{".git/COMMIT_EDITMSG", "Template"}, "leave"},
      {{".git/COMMIT_EDITMSG", "message "}, "leave"},
      // What a wrapper passes as "$2" "$3" for a plain `git commit`.
      {{".git/COMMIT_EDITMSG", "", ""}, "ask, .git/COMMIT_EDITMSG"},
      {{"msg file"}, "ask, msg file"},
      {{}, "error: -hook: missing message file"},
      {{""}, "error: -hook: missing message file"},
      {{"", "template"}, "error: -hook: missing message file"},
      // More words than git gives: a wrapper split a path at its spaces.
      {{"/lh", "sp/.git/COMMIT_EDITMSG", "commit", "HEAD"}, "error: " + kTooMany},
      {{"a", "b", "c", "d", "e"}, "error: " + kTooMany},
      {{"a b/.git/COMMIT_EDITMSG", "commit", "HEAD"}, "leave"},
  };
  for (const Case& c : cases) {
    std::string trace;
    for (std::string_view argument : c.arguments) trace.append("[").append(argument).append("] ");
    SCOPED_TRACE(trace);
    EXPECT_EQ(Describe(PlanHook(c.arguments)), c.want);
  }
  auto missing = PlanHook({});
  ASSERT_TRUE(std::holds_alternative<Error>(missing));
  EXPECT_EQ(std::get<Error>(missing).message, "-hook: missing message file");
}

std::string Joined(const HookFile& file) {
  return std::string(file.message) + std::string(file.gap) + std::string(file.previous);
}

// The empty line may come from either side. A message ending in "\n\n" before text that starts
// with "\n" gives up its own empty line; before "# template" it keeps it. Line breaks that git's
// text brings along are all kept, so the last row has two empty lines.
TEST(LayOutHookFileTest, PutsOneEmptyLineBetweenMessageAndGitsText) {
  const std::string help = "# Please enter the commit message\n";
  struct Case {
    std::string message;
    std::string previous;
    std::string want;
  };
  const Case cases[] = {
      // git's file under --no-edit is empty.
      {"feat(api): add login\n\n", "", "feat(api): add login\n"},
      {"feat(api): add login\n\nCloses fix #3", "", "feat(api): add login\n\nCloses fix #3\n"},
      // git leaves the first line empty for the message.
      {"feat(api): add login\n\n", "\n" + help, "feat(api): add login\n\n" + help},
      {"feat(api): x\n\nbody\n\n", "# template\n\n" + help,
       "feat(api): x\n\nbody\n\n# template\n\n" + help},
      {"fix(ui): y\n\nCloses fix #3", "\n\n" + help, "fix(ui): y\n\nCloses fix #3\n\n\n" + help},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message + "|" + c.previous);
    HookFile laid_out = LayOutHookFile(c.message, c.previous);
    EXPECT_EQ(Joined(laid_out), c.want);
    // git's text goes in as it was, byte for byte.
    EXPECT_EQ(laid_out.previous.data(), c.previous.data());
  }
}

// Returns void because the ASSERT macros need that; a failed one leaves only this function, not
// the calling test.
void Create(const std::string& path, const std::string& content, mode_t mode) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, content.data(), content.size()), static_cast<ssize_t>(content.size()));
  // The mode given to open counts only for a new file and is narrowed by the umask. The loop below
  // reuses one path with other modes, so the mode is set here explicitly.
  ASSERT_EQ(fchmod(fd, mode), 0);
  close(fd);
}

// Gives 0 when stat fails, which equals none of the modes tested.
mode_t ModeOf(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

TEST(WriteHookFileTest, ReplacesTheFileKeepingItsMode) {
  ScratchDir dir;
  ASSERT_FALSE(dir.path().empty());
  const std::string path = dir.path() + "/COMMIT_EDITMSG";
  for (mode_t mode : {mode_t{0644}, mode_t{0600}, mode_t{0664}}) {
    SCOPED_TRACE(mode);
    Create(path, "\n# help\n", mode);
    // fchmod, unlike creation, is not narrowed by the umask.
    mode_t old_umask = umask(077);
    // EXPECT rather than ASSERT, so that the umask is restored even when this check fails.
    EXPECT_EQ(WriteHookFile(path, "feat(api): add login\n\n", "\n# help\n"), std::nullopt);
    umask(old_umask);
    EXPECT_EQ(ReadFile(path), "feat(api): add login\n\n# help\n");
    // Under umask 077 a file created with 0664 would end up as 0600, so only a mode set afterwards
    // passes.
    EXPECT_EQ(ModeOf(path), mode);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"COMMIT_EDITMSG"});
  }
}

// Each failure leaves git's file as it was and nothing beside it.
TEST(WriteHookFileTest, LeavesGitsFileWholeOnFailure) {
  ScratchDir dir;
  ASSERT_FALSE(dir.path().empty());
  // A folder in the file's place: the new file is written, but the rename
  // over a folder fails.
  const std::string folder = dir.path() + "/COMMIT_EDITMSG";
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  // Lets the test see that the folder's content survives the failed rename.
  Create(folder + "/inside", "x", 0644);
  auto error = WriteHookFile(folder, "feat(api): add login\n\n", "");
  ASSERT_TRUE(error.has_value());
  // What follows "git_commit_" in the new file's name is left open, so the message is checked from
  // both ends.
  const std::string prefix = "rename " + dir.path() + "/git_commit_";
  const std::string suffix = " " + folder + ": is a directory";
  EXPECT_EQ(error->message.substr(0, prefix.size()), prefix) << error->message;
  EXPECT_TRUE(error->message.ends_with(suffix)) << error->message;
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"COMMIT_EDITMSG"});
  EXPECT_EQ(ReadFile(folder + "/inside"), "x");

  // A write cut short by the file size limit.
  const std::string path = dir.path() + "/file";
  Create(path, "\n# help\n", 0644);
  struct sigaction ignore_action {};
  // By default SIGXFSZ ends the process. Ignored, it lets the write fail with EFBIG, which can
  // then be reported.
  ignore_action.sa_handler = SIG_IGN;
  struct sigaction old_action {};
  ASSERT_EQ(sigaction(SIGXFSZ, &ignore_action, &old_action), 0);
  rlimit old_limit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  rlimit small = old_limit;
  // The new content is 29 bytes, so 10 cuts it short. Only the soft limit is lowered, since a
  // process without privileges could not raise the hard one again.
  small.rlim_cur = 10;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  error = WriteHookFile(path, "feat(api): add login\n\n", "\n# help\n");
  // Restored before the first ASSERT, which could return and leave the limit to later tests.
  setrlimit(RLIMIT_FSIZE, &old_limit);
  sigaction(SIGXFSZ, &old_action, nullptr);
  ASSERT_TRUE(error.has_value());
  // 6 is the length of "write " with its space.
  EXPECT_EQ(error->message.substr(0, 6 + dir.path().size()), "write " + dir.path())
      << error->message;
  EXPECT_TRUE(error->message.ends_with(": file too large")) << error->message;
  EXPECT_EQ(ReadFile(path), "\n# help\n");
  std::vector<std::string> entries = dir.Entries();
  // Sorted so that the comparison does not depend on the order in which the entries are listed.
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::string>{"COMMIT_EDITMSG", "file"}));

  // A folder that is gone: the new file cannot be made.
  error = WriteHookFile(dir.path() + "/gone/COMMIT_EDITMSG", "feat(api): add login\n\n", "");
  ASSERT_TRUE(error.has_value());
  EXPECT_TRUE(error->message.starts_with("open " + dir.path() + "/gone/git_commit_"))
      << error->message;
  EXPECT_TRUE(error->message.ends_with(": no such file or directory")) << error->message;
  // Leaves the folder empty before dir is destroyed.
  unlink((folder + "/inside").c_str());
}

}  // namespace
}  // namespace gitmsg
