#pragma once
// Helpers for end-to-end tests: a scratch directory, a fresh git repository
// isolated from the developer's configuration, running the built git-msg
// with piped streams, and driving it through a pseudo-terminal.

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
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

struct RunOptions {
  std::vector<std::string> args;  // after the program name
  std::string input;               // written to standard input, then closed
  std::string cwd;                 // empty: the current directory
  Environment env;                 // the whole environment
  std::optional<std::string> argv0;  // default: the program path
  std::chrono::seconds timeout{30};  // killed with SIGKILL after this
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
