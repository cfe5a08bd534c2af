/*
 * Fills gaps in descriptors 0 to 2 and sets two signal actions, then answers lookups from the
 * process's own environment and argv.
 */
#include "platform/process_setup.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>

namespace gitmsg {

void PrepareProcess() {
  // Ascending order matters: open takes the lowest free number, so with only 1 closed it gets 1.
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) == -1) {
      // Nothing better to do if even /dev/null cannot be opened.
      (void)open("/dev/null", O_RDWR);
    }
  }
  signal(SIGPIPE, SIG_IGN);
  signal(SIGCHLD, SIG_DFL);
}

std::optional<std::string> EnvironmentValue(std::string_view name) {
  const char* value = getenv(std::string(name).c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

ProgramArguments::ProgramArguments(int argc, char** argv) {
  if (argc > 0) program_ = argv[0];
  for (int i = 1; i < argc; ++i) arguments_.emplace_back(argv[i]);
}

}  // namespace gitmsg
