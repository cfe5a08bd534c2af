#include "platform/temp_file.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <utility>

#include "platform/output.h"

namespace gitmsg {
namespace {

constexpr int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr size_t kSlotSize = 8192;

// The signal-cleanup slot: the path of the live file, readable from a signal
// handler. Written only with the cleanup signals blocked.
char g_slot_path[kSlotSize];
volatile sig_atomic_t g_slot_armed = 0;
bool g_handlers_installed = false;

extern "C" void RemoveAndReraise(int signal_number) {
  // Async-signal-safe calls only.
  if (g_slot_armed != 0) unlink(g_slot_path);
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  sigaction(signal_number, &default_action, nullptr);
  sigset_t just_this;
  sigemptyset(&just_this);
  sigaddset(&just_this, signal_number);
  sigprocmask(SIG_UNBLOCK, &just_this, nullptr);
  raise(signal_number);
}

void InstallHandlers() {
  if (g_handlers_installed) return;
  g_handlers_installed = true;
  for (int signal_number : kCleanupSignals) {
    struct sigaction previous {};
    sigaction(signal_number, nullptr, &previous);
    // Under nohup and the like a signal is ignored on purpose; keep it so.
    if (previous.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = RemoveAndReraise;
    sigemptyset(&action.sa_mask);
    sigaction(signal_number, &action, nullptr);
  }
}

// Blocks the cleanup signals for as long as it lives.
class SignalBlock {
 public:
  SignalBlock() {
    sigset_t blocked;
    sigemptyset(&blocked);
    for (int signal_number : kCleanupSignals) sigaddset(&blocked, signal_number);
    sigprocmask(SIG_BLOCK, &blocked, &previous_);
  }
  ~SignalBlock() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
  SignalBlock(const SignalBlock&) = delete;
  SignalBlock& operator=(const SignalBlock&) = delete;

 private:
  sigset_t previous_;
};

}  // namespace

namespace temp_file_system {

void InstallCleanupOnce() { InstallHandlers(); }

std::string JoinDirectory(std::string_view directory, std::string_view name) {
  std::string path(directory);
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  return path;
}

uint32_t ProcessNumber() { return static_cast<uint32_t>(getpid()); }

// The slot is armed before the signals can arrive.
Attempt CreateArmed(const std::string& path) {
  SignalBlock block;
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return {fd, errno, errno == EEXIST};
  if (path.size() < kSlotSize) {
    memcpy(g_slot_path, path.c_str(), path.size() + 1);
    g_slot_armed = 1;
  }
  return {fd, 0, false};
}

}  // namespace temp_file_system

std::string TempDirectory() {
  const char* directory = getenv("TMPDIR");
  if (directory == nullptr || *directory == '\0') return "/tmp";
  return directory;
}

std::string DirectoryOf(std::string_view path) {
  size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return ".";
  return std::string(path.substr(0, slash == 0 ? 1 : slash));
}

TempFile::TempFile(TempFile&& other) noexcept
    : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)) {}

TempFile::~TempFile() {
  if (fd_ < 0) return;
  SignalBlock block;
  // Outcomes ignored on purpose: nothing more can be done about either.
  (void)close(fd_);
  if (unlink(path_.c_str()) != 0) (void)rmdir(path_.c_str());
  g_slot_armed = 0;
}

std::optional<Error> TempFile::Write(std::string_view bytes) {
  if (WriteAll(fd_, bytes)) return std::nullopt;
  int write_error = errno;
  return Error{"write " + path_ + ": " + SystemReason(write_error)};
}

std::optional<Error> TempFile::MoveOver(const std::string& target) {
  std::optional<Error> error;
  struct stat status {};
  // Where `target` cannot be looked at, the rename says why.
  if (stat(target.c_str(), &status) == 0 && fchmod(fd_, status.st_mode & 07777) != 0) {
    int chmod_error = errno;
    error = Error{"chmod " + path_ + ": " + SystemReason(chmod_error)};
  }
  SignalBlock block;
  // A failed close can be the first word of a failed write (NFS, quotas).
  if (close(std::exchange(fd_, -1)) != 0 && !error) {
    int close_error = errno;
    error = Error{"close " + path_ + ": " + SystemReason(close_error)};
  }
  if (!error && rename(path_.c_str(), target.c_str()) != 0) {
    int rename_error = errno;
    error = Error{"rename " + path_ + " " + target + ": " + SystemReason(rename_error)};
  }
  // Outcome ignored on purpose: nothing more can be done about it.
  if (error) (void)unlink(path_.c_str());
  g_slot_armed = 0;
  return error;
}

}  // namespace gitmsg
