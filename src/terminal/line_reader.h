#pragma once
// A buffered reader of lines over one file descriptor.
//
// Every question reads through the same reader, so lines typed or piped ahead
// of time are taken one per question, in order, and nothing already read is
// lost between questions. A line of any length is read whole. The reader
// does not remember an end of input: after one, the next read asks the
// descriptor again, which on a terminal waits for the user.

#include <cstddef>
#include <string>
#include <vector>

namespace gitmsg {

enum class ReadEnd {
  kNewline,      // the line ended with "\n"
  kEndOfInput,   // the input ended first; the line holds what came before
  kError,        // a read failed; the line holds what came before
  kNoMemory,     // no room for the line; it is empty, its room given back
};

class LineReader {
 public:
  explicit LineReader(int fd);
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // Replaces `line` with the next line, without its "\n".
  ReadEnd ReadLine(std::string& line);

  // Whether the descriptor is a terminal, where an end of input is a key the
  // user pressed rather than the end for good.
  bool IsTerminal() const { return is_terminal_; }

 private:
  static constexpr size_t kBufferSize = 4096;
  // The buffer's size once a line has outgrown the first one.
  static constexpr size_t kLongLineBufferSize = 65536;

  // ReadLine's work; throws std::bad_alloc where the line outgrows memory.
  ReadEnd ReadLineOrThrow(std::string& line);
  // Reads more into the buffer; false at the end of input or on an error.
  bool Fill(ReadEnd& why_not);
  // Readies the reader and `line` for a line longer than the buffer.
  void PrepareForLongLine(std::string& line);

  int fd_;
  bool is_terminal_;
  std::vector<char> buffer_ = std::vector<char>(kBufferSize);
  size_t start_ = 0;
  size_t end_ = 0;
};

// The one reader of standard input, made on first use.
LineReader& StdinReader();

}  // namespace gitmsg
