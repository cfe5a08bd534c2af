#include "terminal/line_reader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "test_support.h"

namespace gitmsg {
namespace {

using test_support::InputPipe;
using test_support::Pty;
using test_support::WriteString;

const char* Name(ReadEnd end) {
  switch (end) {
    case ReadEnd::kNewline:
      return "newline";
    case ReadEnd::kEndOfInput:
      return "end of input";
    case ReadEnd::kError:
      return "error";
    case ReadEnd::kNoMemory:
      return "no memory";
  }
  return "?";
}

// One read as "text <how it ended>".
std::string ReadOne(LineReader& reader) {
  std::string line = "left over from before";
  ReadEnd end = reader.ReadLine(line);
  return line + " <" + Name(end) + ">";
}

std::vector<std::string> ReadMany(LineReader& reader, size_t count) {
  std::vector<std::string> reads;
  for (size_t i = 0; i < count; ++i) reads.push_back(ReadOne(reader));
  return reads;
}

TEST(LineReaderTest, ReadsLinesInOrder) {
  struct Case {
    std::string_view input;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {"", {" <end of input>", " <end of input>"}},
      {"\n", {" <newline>", " <end of input>", " <end of input>"}},
      {"one\ntwo\n\nthree",
       {"one <newline>", "two <newline>", " <newline>", "three <end of input>",
        " <end of input>", " <end of input>"}},
      // Carriage returns and surrounding blanks are the caller's to trim.
      {" 1 \r\nb\r\n", {" 1 \r <newline>", "b\r <newline>", " <end of input>"}},
      {std::string_view("x\0y\n", 4),
       {std::string("x\0y <newline>", 13), " <end of input>"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.input)));
    InputPipe pipe(c.input);
    ASSERT_TRUE(pipe.ok());
    LineReader reader(pipe.fd());
    EXPECT_FALSE(reader.IsTerminal());
    EXPECT_EQ(ReadMany(reader, c.want.size()), c.want);
  }
}

// A regular file holding `input`, its offset at the start.
int RegularFile(std::string_view input) {
  FILE* file = tmpfile();
  if (file == nullptr) return -1;
  int fd = dup(fileno(file));
  fclose(file);
  if (fd < 0) return -1;
  if (pwrite(fd, input.data(), input.size(), 0) !=
      static_cast<ssize_t>(input.size())) {
    close(fd);
    return -1;
  }
  return fd;
}

TEST(LineReaderTest, ReadsLinesLongerThanItsBufferWhole) {
  // Lengths around the 4096-byte buffer, around the larger one taken for
  // long lines, and far beyond; every line has its own filling so that a
  // piece of one cannot pass for another.
  const size_t lengths[] = {0,     1,     4095,  4096, 4097,   8191,  8192,
                            65535, 65536, 65537, 3,    200000, 70000, 1};
  std::vector<std::string> lines;
  std::string input;
  for (size_t i = 0; i < std::size(lengths); ++i) {
    std::string line;
    for (size_t j = 0; j < lengths[i]; ++j) {
      line += static_cast<char>('a' + (i * 7 + j) % 26);
    }
    lines.push_back(line);
    input += line;
    input += '\n';
  }
  const std::string last(5000, 'z');
  input += last;

  // Through a pipe, and from a regular file, whose size the reader may use.
  for (bool from_pipe : {true, false}) {
    SCOPED_TRACE(from_pipe ? "pipe" : "regular file");
    InputPipe pipe(from_pipe ? input : "");
    ASSERT_TRUE(pipe.ok());
    int file = from_pipe ? -1 : RegularFile(input);
    ASSERT_TRUE(from_pipe || file >= 0);
    LineReader reader(from_pipe ? pipe.fd() : file);
    for (size_t i = 0; i < lines.size(); ++i) {
      SCOPED_TRACE(i);
      std::string line;
      EXPECT_EQ(reader.ReadLine(line), ReadEnd::kNewline);
      EXPECT_EQ(line.size(), lines[i].size());
      EXPECT_TRUE(line == lines[i]);
    }
    std::string line;
    EXPECT_EQ(reader.ReadLine(line), ReadEnd::kEndOfInput);
    EXPECT_TRUE(line == last);
    EXPECT_EQ(reader.ReadLine(line), ReadEnd::kEndOfInput);
    EXPECT_EQ(line, "");
    if (file >= 0) close(file);
  }
}

TEST(LineReaderTest, AsksTheTerminalAgainAfterEndOfInput) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  // Typed ahead: a line, the end-of-input key, another line, the key again.
  ASSERT_TRUE(WriteString(pty.master(),
                          "a\n\x04"
                          "b\n\x04"));
  // Non-blocking, with a bounded wait for each line, so that a reader that
  // reads more than it should fails instead of waiting for ever.
  ASSERT_EQ(fcntl(pty.slave(), F_SETFL, O_NONBLOCK), 0);
  LineReader reader(pty.slave());
  EXPECT_TRUE(reader.IsTerminal());
  const std::vector<std::string> want = {"a <newline>", " <end of input>",
                                         "b <newline>", " <end of input>"};
  std::vector<std::string> reads;
  for (size_t i = 0; i < want.size(); ++i) {
    pollfd ready{pty.slave(), POLLIN, 0};
    ASSERT_EQ(poll(&ready, 1, 10000), 1) << "read " << i;
    reads.push_back(ReadOne(reader));
  }
  EXPECT_EQ(reads, want);
}

TEST(LineReaderTest, ReportsReadErrors) {
  {
    SCOPED_TRACE("write-only descriptor");
    int fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    LineReader reader(fd);
    EXPECT_EQ(ReadMany(reader, 2),
              (std::vector<std::string>{" <error>", " <error>"}));
    close(fd);
  }
  {
    SCOPED_TRACE("directory");
    int fd = open("/", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    LineReader reader(fd);
    EXPECT_EQ(ReadOne(reader), " <error>");
    close(fd);
  }
  {
    // The master side of a terminal whose other side has gone: what was
    // written before is read, then the reads fail.
    SCOPED_TRACE("terminal hung up after a partial line");
    Pty pty;
    ASSERT_TRUE(pty.ok());
    ASSERT_TRUE(WriteString(pty.slave(), "abc"));
    pty.CloseSlave();
    LineReader reader(pty.master());
    EXPECT_EQ(ReadMany(reader, 2),
              (std::vector<std::string>{"abc <error>", " <error>"}));
  }
}

}  // namespace
}  // namespace gitmsg
