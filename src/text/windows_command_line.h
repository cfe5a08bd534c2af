#pragma once
// The command line of a Windows program, made from its words.
//
// Windows hands a program one string; the program's C runtime, like
// CommandLineToArgvW, splits it into words again. WindowsCommandLine writes
// the words so that this split gives them back exactly: a path with spaces,
// quotes or trailing backslashes arrives whole. A pure function of its
// words, built on every system so that its table runs everywhere.

#include <string>
#include <vector>

namespace gitmsg {

// The words joined by single spaces, each quoted where it must be.
std::string WindowsCommandLine(const std::vector<std::string>& words);

}  // namespace gitmsg
