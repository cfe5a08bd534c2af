#include "terminal/line_reader.h"

#include <string.h>

#include <new>

#include "platform/input.h"
#include "platform/memory.h"

namespace gitmsg {
namespace {

// A file with more than this left gets no reservation: its line may be far
// shorter, and the system may refuse that much room.
constexpr uint64_t kMaxReservation = uint64_t{1} << 30;

// Moves a long line to room for twice what it will hold. The room is made
// before the line is copied into it, so that the copy lands on huge pages
// too, where the string's own growth would fill its new room page by page.
void GrowLongLine(std::string& line, size_t more) {
  std::string larger;
  ReserveLarge(larger, 2 * (line.size() + more));
  larger.append(line);
  line.swap(larger);
}

}  // namespace

LineReader::LineReader(int fd) : fd_(fd), is_terminal_(gitmsg::IsTerminal(fd)) {}

// A line is the one thing read whose size the input decides, so this is
// where running out of memory for an answer becomes a value.
ReadEnd LineReader::ReadLine(std::string& line) {
  try {
    return ReadLineOrThrow(line);
  } catch (const std::bad_alloc&) {
    std::string().swap(line);
    return ReadEnd::kNoMemory;
  }
}

ReadEnd LineReader::ReadLineOrThrow(std::string& line) {
  line.clear();
  bool long_line = false;
  for (;;) {
    const char* first = buffer_.data() + start_;
    const void* newline = memchr(first, '\n', end_ - start_);
    size_t length =
        newline != nullptr
            ? static_cast<size_t>(static_cast<const char*>(newline) - first)
            : end_ - start_;
    if (long_line && line.capacity() - line.size() < length) {
      GrowLongLine(line, length);
    }
    line.append(first, length);
    if (newline != nullptr) {
      start_ += length + 1;
      return ReadEnd::kNewline;
    }
    start_ = end_ = 0;
    if (!long_line && line.size() >= kBufferSize) {
      long_line = true;
      PrepareForLongLine(line);
    }
    ReadEnd why_not = ReadEnd::kEndOfInput;
    if (!Fill(why_not)) return why_not;
  }
}

bool LineReader::Fill(ReadEnd& why_not) {
  static_assert(kBufferSize >= kMinimumReadSize);
  long got = ReadInput(fd_, buffer_.data(), buffer_.size());
  if (got > 0) {
    end_ = static_cast<size_t>(got);
    return true;
  }
  why_not = got == 0 ? ReadEnd::kEndOfInput : ReadEnd::kError;
  return false;
}

// A pasted text or a file can make an answer of many megabytes. It is read
// in larger pieces, and from a regular file the room for all that is left
// is reserved at once, so that the answer is copied once; from a pipe it
// grows by doubling, through GrowLongLine. The buffer is empty here, so
// enlarging it loses nothing.
void LineReader::PrepareForLongLine(std::string& line) {
  buffer_.resize(kLongLineBufferSize);
  std::optional<uint64_t> left = BytesLeftInFile(fd_);
  if (!left || *left > kMaxReservation) return;
  ReserveLarge(line, line.size() + static_cast<size_t>(*left));
}

LineReader& StdinReader() {
  static LineReader reader(kStandardInput);
  return reader;
}

}  // namespace gitmsg
