#include "questionnaire/line_reader.h"

#include <errno.h>
#include <string.h>
#include <unistd.h>

namespace gitmsg {

LineReader::LineReader(int fd) : fd_(fd), is_terminal_(isatty(fd) == 1) {}

ReadEnd LineReader::ReadLine(std::string& line) {
  line.clear();
  for (;;) {
    const char* first = buffer_ + start_;
    const void* newline = memchr(first, '\n', end_ - start_);
    if (newline != nullptr) {
      size_t length = static_cast<size_t>(static_cast<const char*>(newline) - first);
      line.append(first, length);
      start_ += length + 1;
      return ReadEnd::kNewline;
    }
    line.append(first, end_ - start_);
    start_ = end_ = 0;
    ReadEnd why_not = ReadEnd::kEndOfInput;
    if (!Fill(why_not)) return why_not;
  }
}

bool LineReader::Fill(ReadEnd& why_not) {
  for (;;) {
    ssize_t got = read(fd_, buffer_, kBufferSize);
    if (got > 0) {
      end_ = static_cast<size_t>(got);
      return true;
    }
    if (got < 0 && errno == EINTR) continue;
    why_not = got == 0 ? ReadEnd::kEndOfInput : ReadEnd::kError;
    return false;
  }
}

LineReader& StdinReader() {
  static LineReader reader(STDIN_FILENO);
  return reader;
}

}  // namespace gitmsg
