#pragma once
// What the fuzz targets share: a property check that stops the run with a
// readable line (libFuzzer then keeps the input as a crash artifact), and the
// set of characters the tool treats as white space, written out here from
// the Unicode White_Space list rather than taken from the code under test.

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>

namespace gitmsg::fuzz {

inline void Require(bool holds, std::string_view what) {
  if (holds) return;
  std::string line = "property failed: ";
  line += what;
  line += '\n';
  // Best effort: the abort below is what the fuzzer reports.
  (void)!write(STDERR_FILENO, line.data(), line.size());
  std::abort();
}

inline bool IsUnicodeWhiteSpace(char32_t c) {
  switch (c) {
    case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20:
    case 0x85: case 0xA0: case 0x1680:
    case 0x2000: case 0x2001: case 0x2002: case 0x2003: case 0x2004:
    case 0x2005: case 0x2006: case 0x2007: case 0x2008: case 0x2009:
    case 0x200A: case 0x2028: case 0x2029: case 0x202F: case 0x205F:
    case 0x3000:
      return true;
    default:
      return false;
  }
}

}  // namespace gitmsg::fuzz
