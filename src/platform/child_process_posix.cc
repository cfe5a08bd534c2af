/*
 * Starts a program with posix_spawn, captures what it writes through one pipe and tells how it
 * ended. RunCapturingOutput opens the pipe, has SpawnSetup describe the child's descriptors and
 * signals, closes its own write end, drains the pipe through ReadToEnd and ReadPiece, and only
 * then lets Wait collect the child. FindProgram is the separate lookup along PATH, with
 * IsExecutableFile as its test; posix_spawn itself searches nothing and takes the path it is
 * given.
 */
#include "platform/child_process.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <new>

#include "platform/config.h"
#include "platform/pipe_posix.h"

extern char** environ;

namespace gitmsg {
namespace {

// Owns what posix_spawn needs and releases it on every path.
class SpawnSetup {
 public:
  SpawnSetup(int output_fd, ErrorStream error_stream) {
    posix_spawn_file_actions_init(&actions_);
    posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null",
                                     O_RDONLY, 0);
    if (error_stream == ErrorStream::kAlone) {
      posix_spawn_file_actions_addopen(&actions_, STDOUT_FILENO, "/dev/null",
                                       O_WRONLY, 0);
    } else {
      // dup2 clears close-on-exec on the copy, so descriptor 1 survives the exec while `output_fd`
      // itself closes there.
      posix_spawn_file_actions_adddup2(&actions_, output_fd, STDOUT_FILENO);
    }
    if (error_stream == ErrorStream::kDiscarded) {
      posix_spawn_file_actions_addopen(&actions_, STDERR_FILENO, "/dev/null",
                                       O_WRONLY, 0);
    } else {
      posix_spawn_file_actions_adddup2(&actions_, output_fd, STDERR_FILENO);
    }
    posix_spawnattr_init(&attributes_);
    sigset_t all;
    sigfillset(&all);
    // Ignored signals and the blocked mask both survive an exec, so each needs its own reset.
    posix_spawnattr_setsigdefault(&attributes_, &all);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes_, &none);
    // Without these flags posix_spawn disregards the two sets stored above.
    posix_spawnattr_setflags(&attributes_,
                             POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions_);
    posix_spawnattr_destroy(&attributes_);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  const posix_spawn_file_actions_t* actions() const { return &actions_; }
  const posix_spawnattr_t* attributes() const { return &attributes_; }

 private:
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attributes_;
};

// A piece of the pipe; 0 at its end or on an error.
size_t ReadPiece(int fd, char* buffer, size_t size) {
  for (;;) {
    ssize_t got = read(fd, buffer, size);
    if (got < 0 && errno == EINTR) continue;
    // A read error counts as the end, so what came before it is kept and the child is still waited
    // for.
    return got > 0 ? static_cast<size_t>(got) : 0;
  }
}

bool CoreDumped(int status) {
#if GIT_MSG_HAVE_WCOREDUMP
  return WCOREDUMP(status) != 0;
#else
  // Outside POSIX; without it a core dump goes unmentioned.
  (void)status;
  return false;
#endif
}

std::variant<Exited, Signaled, StartFailed> Wait(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    // StartFailed also carries the errno of a wait that failed.
    if (errno != EINTR) return StartFailed{errno};
  }
  if (WIFSIGNALED(status)) {
    return Signaled{WTERMSIG(status), CoreDumped(status)};
  }
  // Without WUNTRACED waitpid reports only children that have ended, so one not killed by a signal
  // has exited.
  return Exited{WEXITSTATUS(status)};
}

}  // namespace

const std::string_view kSearchPathName = "$PATH";

bool IsExecutableFile(const std::string& path) {
  struct stat status {};
  // A directory's execute bit means it may be searched, so X_OK alone would let directories
  // through.
  if (stat(path.c_str(), &status) != 0 || S_ISDIR(status.st_mode)) return false;
  return faccessat(AT_FDCWD, path.c_str(), X_OK, AT_EACCESS) == 0;
}

std::variant<std::string, LookupFailure> FindProgram(std::string_view name) {
  const char* path_list = getenv("PATH");
  return FindInPath(path_list != nullptr ? path_list : "", name, IsExecutableFile);
}

ChildResult RunCapturingOutput(const std::string& program,
                               const std::vector<std::string>& argv,
                               ErrorStream error_stream) {
  int pipe_fds[2];
  // Close-on-exec, so the child holds only its copies on fds 1 and 2 and the
  // read end sees the end once the child is gone.
  if (int error = OpenPipeCloseOnExec(pipe_fds)) return {StartFailed{error}, {}};
  std::vector<char*> child_argv;
  child_argv.reserve(argv.size() + 1);
  for (const std::string& argument : argv) {
    // The pointers borrow from `argv`, which outlives the spawn; posix_spawn wants char* but
    // leaves the strings unchanged.
    child_argv.push_back(const_cast<char*>(argument.c_str()));
  }
  child_argv.push_back(nullptr);

  pid_t pid = 0;
  int spawn_error = 0;
  {
    SpawnSetup setup(pipe_fds[1], error_stream);
    spawn_error = posix_spawn(&pid, program.c_str(), setup.actions(),
                              setup.attributes(), child_argv.data(), environ);
  }
  // Our write end must go before reading starts: while it is open the pipe never ends, and
  // ReadToEnd would not return.
  close(pipe_fds[1]);
  // posix_spawn gives its error back as the result; there is then no child to wait for.
  if (spawn_error != 0) {
    close(pipe_fds[0]);
    return {StartFailed{spawn_error}, {}};
  }
  std::string output;
  bool output_kept = ReadToEnd(
      [&](char* buffer, size_t size) { return ReadPiece(pipe_fds[0], buffer, size); }, output);
  close(pipe_fds[0]);
  // Waiting before the pipe is drained could hang, with the child blocked on a full pipe.
  return {Wait(pid), std::move(output), !output_kept};
}

}  // namespace gitmsg
