#include "questionnaire/line_reader.h"

#include <errno.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gitmsg {
namespace {

// A file with more than this left gets no reservation: its line may be far
// shorter, and the system may refuse that much room.
constexpr off_t kMaxReservation = off_t{1} << 30;

}  // namespace

LineReader::LineReader(int fd) : fd_(fd), is_terminal_(isatty(fd) == 1) {}

ReadEnd LineReader::ReadLine(std::string& line) {
  line.clear();
  bool long_line = false;
  for (;;) {
    const char* first = buffer_.data() + start_;
    const void* newline = memchr(first, '\n', end_ - start_);
    if (newline != nullptr) {
      size_t length = static_cast<size_t>(static_cast<const char*>(newline) - first);
      line.append(first, length);
      start_ += length + 1;
      return ReadEnd::kNewline;
    }
    line.append(first, end_ - start_);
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
  for (;;) {
    ssize_t got = read(fd_, buffer_.data(), buffer_.size());
    if (got > 0) {
      end_ = static_cast<size_t>(got);
      return true;
    }
    if (got < 0 && errno == EINTR) continue;
    why_not = got == 0 ? ReadEnd::kEndOfInput : ReadEnd::kError;
    return false;
  }
}

// A pasted text or a file can make an answer of many megabytes. It is read
// in larger pieces, and from a regular file the room for all that is left
// is reserved at once, so that the answer is copied once rather than at
// every doubling of its string. The buffer is empty here, so enlarging it
// loses nothing.
void LineReader::PrepareForLongLine(std::string& line) {
  buffer_.resize(kLongLineBufferSize);
  struct stat status {};
  if (fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode)) return;
  off_t offset = lseek(fd_, 0, SEEK_CUR);
  if (offset < 0 || offset >= status.st_size) return;
  off_t left = status.st_size - offset;
  if (left > kMaxReservation) return;
  line.reserve(line.size() + static_cast<size_t>(left));
}

LineReader& StdinReader() {
  static LineReader reader(STDIN_FILENO);
  return reader;
}

}  // namespace gitmsg
