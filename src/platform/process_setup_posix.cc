#include "platform/process_setup.h"

#include <fcntl.h>
#include <signal.h>

namespace gitmsg {

void PrepareProcess() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) == -1) {
      // Nothing better to do if even /dev/null cannot be opened.
      (void)open("/dev/null", O_RDWR);
    }
  }
  signal(SIGPIPE, SIG_IGN);
  signal(SIGCHLD, SIG_DFL);
}

ProgramArguments::ProgramArguments(int argc, char** argv) {
  if (argc > 0) program_ = argv[0];
  for (int i = 1; i < argc; ++i) arguments_.emplace_back(argv[i]);
}

}  // namespace gitmsg
