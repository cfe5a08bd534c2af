/*
 * Reads descriptors and whole files through POSIX calls; ReadWholeFile repeats ReadInput until it
 * returns 0, so both share its retry after an interrupting signal.
 */
#include "platform/input.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <new>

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
  // Moving by 0 from the current place reports the offset without changing it.
  off_t offset = lseek(fd, 0, SEEK_CUR);
  // At or past the end there is no count, so a returned one is at least 1: size 100 at offset 40
  // gives 60.
  if (offset < 0 || offset >= status.st_size) return std::nullopt;
  return static_cast<uint64_t>(status.st_size - offset);
}

std::variant<std::string, Error> ReadWholeFile(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    int open_error = errno;
    return Error{"open " + path + ": " + SystemReason(open_error)};
  }
  std::string content;
  long got = 0;
  try {
    char chunk[65536];
    while ((got = ReadInput(fd, chunk, sizeof chunk)) > 0) {
      content.append(chunk, static_cast<size_t>(got));
    }
  } catch (const std::bad_alloc&) {
    (void)close(fd);  // read-only: nothing a failed close could lose
    return NoMemory("read " + path);
  }
  // Saved before close, which may overwrite errno; it has meaning only when got is negative.
  int read_error = errno;
  (void)close(fd);  // read-only: nothing a failed close could lose
  if (got < 0) {
    return Error{"read " + path + ": " + SystemReason(read_error)};
  }
  return content;
}

}  // namespace gitmsg
