#pragma once
// Whole files read and written in one call, for the unit and the
// end-to-end tests.

#include <sys/types.h>

#include <string>

namespace gitmsg::test_support {

// The file's bytes; "" if it cannot be read.
std::string ReadFile(const std::string& path);
// Writes the whole file, then gives it `mode`.
void WriteFile(const std::string& path, const std::string& content, mode_t mode = 0644);

}  // namespace gitmsg::test_support
