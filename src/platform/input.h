#pragma once
// Reading an input descriptor, what kind of input it is, and reading a whole
// file by its name. On Windows the
// descriptor is the C runtime's, read with ReadFile as bytes, or with
// ReadConsoleW on a console, whose UTF-16 comes back as UTF-8; a console is
// what GetConsoleMode accepts.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "platform/error.h"

namespace gitmsg {

inline constexpr int kStandardInput = 0;
inline constexpr size_t kMinimumReadSize = 6;

// Reads up to `size` bytes into `buffer`, going on after an interrupted
// read. Gives back how many were read, 0 at the end of the input, or -1 when
// the read failed. A console's text comes in whole characters, so there
// `size` must be at least kMinimumReadSize.
long ReadInput(int fd, char* buffer, size_t size);

// Whether `fd` is a terminal, where an end of input is a key the user
// pressed rather than the end for good.
bool IsTerminal(int fd);

// How many bytes a regular file has left after the current offset; nothing
// for any other kind of input, or when that cannot be told.
std::optional<uint64_t> BytesLeftInFile(int fd);

// The bytes of the file at `path`, or an error worded "open <path>:
// <reason>" or "read <path>: <reason>" (NoMemory's when the file outgrows
// memory).
std::variant<std::string, Error> ReadWholeFile(const std::string& path);

}  // namespace gitmsg
