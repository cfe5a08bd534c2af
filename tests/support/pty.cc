/*
 * Opens a pseudo-terminal pair and runs a program on its slave side. The constructor leaves a
 * descriptor at -1 when it cannot be opened, and Start refuses to run unless both are open. Start
 * also gives up this process's slave descriptor, so a Pty serves one Start.
 */
#include "support/pty.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace gitmsg::test_support {
namespace {

// The pointers borrow from `strings`, which must outlive them; execve needs the null at the end.
std::vector<char*> CStrings(const std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (const std::string& s : strings) pointers.push_back(const_cast<char*>(s.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

Pty::Pty(PtyModes modes) {
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
  const char* name = ptsname(master_);
  if (name != nullptr) slave_ = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  termios settings{};
  if (modes == PtyModes::kQuiet && slave_ >= 0 && tcgetattr(slave_, &settings) == 0) {
    settings.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    tcsetattr(slave_, TCSANOW, &settings);
  }
}

Pty::~Pty() {
  CloseSlave();
  if (master_ >= 0) close(master_);
}

void Pty::CloseSlave() {
  if (slave_ >= 0) close(slave_);
  slave_ = -1;
}

pid_t Pty::Start(const std::vector<std::string>& argv, const std::string& cwd,
                 const std::vector<std::string>& env) {
  if (!ok() || argv.empty()) return -1;
  // Built before the fork, because allocating memory in the child is not async-signal-safe.
  auto c_argv = CStrings(argv);
  auto c_env = CStrings(env);
  pid_t pid = fork();
  if (pid == 0) {
    // Async-signal-safe calls only, between fork and exec.
    if (setsid() < 0 || ioctl(slave_, TIOCSCTTY, 0) != 0) _exit(125);
    for (int fd = 0; fd <= 2; ++fd) {
      if (dup2(slave_, fd) != fd) _exit(125);
    }
    // An ignored signal stays ignored across execve, so the default is put back here.
    signal(SIGPIPE, SIG_DFL);
    if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
    execve(c_argv[0], c_argv.data(), c_env.data());
    _exit(127);
  }
  CloseSlave();
  return pid;
}

}  // namespace gitmsg::test_support
