#include "platform/reason_text_posix.h"

#include <errno.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

namespace gitmsg {
namespace {

// The texts built from strerror and strsignal alone are what a system without
// glibc's calls shows; here both are at hand and must agree on every number
// Linux uses, including the ones without a description.
TEST(ReasonTextTest, PortableErrnoDescriptionsEqualTheDefault) {
  for (int errnum = 1; errnum <= 133; ++errnum) {
    SCOPED_TRACE(errnum);
    EXPECT_EQ(PortableErrnoDescription(errnum), ErrnoDescription(errnum));
  }
}

TEST(ReasonTextTest, PortableSignalDescriptionsEqualTheDefault) {
  for (int signal_number = 1; signal_number <= 64; ++signal_number) {
    SCOPED_TRACE(signal_number);
    EXPECT_EQ(PortableSignalDescription(signal_number),
              SignalDescription(signal_number));
  }
}

TEST(ReasonTextTest, NumbersWithoutADescriptionGiveNone) {
  struct Case {
    const char* name;
    std::string description;
  };
  const Case cases[] = {
      {"errno 41, a gap in Linux's numbers", PortableErrnoDescription(41)},
      {"errno 99999", PortableErrnoDescription(99999)},
      {"the first real-time signal", PortableSignalDescription(SIGRTMIN)},
      {"the last real-time signal", PortableSignalDescription(SIGRTMAX)},
      {"signal 200", PortableSignalDescription(200)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.description, "");
  }
  EXPECT_EQ(PortableErrnoDescription(ENOENT), "No such file or directory");
  EXPECT_EQ(PortableSignalDescription(SIGKILL), "Killed");
}

}  // namespace
}  // namespace gitmsg
