#pragma once
// The command line: boolean options after one or two dashes, an optional
// "=value" spelling a boolean, "--" or the first non-option ending the
// options, and -h/-help asking for the usage text. The program has no
// positional arguments; whatever follows the options is ignored.

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace gitmsg {

struct Options {
  bool amend = false;   // -amend: replace the previous commit
  bool sign = false;    // -S: sign the commit
  bool author = false;  // -author: print the about block instead
};

struct HelpRequest {};

// The one line that explains a bad command line, without its "\n".
struct UsageError {
  std::string line;
};

using ParseOutcome = std::variant<Options, HelpRequest, UsageError>;

// Parses the arguments that follow the program's name. Options take effect
// only when the whole line is free of errors.
ParseOutcome ParseOptions(const std::vector<std::string_view>& arguments);

// "Usage of <program>:" and one entry per option, in byte order of names.
std::string Usage(std::string_view program);

}  // namespace gitmsg
