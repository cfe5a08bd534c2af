#include "platform/temp_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "failing_calls.h"
#include "platform/config.h"
#include "test_support.h"

namespace gitmsg {
namespace {

using test_support::ReadFile;
using test_support::ScopedEnv;
using test_support::ScratchDir;

bool Exists(const std::string& path) {
  struct stat status {};
  return lstat(path.c_str(), &status) == 0;
}

// A file name of the form git_commit_<n>, n an unsigned 32-bit number
// written in decimal without leading zeros.
bool IsTempName(const std::string& name) {
  const std::string prefix = "git_commit_";
  if (name.compare(0, prefix.size(), prefix) != 0) return false;
  std::string digits = name.substr(prefix.size());
  if (digits.empty() || digits.size() > 10) return false;
  if (digits.size() > 1 && digits[0] == '0') return false;
  for (char digit : digits) {
    if (digit < '0' || digit > '9') return false;
  }
  return std::stoull(digits) <= 4294967295ull;
}

// The part of `path` after `directory`, or "<outside>" if it is not there.
std::string NameIn(const std::string& path, const std::string& directory) {
  if (path.compare(0, directory.size(), directory) != 0) return "<outside>";
  return path.substr(directory.size());
}

TEST(TempFileTest, CreatesAPrivateFileWithARandomName) {
  ScratchDir dir;
  ASSERT_FALSE(dir.path().empty());
  struct Case {
    mode_t umask;
    mode_t want_mode;
  };
  // The requested mode is 0600; the creation mask still applies.
  const Case cases[] = {{022, 0600}, {077, 0600}, {0, 0600}, {0266, 0400}};
  std::vector<std::string> names;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.umask);
    mode_t old_umask = umask(c.umask);
    auto created = TempFile::Create(dir.path());
    umask(old_umask);
    ASSERT_TRUE(std::holds_alternative<TempFile>(created))
        << std::get<Error>(created).message;
    const TempFile& file = std::get<TempFile>(created);
    std::string name = NameIn(file.path(), dir.path() + "/");
    EXPECT_TRUE(IsTempName(name)) << name;
    names.push_back(name);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{name});
    struct stat status {};
    ASSERT_EQ(stat(file.path().c_str(), &status), 0);
    EXPECT_TRUE(S_ISREG(status.st_mode));
    EXPECT_EQ(status.st_mode & 07777, c.want_mode);
    EXPECT_EQ(status.st_size, 0);
  }
  // Names are drawn at random, not counted up from a fixed start.
  EXPECT_NE(names.front(), names.back());
}

TEST(TempFileTest, JoinsTheDirectoryWithOneSlash) {
  ScratchDir dir;
  ASSERT_FALSE(dir.path().empty());
  struct Case {
    std::string directory;
    std::string joined;  // what comes before the file name
  };
  const Case cases[] = {
      {dir.path(), dir.path() + "/"},
      {dir.path() + "/", dir.path() + "/"},
      // The directory is used as given; only a missing slash is added.
      {dir.path() + "//", dir.path() + "//"},
      {dir.path() + "/.", dir.path() + "/./"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.directory);
    auto created = TempFile::Create(c.directory);
    ASSERT_TRUE(std::holds_alternative<TempFile>(created))
        << std::get<Error>(created).message;
    const std::string& path = std::get<TempFile>(created).path();
    EXPECT_TRUE(IsTempName(NameIn(path, c.joined))) << path;
    EXPECT_TRUE(Exists(path));
  }
}

TEST(TempFileTest, HoldsExactlyWhatWasWritten) {
  ScratchDir dir;
  ASSERT_FALSE(dir.path().empty());
  std::string big(1 << 20, 'x');
  for (size_t i = 0; i < big.size(); i += 4093) big[i] = '\0';
  const std::string contents[] = {"", "feat(api): add login\n\n",
                                  std::string("中文\r\n\0tail", 13), big};
  for (const std::string& content : contents) {
    SCOPED_TRACE(content.size());
    auto created = TempFile::Create(dir.path());
    ASSERT_TRUE(std::holds_alternative<TempFile>(created));
    TempFile& file = std::get<TempFile>(created);
    EXPECT_EQ(file.Write(content), std::nullopt);
    std::string read = ReadFile(file.path());
    EXPECT_EQ(read.size(), content.size());
    EXPECT_TRUE(read == content);
  }
  auto created = TempFile::Create(dir.path());
  ASSERT_TRUE(std::holds_alternative<TempFile>(created));
  TempFile& file = std::get<TempFile>(created);
  EXPECT_EQ(file.Write("one "), std::nullopt);
  EXPECT_EQ(file.Write("two"), std::nullopt);
  EXPECT_EQ(ReadFile(file.path()), "one two");
}

