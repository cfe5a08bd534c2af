#include "platform/child_process.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include "test_support.h"

namespace gitmsg {
namespace {

using test_support::ScratchDir;

std::string Describe(const ChildResult& result) {
  std::string end;
  if (const auto* exited = std::get_if<Exited>(&result.end)) {
    end = "exit " + std::to_string(exited->status);
  } else if (const auto* signaled = std::get_if<Signaled>(&result.end)) {
    end = "signal " + std::to_string(signaled->signal_number);
  } else {
    end = "start failed, errno " +
          std::to_string(std::get<StartFailed>(result.end).errnum);
  }
  return end + " [" + result.output + "]";
}

ChildResult Shell(const std::string& script,
                  std::vector<std::string> arguments = {}) {
  std::vector<std::string> argv = {"sh", "-c", script};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return RunCapturingOutput("/bin/sh", argv);
}

// Makes a small script with `mode` in `dir` and gives back its path.
std::string MakeScript(const ScratchDir& dir, const std::string& name,
                       mode_t mode) {
  std::string path = dir.path() + "/" + name;
  int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
  if (fd >= 0) {
    const char script[] = "#!/bin/sh\nexit 0\n";
    ssize_t written = write(fd, script, sizeof script - 1);
    (void)written;  // a short file still has the mode under test
    close(fd);
  }
  chmod(path.c_str(), mode);
  return path;
}

TEST(IsExecutableFileTest, WantsAnExecutableThatIsNotADirectory) {
  ScratchDir dir;
  ASSERT_FALSE(dir.path().empty());
  std::string subdir = dir.path() + "/subdir";
  ASSERT_EQ(mkdir(subdir.c_str(), 0755), 0);
  std::string executable = MakeScript(dir, "tool", 0755);
  std::string link = dir.path() + "/link";
  ASSERT_EQ(symlink(executable.c_str(), link.c_str()), 0);
  std::string dangling = dir.path() + "/dangling";
  ASSERT_EQ(symlink("nowhere", dangling.c_str()), 0);
  struct Case {
    std::string path;
    bool want;
  };
  const Case cases[] = {
      {executable, true},
      {MakeScript(dir, "owner_only", 0100), true},
      {link, true},
      {MakeScript(dir, "plain", 0644), false},
      {MakeScript(dir, "no_bits", 0), false},
      {subdir, false},
      {dir.path(), false},
      {dir.path() + "/missing", false},
      {dangling, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(IsExecutableFile(c.path), c.want);
  }
}

TEST(RunCapturingOutputTest, ReportsExitStatusAndOutput) {
  struct Case {
    std::string script;
    std::string want;
  };
  const Case cases[] = {
      {"exit 0", "exit 0 []"},
      {"exit 3", "exit 3 []"},
      {"exit 255", "exit 255 []"},
      // Both streams share one pipe, so their order survives.
      {"printf a; printf b >&2; printf c; printf 'd\\n' >&2; exit 1",
       "exit 1 [abcd\n]"},
      // Standard input is the null device: a read meets its end at once.
      {"if read line; then echo got; else echo end; fi", "exit 0 [end\n]"},
      {"readlink /proc/$$/fd/0", "exit 0 [/dev/null\n]"},
      {"test \"$(readlink /proc/$$/fd/1)\" = \"$(readlink /proc/$$/fd/2)\" "
       "&& echo same",
       "exit 0 [same\n]"},
      {"kill -TERM $$", "signal " + std::to_string(SIGTERM) + " []"},
      {"printf partial; kill -KILL $$",
       "signal " + std::to_string(SIGKILL) + " [partial]"},
      {"kill -INT $$", "signal " + std::to_string(SIGINT) + " []"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(Describe(Shell(c.script)), c.want);
  }
}

TEST(RunCapturingOutputTest, DiscardedErrorStreamGoesToTheNullDevice) {
  ChildResult result = RunCapturingOutput(
      "/bin/sh",
      {"sh", "-c", "printf out; printf err >&2; readlink /proc/$$/fd/2; exit 4"},
      ErrorStream::kDiscarded);
  EXPECT_EQ(Describe(result), "exit 4 [out/dev/null\n]");
}

TEST(RunCapturingOutputTest, PassesArgumentsAsGiven) {
  EXPECT_EQ(Describe(Shell("printf '%s|' \"$0\" \"$@\"",
                           {"name", "a b", "", "-F", "c\nd"})),
            "exit 0 [name|a b||-F|c\nd|]");
}

TEST(RunCapturingOutputTest, SharesEnvironmentAndDirectory) {
  ASSERT_EQ(setenv("CHILD_PROCESS_TEST_VALUE", "from the parent", 1), 0);
  ChildResult result = Shell("printf '%s' \"$CHILD_PROCESS_TEST_VALUE\"");
  unsetenv("CHILD_PROCESS_TEST_VALUE");
  EXPECT_EQ(Describe(result), "exit 0 [from the parent]");

  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  EXPECT_EQ(Describe(Shell("pwd -P")), "exit 0 [" + std::string(cwd) + "\n]");
}

TEST(RunCapturingOutputTest, ReadsOutputLargerThanThePipe) {
  // More than a pipe holds: the child can only finish if its output is
  // drained while it runs.
  const std::string filler(40, '.');
  std::string want;
  for (int i = 0; i < 5000; ++i) {
    want += "line " + std::to_string(i) + " " + filler + "\n";
  }
  want += "done\n";
  ChildResult result = Shell("i=0; while [ $i -lt 5000 ]; do echo \"line $i " +
                             filler + "\"; i=$((i + 1)); done; echo done >&2");
  ASSERT_TRUE(std::holds_alternative<Exited>(result.end));
  EXPECT_EQ(std::get<Exited>(result.end).status, 0);
  EXPECT_EQ(result.output.size(), want.size());
  EXPECT_TRUE(result.output == want);
}

// Run in a child of the test (a death test) under a limit on its address
// space far below what the shell prints. The shell must be drained to its
// end, so that it exits by itself, and what was read before memory ran out
// must be given back, not carried along while the rest is read and dropped.
void DrainPastTheLimit() {
  constexpr rlim_t kLimit = rlim_t{64} << 20;
  const struct rlimit limit = {kLimit, kLimit};
  if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(2);
  ChildResult result = Shell("head -c 268435456 /dev/zero");
  std::string report;
  if (!result.output_lost) report += "output kept; ";
  if (!std::holds_alternative<Exited>(result.end) ||
      std::get<Exited>(result.end).status != 0) {
    report += "child " + Describe(result).substr(0, 40) + "; ";
  }
  if (result.output.capacity() > 64) {
    report += "room of " + std::to_string(result.output.capacity()) +
              " bytes still held; ";
  }
  // Ignored on purpose: the death test reads this, and the status says it.
  (void)!write(STDERR_FILENO, report.data(), report.size());
  _exit(report.empty() ? 0 : 1);
}

TEST(RunCapturingOutputTest, OutputBeyondMemoryIsDrainedAndLetGo) {
  if (GIT_MSG_SANITIZED) {
    GTEST_SKIP() << "AddressSanitizer reserves far more address space than "
                    "any limit that would show the fault";
  }
  EXPECT_EXIT(DrainPastTheLimit(), testing::ExitedWithCode(0), "^$");
}

TEST(RunCapturingOutputTest, ReportsStartFailure) {
  ScratchDir dir;
  ASSERT_FALSE(dir.path().empty());
  struct Case {
    std::string program;
    int errnum;
  };
  const Case cases[] = {
      {dir.path() + "/missing", ENOENT},
      {dir.path() + "/missing_dir/git", ENOENT},
      {MakeScript(dir, "not_executable", 0644), EACCES},
      {dir.path(), EACCES},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    ChildResult result = RunCapturingOutput(c.program, {"git", "commit"});
    EXPECT_EQ(Describe(result),
              "start failed, errno " + std::to_string(c.errnum) + " []");
  }
}

// Sets what this process does with some signals for one scope, and blocks
// others, then puts everything back.
class ScopedSignals {
 public:
  ScopedSignals(std::initializer_list<int> ignored,
                std::initializer_list<int> blocked) {
    for (int signal_number : ignored) {
      struct sigaction ignore_action {};
      ignore_action.sa_handler = SIG_IGN;
      struct sigaction old {};
      sigaction(signal_number, &ignore_action, &old);
      restore_.push_back({signal_number, old});
    }
    sigset_t block;
    sigemptyset(&block);
    for (int signal_number : blocked) sigaddset(&block, signal_number);
    sigprocmask(SIG_BLOCK, &block, &old_mask_);
  }
  ~ScopedSignals() {
    sigprocmask(SIG_SETMASK, &old_mask_, nullptr);
    for (const auto& [signal_number, action] : restore_) {
      sigaction(signal_number, &action, nullptr);
    }
  }
  ScopedSignals(const ScopedSignals&) = delete;
  ScopedSignals& operator=(const ScopedSignals&) = delete;

 private:
  std::vector<std::pair<int, struct sigaction>> restore_;
  sigset_t old_mask_;
};

TEST(RunCapturingOutputTest, ChildStartsWithDefaultSignals) {
  // Ignored or blocked here, the signal would leave the shell alive and it
  // would exit 0.
  ScopedSignals signals({SIGPIPE, SIGINT, SIGQUIT}, {SIGTERM, SIGHUP});
  struct Case {
    const char* name;
    int signal_number;
  };
  const Case cases[] = {
      {"PIPE", SIGPIPE},
      {"INT", SIGINT},
      {"TERM", SIGTERM},
      {"HUP", SIGHUP},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Describe(Shell(std::string("kill -") + c.name + " $$")),
              "signal " + std::to_string(c.signal_number) + " []");
  }
  // SIGQUIT may leave a core; only how the child ended matters here.
  ChildResult quit = Shell("ulimit -c 0; kill -QUIT $$");
  ASSERT_TRUE(std::holds_alternative<Signaled>(quit.end)) << Describe(quit);
  EXPECT_EQ(std::get<Signaled>(quit.end).signal_number, SIGQUIT);
}

}  // namespace
}  // namespace gitmsg
