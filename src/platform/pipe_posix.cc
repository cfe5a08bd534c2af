#include "platform/pipe_posix.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include "platform/config.h"

namespace gitmsg {

#if GIT_MSG_HAVE_PIPE2

int OpenPipeCloseOnExec(int fds[2]) {
  return pipe2(fds, O_CLOEXEC) == 0 ? 0 : errno;
}

#else

// Between pipe and fcntl another thread's fork could inherit the ends; this
// tool starts no threads, so the gap is harmless here.
int OpenPipeCloseOnExec(int fds[2]) {
  if (pipe(fds) != 0) return errno;
  for (int i = 0; i < 2; ++i) {
    if (fcntl(fds[i], F_SETFD, FD_CLOEXEC) != 0) {
      int error = errno;
      close(fds[0]);
      close(fds[1]);
      return error;
    }
  }
  return 0;
}

#endif

}  // namespace gitmsg