TEST(TempFileTest, RemovesTheFileWhenDestroyed) {
  ScratchDir dir;
  ASSERT_FALSE(dir.path().empty());
  std::string path;
  {
    auto created = TempFile::Create(dir.path());
    ASSERT_TRUE(std::holds_alternative<TempFile>(created));
    // The moved-from object owns nothing and must leave the file alone.
    std::optional<TempFile> owner(std::move(std::get<TempFile>(created)));
    path = owner->path();
    ASSERT_TRUE(Exists(path));
    created.emplace<Error>(Error{"drops the husk"});
    EXPECT_TRUE(Exists(path));
    EXPECT_EQ(owner->Write("still open"), std::nullopt);
    EXPECT_EQ(ReadFile(path), "still open");
    owner.reset();
    EXPECT_FALSE(Exists(path));
  }
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{});
}

TEST(TempFileTest, ReportsFailureToCreate) {
  ScratchDir dir;
  ASSERT_FALSE(dir.path().empty());
  std::string plain_file = dir.path() + "/plain";
  ASSERT_EQ(
      close(open(plain_file.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600)), 0);
  struct Case {
    std::string directory;
    std::string reason;
  };
  const Case cases[] = {
      {dir.path() + "/missing", "no such file or directory"},
      {dir.path() + "/missing/", "no such file or directory"},
      {plain_file, "not a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.directory);
    auto created = TempFile::Create(c.directory);
    ASSERT_TRUE(std::holds_alternative<Error>(created));
    const Error& error = std::get<Error>(created);
    // "open <path>: <reason>", the path with its random number.
    std::string prefix = "open " + dir.path() + "/";
    std::string suffix = ": " + c.reason;
    const std::string& message = error.message;
    ASSERT_GT(message.size(), prefix.size() + suffix.size()) << message;
    EXPECT_EQ(message.substr(0, prefix.size()), prefix) << message;
    EXPECT_EQ(message.substr(message.size() - suffix.size()), suffix)
        << message;
    std::string path = message.substr(5, message.size() - 5 - suffix.size());
    std::string directory = c.directory;
    if (directory.back() != '/') directory += '/';
    EXPECT_TRUE(IsTempName(NameIn(path, directory))) << message;
  }
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"plain"});
}

// When every name drawn is taken, the tries end, and the error names the
// pattern. A source that gives the same bytes every time draws one name.
TEST(TempFileTest, GivesUpWhenEveryNameDrawnIsTaken) {
  if (!test_support::CanFailCalls() || !GIT_MSG_HAVE_GETRANDOM) {
    GTEST_SKIP() << "getrandom cannot be wrapped for the test binary in this build";
  }
  ScratchDir dir;
  test_support::ConstantGetrandom constant;
  auto first = TempFile::Create(dir.path());
  ASSERT_TRUE(std::holds_alternative<TempFile>(first));
  EXPECT_EQ(std::get<TempFile>(first).path(), dir.path() + "/git_commit_0");
  auto second = TempFile::Create(dir.path());
  ASSERT_TRUE(std::holds_alternative<Error>(second));
  EXPECT_EQ(std::get<Error>(second).message,
            "createtemp " + dir.path() + "/git_commit_*: file already exists");
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"git_commit_0"});
}

TEST(TempFileTest, ReportsFailureToWrite) {
  ScratchDir dir;
  ASSERT_FALSE(dir.path().empty());
  // A file size limit makes the kernel refuse the write part way; with
  // SIGXFSZ ignored that is an error value rather than a dead process.
  struct sigaction ignore_action {};
  ignore_action.sa_handler = SIG_IGN;
  struct sigaction old_action {};
  ASSERT_EQ(sigaction(SIGXFSZ, &ignore_action, &old_action), 0);
  rlimit old_limit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  std::optional<Error> error;
  std::string path;
  {
    auto created = TempFile::Create(dir.path());
    ASSERT_TRUE(std::holds_alternative<TempFile>(created));
    TempFile& file = std::get<TempFile>(created);
    path = file.path();
    rlimit small = old_limit;
    small.rlim_cur = 10;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    error = file.Write(std::string(100, 'x'));
    setrlimit(RLIMIT_FSIZE, &old_limit);
  }
  sigaction(SIGXFSZ, &old_action, nullptr);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->message, "write " + path + ": file too large");
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{});
}

