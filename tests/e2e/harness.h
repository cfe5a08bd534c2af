#pragma once
// Helpers for end-to-end tests: a scratch directory, a fresh git repository
// isolated from the developer's configuration, running the built git-msg
// with piped streams, and driving it through a pseudo-terminal.

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "questionnaire/questionnaire.h"
#include "support/catalogue.h"
#include "support/files.h"
#include "support/pty.h"
#include "support/scratch_dir.h"

namespace gitmsg::e2e {

// How long a test waits for what it expects to see before it fails. Only a
// failure waits this long; a loaded machine can take many seconds to start
// git or redraw a screen.
inline constexpr std::chrono::seconds kPatience{60};

// The git-msg binary under test.
std::string GitMsgBinary();
// The folder holding the fake git scripts.
std::string FakeGitDir();

// A folder made for one test and removed with everything in it.
using ScopedTempDir = test_support::ScratchDir;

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
  std::chrono::seconds timeout = kPatience;  // killed with SIGKILL after this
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
  // Starts the program in a session of its own, without a controlling
  // terminal, as an IDE, CI or cron starts git.
  bool new_session = false;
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

// The questions as git-msg prints them, from its own header, as C strings:
// each view there is the whole of a string literal.
constexpr const char* CString(std::string_view literal) {
  return literal.data()[literal.size()] == '\0' ? literal.data() : nullptr;
}
inline constexpr const char* kTypeQuestion = CString(gitmsg::kTypeQuestion);
inline constexpr const char* kScopeQuestion = CString(gitmsg::kScopeQuestion);
inline constexpr const char* kSubjectQuestion = CString(gitmsg::kSubjectQuestion);
inline constexpr const char* kBodyQuestion = CString(gitmsg::kBodyQuestion);
inline constexpr const char* kBreakingChangeQuestion = CString(gitmsg::kBreakingChangeQuestion);
inline constexpr const char* kClosesQuestion = CString(gitmsg::kClosesQuestion);
static_assert(kTypeQuestion != nullptr && kScopeQuestion != nullptr &&
              kSubjectQuestion != nullptr && kBodyQuestion != nullptr &&
              kBreakingChangeQuestion != nullptr && kClosesQuestion != nullptr);
// The list of commit types printed before the type question.
using test_support::Catalogue;
// The six questions each answered at the first try, each with its "\n".
std::string AllQuestionsOnce();
// One question as printed when it is asked, with its "\n".
inline std::string Asked(const char* question) { return std::string(question) + "\n"; }
// The usage text for a program invoked as `program`.
std::string UsageText(const std::string& program);

// A program on a pseudo-terminal, its controlling terminal, in a session of
// its own.
class PtySession {
 public:
  PtySession(const std::string& program, const std::vector<std::string>& args,
             const std::string& cwd, const Environment& env);
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  void Write(const std::string& bytes);
  // Reads until `needle` has appeared `count` times in all output so far,
  // or the timeout passes; gives back whether it appeared. The timeout only
  // bounds a failure, so it is generous: a loaded machine is slow.
  bool WaitFor(const std::string& needle, int count = 1,
               std::chrono::seconds timeout = kPatience);
  // Everything read from the terminal so far.
  const std::string& output() const { return output_; }
  // Waits for the program to end; gives back its RunResult-style status.
  RunResult Wait(std::chrono::seconds timeout = kPatience);
  pid_t pid() const { return pid_; }
  // The terminal's master side, whose modes are the terminal's.
  int master() const { return pty_.master(); }

 private:
  bool ReadSome(int timeout_ms);

  test_support::Pty pty_{test_support::PtyModes::kAsNew};
  pid_t pid_ = -1;
  std::string output_;
};

using test_support::ReadFile;
using test_support::WriteFile;

}  // namespace gitmsg::e2e
