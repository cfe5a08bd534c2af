#include "platform/input.h"

#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gitmsg {

long ReadInput(int fd, char* buffer, size_t size) {
  for (;;) {
    ssize_t got = read(fd, buffer, size);
    if (got >= 0) return static_cast<long>(got);
    if (errno != EINTR) return -1;
  }
}

bool IsTerminal(int fd) { return isatty(fd) == 1; }

std::optional<uint64_t> BytesLeftInFile(int fd) {
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  off_t offset = lseek(fd, 0, SEEK_CUR);
  if (offset < 0 || offset >= status.st_size) return std::nullopt;
  return static_cast<uint64_t>(status.st_size - offset);
}

}  // namespace gitmsg