TEST(TempFileTest, RemovesTheFileWhenASignalEndsTheProcess) {
  ScratchDir dir;
  ASSERT_FALSE(dir.path().empty());
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(signal_number);
    // A signal this process ignores (a background job's SIGINT, say) stays
    // ignored by design; there is nothing to see for it here.
    struct sigaction current {};
    sigaction(signal_number, nullptr, &current);
    if (current.sa_handler == SIG_IGN) continue;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // No core file from SIGQUIT.
      rlimit no_core{0, 0};
      setrlimit(RLIMIT_CORE, &no_core);
      auto created = TempFile::Create(dir.path());
      if (!std::holds_alternative<TempFile>(created)) _exit(3);
      if (std::get<TempFile>(created).Write("message").has_value()) _exit(4);
      kill(getpid(), signal_number);
      _exit(5);  // the signal did not end the process
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), signal_number);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{});
  }
}

// Run in a process of its own, which has not made a TempFile before, so
// that the first Create finds SIGHUP ignored as under nohup. Exits 0 when
// the hang-up was survived and the file then removed as usual.
[[noreturn]] void CreateUnderIgnoredHangup() {
  signal(SIGHUP, SIG_IGN);
  const char* tmpdir = getenv("TMPDIR");
  std::string pattern = tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp";
  pattern += "/temp_file_test.XXXXXX";
  const char* base = mkdtemp(pattern.data());
  if (base == nullptr) exit(1);
  std::string path;
  {
    auto created = TempFile::Create(base);
    if (!std::holds_alternative<TempFile>(created)) exit(2);
    path = std::get<TempFile>(created).path();
    raise(SIGHUP);
    if (!Exists(path)) exit(3);
  }
  if (Exists(path)) exit(4);
  exit(rmdir(base) == 0 ? 0 : 5);
}

TEST(TempFileDeathTest, LeavesAnIgnoredSignalIgnored) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(CreateUnderIgnoredHangup(), testing::ExitedWithCode(0), "");
}

TEST(DirectoryOfTest, TakesWhatComesBeforeTheLastSlash) {
  struct Case {
    std::string_view path;
    std::string want;
  };
  const Case cases[] = {
      {".git/COMMIT_EDITMSG", ".git"},
      {"/repo/.git/COMMIT_EDITMSG", "/repo/.git"},
      {"/COMMIT_EDITMSG", "/"},
      {"COMMIT_EDITMSG", "."},
      {"a//b", "a/"},
      {"a b/中文", "a b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(DirectoryOf(c.path), c.want);
  }
}

TEST(PathBesideTest, PutsTheNameInTheSameFolder) {
  struct Case {
    std::string_view path;
    std::string want;
  };
  const Case cases[] = {
      {".git/COMMIT_EDITMSG", ".git/GIT_MSG_EDITMSG"},
      {"/COMMIT_EDITMSG", "/GIT_MSG_EDITMSG"},
      {"COMMIT_EDITMSG", "./GIT_MSG_EDITMSG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(PathBeside(c.path, "GIT_MSG_EDITMSG"), c.want);
  }
}

TEST(TempDirectoryTest, UsesTmpdirWhenSet) {
  struct Case {
    const char* tmpdir;  // nullptr: unset
    std::string want;
  };
  const Case cases[] = {
      {nullptr, "/tmp"},
      {"", "/tmp"},
      {"/var/tmp", "/var/tmp"},
      {"/var/tmp/", "/var/tmp/"},
      {"relative dir", "relative dir"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tmpdir != nullptr ? c.tmpdir : "unset");
    ScopedEnv tmpdir("TMPDIR", c.tmpdir);
    EXPECT_EQ(TempDirectory(), c.want);
  }
}

}  // namespace
}  // namespace gitmsg
