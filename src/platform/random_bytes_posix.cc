#include "platform/random_bytes.h"

#include <errno.h>
#include <unistd.h>

#include "platform/config.h"

#if GIT_MSG_HAVE_GETRANDOM || GIT_MSG_HAVE_SYS_RANDOM_H
#include <sys/random.h>
#endif

namespace gitmsg {

#if GIT_MSG_HAVE_GETRANDOM

bool RandomBytes(void* buffer, size_t size) {
  ssize_t got = 0;
  do {
    got = getrandom(buffer, size, 0);
  } while (got < 0 && errno == EINTR);
  return got >= 0 && static_cast<size_t>(got) == size;
}

#else

// getentropy gives up to 256 bytes in one call and is never interrupted.
bool RandomBytes(void* buffer, size_t size) {
  return getentropy(buffer, size) == 0;
}

#endif

}  // namespace gitmsg
