// The line reader over any input split into any read() chunks.
//
// The input arrives through a SOCK_SEQPACKET socket, where each read() gives
// exactly one packet, so the fuzzer picks where every read ends. A packet of
// zero bytes reads as an end of input, as the end-of-input key does on a
// terminal, and the reader must go on after it. When the packets do not all
// fit in the socket at once, a writer thread sends the rest, so no kernel
// buffer limit can stall the run.
//
// Property: the lines, and how each ended, are those of a plain split of the
// bytes at "\n", with each end of input closing the line it interrupts; and
// after the last end the reader keeps reporting the end with an empty line.

#include <fuzzer/FuzzedDataProvider.h>
#include <errno.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "fuzz_check.h"
#include "terminal/line_reader.h"

namespace gitmsg::fuzz {
namespace {

constexpr size_t kLargestPacket = 4096;  // what one read() of the reader takes
// Past this many cuts the rest goes in whole packets: a long run of tiny
// packets shows nothing new and costs a thread hand-over for each one.
constexpr size_t kMostCuts = 256;

struct Line {
  std::string text;
  ReadEnd end;
  bool operator==(const Line&) const = default;
};

// Where the packets are cut; the text is what they hold in order.
struct Split {
  std::string text;
  std::vector<size_t> packet_sizes;
};

Split MakeSplit(FuzzedDataProvider& provider) {
  Split split;
  split.text = provider.ConsumeBytesAsString(
      provider.ConsumeIntegralInRange<size_t>(0, provider.remaining_bytes()));
  size_t left = split.text.size();
  while (left > 0 || (provider.remaining_bytes() > 0 &&
                      split.packet_sizes.size() < kMostCuts && provider.ConsumeBool())) {
    size_t size = provider.remaining_bytes() > 0 && split.packet_sizes.size() < kMostCuts
                      ? provider.ConsumeIntegralInRange<size_t>(0, kLargestPacket)
                      : kLargestPacket;
    if (size > left) size = left;
    split.packet_sizes.push_back(size);
    left -= size;
  }
  return split;
}

std::vector<Line> Expected(const Split& split) {
  std::vector<Line> lines;
  std::string line;
  size_t at = 0;
  for (size_t size : split.packet_sizes) {
    if (size == 0) {
      lines.push_back({line, ReadEnd::kEndOfInput});
      line.clear();
    }
    for (char byte : std::string_view(split.text).substr(at, size)) {
      if (byte == '\n') {
        lines.push_back({line, ReadEnd::kNewline});
        line.clear();
      } else {
        line += byte;
      }
    }
    at += size;
  }
  lines.push_back({line, ReadEnd::kEndOfInput});
  lines.push_back({"", ReadEnd::kEndOfInput});
  return lines;
}

// Sends packets from `first` on. With MSG_DONTWAIT in `flags` it stops at
// the first that does not fit and gives back its index; the end of the input
// is then still to come.
size_t SendPackets(int fd, const Split& split, size_t first, int flags) {
  size_t at = 0;
  for (size_t i = 0; i < first; ++i) at += split.packet_sizes[i];
  for (size_t i = first; i < split.packet_sizes.size(); ++i) {
    size_t size = split.packet_sizes[i];
    ssize_t sent = send(fd, split.text.data() + at, size, MSG_NOSIGNAL | flags);
    if (sent < 0 && errno == EAGAIN) return i;
    Require(sent == static_cast<ssize_t>(size), "a packet is sent whole");
    at += size;
  }
  shutdown(fd, SHUT_WR);
  return split.packet_sizes.size();
}

// Queues what the socket takes at once; only a split too big for it needs a
// writer thread, which keeps most runs free of thread start-up costs.
std::optional<std::thread> StartSending(int fd, const Split& split) {
  size_t sent = SendPackets(fd, split, 0, MSG_DONTWAIT);
  if (sent == split.packet_sizes.size()) return std::nullopt;
  return std::thread([fd, &split, sent] { SendPackets(fd, split, sent, 0); });
}

int FuzzLineReader(const uint8_t* data, size_t size) {
  FuzzedDataProvider provider(data, size);
  Split split = MakeSplit(provider);
  std::vector<Line> want = Expected(split);

  int sockets[2];
  Require(socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, sockets) == 0,
          "socketpair");
  std::optional<std::thread> writer = StartSending(sockets[1], split);
  LineReader reader(sockets[0]);
  std::vector<Line> got;
  while (got.size() < want.size()) {
    Line line{"", ReadEnd::kNewline};
    line.end = reader.ReadLine(line.text);
    got.push_back(std::move(line));
    if (got.back() != want[got.size() - 1]) break;
  }
  // Checked before the join: a reader that stopped early leaves the writer
  // waiting on a full socket.
  Require(got == want, "the lines are those of a plain split");
  if (writer) writer->join();
  close(sockets[0]);
  close(sockets[1]);
  return 0;
}

}  // namespace
}  // namespace gitmsg::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return gitmsg::fuzz::FuzzLineReader(data, size);
}
