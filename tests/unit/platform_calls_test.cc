// The small wrappers that pick a system call or its POSIX counterpart.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdint>

#include "failing_calls.h"
#include "platform/config.h"
#include "platform/pipe_posix.h"
#include "platform/random_bytes.h"

namespace gitmsg {
namespace {

TEST(OpenPipeCloseOnExecTest, BothEndsAreCloseOnExecAndConnected) {
  int fds[2] = {-1, -1};
  ASSERT_EQ(OpenPipeCloseOnExec(fds), 0);
  for (int fd : fds) {
    SCOPED_TRACE(fd);
    EXPECT_EQ(fcntl(fd, F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);
  }
  EXPECT_EQ(write(fds[1], "x", 1), 1);
  char got = 0;
  EXPECT_EQ(read(fds[0], &got, 1), 1);
  EXPECT_EQ(got, 'x');
  close(fds[0]);
  close(fds[1]);
}

TEST(RandomBytesTest, FillsUpTo256BytesDifferentlyEachTime) {
  std::array<uint8_t, 256> first{};
  std::array<uint8_t, 256> second{};
  ASSERT_TRUE(RandomBytes(first.data(), first.size()));
  ASSERT_TRUE(RandomBytes(second.data(), second.size()));
  EXPECT_NE(first, second);
  EXPECT_NE(first, (std::array<uint8_t, 256>{}));
}

// A signal that arrives before getrandom gave anything makes it fail with
// EINTR; the call is tried again rather than the bytes given up for.
TEST(RandomBytesTest, RetriesAGetrandomInterruptedByASignal) {
  if (!GIT_MSG_HAVE_GETRANDOM) {
    GTEST_SKIP() << "this build takes getentropy, which is never interrupted";
  }
  if (!test_support::CanFailCalls()) {
    GTEST_SKIP() << "this linker cannot wrap getrandom for the test binary";
  }
  test_support::InterruptedGetrandom interrupted(2);
  std::array<uint8_t, 256> bytes{};
  EXPECT_TRUE(RandomBytes(bytes.data(), bytes.size()));
  EXPECT_EQ(interrupted.calls(), 3);
  EXPECT_NE(bytes, (std::array<uint8_t, 256>{}));
}

}  // namespace
}  // namespace gitmsg
