#include "platform/output.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

namespace gitmsg {

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

bool WriteWholeFile(const std::string& path, std::string_view bytes) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool written = WriteAll(fd, bytes);
  // A failed close can be the first word of a failed write (NFS, quotas).
  bool closed = close(fd) == 0;
  return written && closed;
}

}  // namespace gitmsg
