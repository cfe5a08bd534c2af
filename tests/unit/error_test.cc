#include "platform/error.h"

#include <errno.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

namespace gitmsg {
namespace {

// These words end the lines a user reads when the message file or git fails.
TEST(SystemReasonTest, NamesErrnoInLowerCase) {
  struct Case {
    int errnum;
    std::string want;
  };
  const Case cases[] = {
      {ENOENT, "no such file or directory"},
      {EACCES, "permission denied"},
      {EEXIST, "file exists"},
      {ENOTDIR, "not a directory"},
      {EFBIG, "file too large"},
      {ENOSPC, "no space left on device"},
      {ENOMEM, "cannot allocate memory"},
      // A first word written with other capitals stays as it is.
      {EDOTDOT, "RFS specific error"},
      // Capitals after the first word leave its first letter to be lowered.
      {ENOCSI, "no CSI structure available"},
      {ENOTNAM, "not a XENIX named type file"},
      {ENAVAIL, "no XENIX semaphores available"},
      {EREMOTEIO, "remote I/O error"},
      {ERFKILL, "operation not possible due to RF-kill"},
      {99999, "errno 99999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.errnum);
    EXPECT_EQ(SystemReason(c.errnum), c.want);
  }
}

TEST(SignalReasonTest, NamesSignalsInLowerCase) {
  struct Case {
    int signal_number;
    std::string want;
  };
  const Case cases[] = {
      {SIGKILL, "killed"},      {SIGTERM, "terminated"},
      {SIGINT, "interrupt"},    {SIGSEGV, "segmentation fault"},
      {SIGPIPE, "broken pipe"}, {SIGHUP, "hangup"},
      {SIGABRT, "aborted"},     {200, "signal 200"},
      {SIGIO, "I/O possible"},  {SIGXCPU, "CPU time limit exceeded"},
      {SIGURG, "urgent I/O condition"},
      {SIGRTMIN, "signal " + std::to_string(SIGRTMIN)},
      {SIGRTMAX, "signal " + std::to_string(SIGRTMAX)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.signal_number);
    EXPECT_EQ(SignalReason(c.signal_number), c.want);
  }
}

}  // namespace
}  // namespace gitmsg
