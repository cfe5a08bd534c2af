#pragma once
// Helpers for end-to-end tests: a scratch directory, a fresh git repository
// isolated from the developer's configuration, running the built git-msg
// with piped streams, and driving it through a pseudo-terminal.

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace gitmsg::e2e {

// The git-msg binary under test.
std::string GitMsgBinary();
// The folder holding the fake git scripts.
std::string FakeGitDir();

// A directory made for one test and removed with everything in it.
class ScopedTempDir {
 public:
  ScopedTempDir();
  ~ScopedTempDir();
  ScopedTempDir(const ScopedTempDir&) = delete;
  ScopedTempDir& operator=(const ScopedTempDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Environment entries "NAME=value".
using Environment = std::vector<std::string>;

// Sets NAME to value in `env`, replacing an earlier setting; an empty
// optional removes NAME.
void SetEnv(Environment& env, const std::string& name,
            const std::optional<std::string>& value);

struct RunResult {
  int exit_code = -1;  // -1 when ended by a signal
  int signal = 0;      // the signal that ended it, or 0
  std::string out;
  std::string err;
};

// What a standard descriptor of the program is when it starts.
enum class Stream {
  kPipe,        // the harness's pipe: input is written to it, output collected
  kClosed,      // not open at all
  kDevNull,     // /dev/null
  kDevFull,     // /dev/full, where every write fails for want of space
  kReaderGone,  // a pipe whose read end is closed, so writes fail with EPIPE
  kFile,        // standard input only: a regular file holding `input`
};

struct RunOptions {
  std::vector<std::string> args;  // after the program name
  std::string input;               // written to standard input, then closed
                                   // (kPipe), or the file's bytes (kFile)
  std::string cwd;                 // empty: the current directory
  Environment env;                 // the whole environment
  std::optional<std::string> argv0;  // default: the program path
  std::chrono::seconds timeout{30};  // killed with SIGKILL after this
  bool empty_argv = false;  // start with no argv elements at all, not even
                            // a name; argv0 and args are then unused
  Stream stdin_stream = Stream::kPipe;  // `input` is used only with kPipe
  Stream stdout_stream = Stream::kPipe;
  Stream stderr_stream = Stream::kPipe;
  // RLIMIT_FSIZE in bytes, with SIGXFSZ ignored, so that a write past it
  // fails with EFBIG instead of killing the program.
  std::optional<rlim_t> file_size_limit;
  // RLIMIT_AS in bytes, which git inherits too.
  std::optional<rlim_t> address_space_limit;
  // Signals ignored when the program starts, as a parent's "ignore" is
  // inherited across exec.
  std::vector<int> ignored_signals;
};

RunResult Run(const std::string& program, const RunOptions& options);

// A git repository in a fresh temporary directory, with a TMPDIR of its own
// beside it and an environment that isolates git from any configuration.
class TempRepo {
 public:
  TempRepo();
  const std::string& path() const { return repo_; }
  const std::string& tmpdir() const { return tmpdir_; }
  const std::string& home() const { return dir_.path(); }
  // The isolated environment: HOME, TMPDIR, GIT_CONFIG_NOSYSTEM, names
  // and dates for author and committer, PATH, LANG=C.
  Environment Env() const;
  // Runs git in the repository; fails the test if git fails.
  std::string Git(const std::vector<std::string>& args) const;
  // Writes a file in the repository and stages it.
  void Stage(const std::string& name, const std::string& content) const;
  // Whether HEAD names a commit.
  bool HasCommit() const;
  // HEAD's message as git stored it, without the commit's headers.
  std::string StoredMessage() const;
  // Runs git-msg in the repository with this environment.
  RunResult RunGitMsg(const std::vector<std::string>& args,
                      const std::string& input) const;
  // The git_commit_* files left in tmpdir().
  std::vector<std::string> LeftoverMessageFiles() const;

 private:
  ScopedTempDir dir_;
  std::string repo_;
  std::string tmpdir_;
};

// The fake git tests/e2e/fake_git/record.sh installed as "git" in a
// directory of its own beside a TempRepo, and what it recorded when run.
class FakeGit {
 public:
  explicit FakeGit(const TempRepo& repo);
  // The repository's environment with the fake git first on PATH.
  Environment Env() const;
  // Runs git-msg in the repository with Env().
  RunResult RunGitMsg(const std::vector<std::string>& args,
                      const std::string& input) const;
  // Shell code the fake git runs after recording, e.g. "exit 3".
  void Then(const std::string& shell_code) const;
  // Whether the fake git was started at all.
  bool Ran() const;
  // Its arguments after its name, one element each.
  std::vector<std::string> Args() const;
  // Shell code `git rev-parse ...` runs; without it, that call exits 128.
  void OnRevParse(const std::string& shell_code) const;
  // The arguments and descriptors of the last `git rev-parse ...` call.
  std::vector<std::string> RevParseArgs() const;
  std::vector<std::pair<int, std::string>> RevParseDescriptors() const;
  // The path after -F, a copy of that file's bytes, and its mode in octal.
  std::string MessagePath() const;
  std::string Message() const;
  std::string MessageMode() const;
  // Its open descriptors when it started: number -> where each pointed.
  std::vector<std::pair<int, std::string>> Descriptors() const;
  const std::string& bin() const { return bin_; }

 private:
  std::vector<std::string> Lines(const std::string& name) const;
  std::vector<std::pair<int, std::string>> DescriptorsIn(const std::string& name) const;

  const TempRepo& repo_;
  std::string bin_;
  std::string record_;
};

// Makes a throwaway SSH key pair in the repository's home and has the
// repository sign with it and trust it. Gives back the key's fingerprint
// ("SHA256:...").
std::string SetUpSigning(const TempRepo& repo);

// What git-msg prints, byte for byte.
inline constexpr const char* kCatalogue =
    "[1] feat:\t新的功能\n"
    "[2] fix:\t修补错误\n"
    "[3] docs:\t文档修改\n"
    "[4] style:\t格式变化\n"
    "[5] refactor:\t重构代码\n"
    "[6] perf:\t性能提高\n"
    "[7] test:\t测试用例\n"
    "[8] chore:\t构建变动\n";
inline constexpr const char* kTypeQuestion = "选择或输入一个提交类型(必填): ";
inline constexpr const char* kScopeQuestion = "说明本次提交的影响范围(必填): ";
inline constexpr const char* kSubjectQuestion = "对本次提交进行简短描述(必填): ";
inline constexpr const char* kBodyQuestion = "对本次提交进行完整描述(选填): ";
inline constexpr const char* kBreakingChangeQuestion =
    "如果当前代码版本与上一版本不兼容, 对变动、变动的理由及迁移的方法进行描述(选填): ";
inline constexpr const char* kClosesQuestion =
    "如果本次提交针对某个issue, 列出关闭的issues(选填): ";
// The six questions each answered at the first try, each with its "\n".
std::string AllQuestionsOnce();
// The usage text for a program invoked as `program`.
std::string UsageText(const std::string& program);

// A program on a pseudo-terminal.
class PtySession {
 public:
  PtySession(const std::string& program, const std::vector<std::string>& args,
             const std::string& cwd, const Environment& env);
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  void Write(const std::string& bytes);
  // Reads until `needle` has appeared `count` times in all output so far,
  // or the timeout passes; gives back whether it appeared.
  bool WaitFor(const std::string& needle, int count = 1,
               std::chrono::seconds timeout = std::chrono::seconds(10));
  // Everything read from the terminal so far.
  const std::string& output() const { return output_; }
  // Waits for the program to end; gives back its RunResult-style status.
  RunResult Wait(std::chrono::seconds timeout = std::chrono::seconds(10));
  pid_t pid() const { return pid_; }
  // The terminal's master side, whose modes are the terminal's.
  int master() const { return master_; }

 private:
  bool ReadSome(int timeout_ms);

  int master_ = -1;
  pid_t pid_ = -1;
  std::string output_;
};

// Reads a whole file.
std::string ReadFile(const std::string& path);
// Writes a whole file with the given mode.
void WriteFile(const std::string& path, const std::string& content,
               mode_t mode = 0644);

}  // namespace gitmsg::e2e
