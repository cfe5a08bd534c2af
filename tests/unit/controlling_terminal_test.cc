#include "platform/controlling_terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "test_support.h"

namespace gitmsg {
namespace {

// The lowest descriptor not open: a descriptor left open by mistake moves it.
int LowestFree() {
  int fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
  close(fd);
  return fd;
}

bool SameDevice(int fd, int other) {
  struct stat status {};
  struct stat other_status {};
  return fstat(fd, &status) == 0 && fstat(other, &other_status) == 0 && S_ISCHR(status.st_mode) &&
         status.st_rdev == other_status.st_rdev;
}

bool Inheritable(int fd) { return (fcntl(fd, F_GETFD) & FD_CLOEXEC) == 0; }

// In a child of its own session, as git's hook is in an IDE or under cron:
// standard input and output on /dev/null, with `terminal` (or none, -1) as
// its controlling terminal. Ends with 0 when all is as expected, else with
// the number of the check that failed.
[[noreturn]] void CheckInChild(int terminal) {
  if (setsid() < 0) _exit(10);
  if (terminal >= 0 && ioctl(terminal, TIOCSCTTY, 0) != 0) _exit(11);
  int null = open("/dev/null", O_RDWR | O_CLOEXEC);
  if (null < 0 || dup2(null, 0) != 0 || dup2(null, 1) != 1) _exit(12);
  int lowest = LowestFree();
  bool used = UseControllingTerminal();
  if (LowestFree() != lowest) _exit(1);
  if (terminal < 0) _exit(!used && SameDevice(0, null) && SameDevice(1, null) ? 0 : 2);
  if (!used) _exit(3);
  for (int fd : {0, 1}) {
    if (isatty(fd) != 1) _exit(4);
    if (!Inheritable(fd)) _exit(5);
  }
  // The test reads this on the terminal's other side.
  if (write(1, "on the terminal", 15) != 15) _exit(6);
  _exit(0);
}

int RunChild(int terminal) {
  pid_t child = fork();
  if (child == 0) CheckInChild(terminal);
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

TEST(UseControllingTerminalTest, PutsTheTerminalOnInputAndOutput) {
  test_support::Pty pty;
  ASSERT_TRUE(pty.ok());
  ASSERT_EQ(RunChild(pty.slave()), 0);
  pollfd ready{pty.master(), POLLIN, 0};
  ASSERT_EQ(poll(&ready, 1, 10000), 1);
  char got[16] = {};
  EXPECT_EQ(read(pty.master(), got, 15), 15);
  EXPECT_STREQ(got, "on the terminal");
}

TEST(UseControllingTerminalTest, ChangesNothingWithoutOne) { EXPECT_EQ(RunChild(-1), 0); }

}  // namespace
}  // namespace gitmsg
