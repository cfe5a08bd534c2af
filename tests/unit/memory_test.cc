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

bool AdvisedAt(uintptr_t address) {
  std::string flags = VmFlagsAt(address);
  EXPECT_NE(flags, "") << "no mapping holds the address";
  return flags.find(" hg ") != std::string::npos;
}

uintptr_t First(const std::string& text) {
  return reinterpret_cast<uintptr_t>(text.data());
}

uintptr_t FirstAligned(const std::string& text) {
  return (First(text) + kHugePageSize - 1) & ~(kHugePageSize - 1);
}

bool AdvisedHugePages(const std::string& text) {
  return AdvisedAt(FirstAligned(text));
}

// Why this system takes no huge-page advice, or "" where it does.
std::string WhyNoHugePages() {
  std::ifstream enabled("/sys/kernel/mm/transparent_hugepage/enabled");
  std::string modes;
  std::getline(enabled, modes);
  if (!modes.empty() && modes.find("[never]") == std::string::npos) return "";
  return "transparent huge pages are off here: \"" +
         (modes.empty() ? std::string("no such setting") : modes) + "\"";
}

// Without the advice a long answer takes half as long again to read and
// faults many times more often, which no other test would notice.
TEST(ReserveLargeTest, AdvisesHugePagesForALargeRoom) {
  if (std::string why = WhyNoHugePages(); !why.empty()) GTEST_SKIP() << why;
  std::string advised;
  ReserveLarge(advised, size_t{64} << 20);
  EXPECT_TRUE(AdvisedHugePages(advised)) << "room of " << advised.capacity();

  // The flag comes from the advice, not from the system's own choice.
  std::string plain;
  plain.reserve(size_t{64} << 20);
  EXPECT_FALSE(AdvisedHugePages(plain));
}

// The advice covers the room's whole huge pages, up to the last, and no
// byte outside them: the pages it shares with other memory are not its own
// to change. The room of a long answer ends part way into a huge page.
TEST(ReserveLargeTest, AdvisesEveryWholeHugePageOfTheRoomAndNothingElse) {
  if (std::string why = WhyNoHugePages(); !why.empty()) GTEST_SKIP() << why;
  std::string room;
  ReserveLarge(room, (size_t{64} << 20) + 12345);
  const uintptr_t first = First(room);
  const uintptr_t last = first + room.capacity() - 1;
  const uintptr_t aligned_end = (last + 1) & ~(kHugePageSize - 1);
  SCOPED_TRACE("room at " + std::to_string(first) + ", " +
               std::to_string(room.capacity()) + " bytes");
  EXPECT_TRUE(AdvisedAt(FirstAligned(room)));
  EXPECT_TRUE(AdvisedAt(aligned_end - kHugePageSize)) << "the last whole huge page";
  EXPECT_TRUE(AdvisedAt(aligned_end - 1)) << "the last whole huge page";
  if (first < FirstAligned(room)) {
    EXPECT_FALSE(AdvisedAt(first)) << "the room's first byte, before the first huge page";
  }
  if (last >= aligned_end) {
    EXPECT_FALSE(AdvisedAt(last)) << "the room's last byte, after the last huge page";
  }
}

#else

constexpr const char* kNoAdvice =
    "this build gives no huge-page advice (no MADV_HUGEPAGE, or "
    "GIT_MSG_PORTABLE is on)";

TEST(ReserveLargeTest, AdvisesHugePagesForALargeRoom) { GTEST_SKIP() << kNoAdvice; }

TEST(ReserveLargeTest, AdvisesEveryWholeHugePageOfTheRoomAndNothingElse) {
  GTEST_SKIP() << kNoAdvice;
}

#endif

}  // namespace
}  // namespace gitmsg
