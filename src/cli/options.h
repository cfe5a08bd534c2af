#pragma once
// The command line: boolean options after one or two dashes, an optional
// "=value" spelling a boolean, "--" or the first non-option ending the
// options, and -h/-help asking for the usage text. The words that follow the
// options are handed back as they are: under -hook they are git's hook
// arguments, and otherwise nothing reads them.

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace gitmsg {

struct Options {
  bool amend = false;   // -amend: replace the previous commit
  bool sign = false;    // -S: sign the commit
  bool author = false;  // -author: print the about block instead
  bool hook = false;    // -hook: run as git's prepare-commit-msg hook
  // The words after the options ("--" itself left out), viewing the
  // arguments that were parsed.
  std::vector<std::string_view> rest;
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
