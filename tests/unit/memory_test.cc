#include "platform/memory.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <fstream>
#include <string>

#include "platform/config.h"

namespace gitmsg {
namespace {

#if GIT_MSG_HAVE_MADV_HUGEPAGE

constexpr uintptr_t kHugePageSize = uintptr_t{2} << 20;

// The VmFlags line of the mapping in /proc/self/smaps that holds `address`,
// or "" if none does.
std::string VmFlagsAt(uintptr_t address) {
  std::ifstream smaps("/proc/self/smaps");
  bool holds = false;
  for (std::string line; std::getline(smaps, line);) {
    // A mapping starts with a line "begin-end ..." in hex.
    const char* last = line.data() + line.size();
    uintptr_t begin = 0;
    uintptr_t end = 0;
    auto parsed_begin = std::from_chars(line.data(), last, begin, 16);
    if (parsed_begin.ec == std::errc() && parsed_begin.ptr != last &&
        *parsed_begin.ptr == '-') {
      auto parsed_end = std::from_chars(parsed_begin.ptr + 1, last, end, 16);
      holds = parsed_end.ec == std::errc() && begin <= address && address < end;
      continue;
    }
    if (holds && line.rfind("VmFlags:", 0) == 0) return line + " ";
  }
  return "";
}

bool AdvisedHugePages(const std::string& text) {
  uintptr_t first = reinterpret_cast<uintptr_t>(text.data());
  uintptr_t aligned = (first + kHugePageSize - 1) & ~(kHugePageSize - 1);
  std::string flags = VmFlagsAt(aligned);
  EXPECT_NE(flags, "") << "no mapping holds the text";
  return flags.find(" hg ") != std::string::npos;
}

// Without the advice a long answer takes half as long again to read and
// faults many times more often, which no other test would notice.
TEST(ReserveLargeTest, AdvisesHugePagesForALargeRoom) {
  std::ifstream enabled("/sys/kernel/mm/transparent_hugepage/enabled");
  std::string modes;
  std::getline(enabled, modes);
  if (modes.empty() || modes.find("[never]") != std::string::npos) {
    GTEST_SKIP() << "transparent huge pages are off here: \""
                 << (modes.empty() ? "no such setting" : modes) << "\"";
  }
  std::string advised;
  ReserveLarge(advised, size_t{64} << 20);
  EXPECT_TRUE(AdvisedHugePages(advised)) << "room of " << advised.capacity();

  // The flag comes from the advice, not from the system's own choice.
  std::string plain;
  plain.reserve(size_t{64} << 20);
  EXPECT_FALSE(AdvisedHugePages(plain));
}

#else

TEST(ReserveLargeTest, AdvisesHugePagesForALargeRoom) {
  GTEST_SKIP() << "this build gives no huge-page advice "
                  "(no MADV_HUGEPAGE, or GIT_MSG_PORTABLE is on)";
}

#endif

}  // namespace
}  // namespace gitmsg
