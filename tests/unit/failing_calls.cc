/*
 * Makes chosen close and getrandom calls fail or give constant bytes. A guard object writes its
 * orders into the one Armed that State() returns, the wrappers read them at each call and keep
 * their counts there, and the guard's destructor takes the orders back. Since the state is shared,
 * two guards of one kind must not overlap in time.
 */
#include "failing_calls.h"

#include <errno.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>

#include "platform/config.h"

#if GIT_MSG_HAVE_GETRANDOM
#include <sys/random.h>
#endif

namespace gitmsg::test_support {
namespace {

// What the armed wrappers do; the tests run one at a time.
struct Armed {
  std::string close_path;
  int close_errno = 0;
  int close_failures = 0;
  int getrandom_interruptions = 0;
  int getrandom_calls = 0;
  bool getrandom_constant = false;
};

Armed& State() {
  static Armed armed;
  return armed;
}

bool IsArmedFile(int fd) {
  const Armed& armed = State();
  if (armed.close_path.empty()) return false;
  struct stat of_fd {};
  struct stat of_path {};
  // Device and inode are compared, not names, so a descriptor opened through another path to the
  // same file matches too. A path that does not exist at this moment matches nothing.
  return fstat(fd, &of_fd) == 0 && stat(armed.close_path.c_str(), &of_path) == 0 &&
         of_fd.st_dev == of_path.st_dev && of_fd.st_ino == of_path.st_ino;
}

}  // namespace

bool CanFailCalls() { return GIT_MSG_WRAPPED_CALLS != 0; }

FailingClose::FailingClose(std::string path, int errnum) {
  State().close_path = std::move(path);
  State().close_errno = errnum;
  State().close_failures = 0;
}

FailingClose::~FailingClose() { State().close_path.clear(); }

int FailingClose::failures() const { return State().close_failures; }

InterruptedGetrandom::InterruptedGetrandom(int interruptions) {
  State().getrandom_interruptions = interruptions;
  State().getrandom_calls = 0;
}

InterruptedGetrandom::~InterruptedGetrandom() { State().getrandom_interruptions = 0; }

int InterruptedGetrandom::calls() const { return State().getrandom_calls; }

ConstantGetrandom::ConstantGetrandom() { State().getrandom_constant = true; }

ConstantGetrandom::~ConstantGetrandom() { State().getrandom_constant = false; }

}  // namespace gitmsg::test_support

#if GIT_MSG_WRAPPED_CALLS

// The names the linker gives the real calls and expects of their wrappers.
extern "C" int __real_close(int fd);
extern "C" int __wrap_close(int fd);

extern "C" int __wrap_close(int fd) {
  using gitmsg::test_support::State;
  // Looked up before the real close, since fstat needs the descriptor still open.
  bool fail = gitmsg::test_support::IsArmedFile(fd);
  int result = __real_close(fd);
  if (!fail) return result;
  ++State().close_failures;
  // Set after the real close, which could otherwise leave its own errno for the caller.
  errno = State().close_errno;
  return -1;
}

#if GIT_MSG_HAVE_GETRANDOM

extern "C" ssize_t __real_getrandom(void* buffer, size_t size, unsigned flags);
extern "C" ssize_t __wrap_getrandom(void* buffer, size_t size, unsigned flags);

extern "C" ssize_t __wrap_getrandom(void* buffer, size_t size, unsigned flags) {
  using gitmsg::test_support::State;
  // With 2 interruptions, the calls that find the count at 0 and 1 fail and the third goes on;
  // with 0 none is interrupted. The count rises either way.
  if (State().getrandom_calls++ < State().getrandom_interruptions) {
    errno = EINTR;
    return -1;
  }
  if (State().getrandom_constant) {
    memset(buffer, 0, size);
    return static_cast<ssize_t>(size);
  }
  return __real_getrandom(buffer, size, flags);
}

#endif
#endif
