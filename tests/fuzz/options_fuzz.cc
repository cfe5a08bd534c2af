// The option parser over any argument list. The input is split at NUL bytes
// into arguments, as a command line would arrive.
//
// Properties:
// - the outcome is options, a help request or one error line that starts with
//   one of the three known forms and names something the arguments hold;
// - the line has a line break only when an argument brought one in;
// - left to right: once a prefix of the line is a help request or an error,
//   nothing appended changes that, and nothing after "--" ever matters;
// - one dash and two dashes mean the same;
// - the words left are the arguments' tail, as written: what follows the
//   options and a "--", from the first word that is not an option.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/options.h"
#include "fuzz_check.h"

namespace gitmsg::fuzz {
namespace {

constexpr std::string_view kUndefined = "flag provided but not defined: -";
constexpr std::string_view kBadSyntax = "bad flag syntax: ";
constexpr std::string_view kBadValue = "invalid boolean value \"";

using Arguments = std::vector<std::string>;

ParseOutcome Parse(const Arguments& arguments) {
  std::vector<std::string_view> views(arguments.begin(), arguments.end());
  return ParseOptions(views);
}

// A comparable spelling of an outcome.
std::string Describe(const ParseOutcome& outcome) {
  if (const auto* options = std::get_if<Options>(&outcome)) {
    std::string flags = "options ";
    flags += options->amend ? 'a' : '-';
    flags += options->sign ? 's' : '-';
    flags += options->author ? 'o' : '-';
    flags += options->hook ? 'h' : '-';
    return flags;
  }
  if (std::holds_alternative<HelpRequest>(outcome)) return "help";
  return "error " + std::get<UsageError>(outcome).line;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         text.substr(text.size() - suffix.size()) == suffix;
}

// The name part of an argument: without its dashes, "=" and value.
std::string_view NameOf(std::string_view argument) {
  argument.remove_prefix(StartsWith(argument, "--") ? 2 : 1);
  return argument.substr(0, argument.find('='));
}

bool NamesAnArgument(std::string_view line, const Arguments& arguments) {
  for (const std::string& argument : arguments) {
    if (argument.empty() || argument[0] != '-') continue;
    if (StartsWith(line, kBadSyntax) && line.substr(kBadSyntax.size()) == argument) {
      return true;
    }
    if (StartsWith(line, kUndefined) &&
        line.substr(kUndefined.size()) == NameOf(argument)) {
      return true;
    }
    if (StartsWith(line, kBadValue) &&
        EndsWith(line, "\" for -" + std::string(NameOf(argument)) + ": parse error")) {
      return true;
    }
  }
  return false;
}

void CheckErrorLine(const std::string& line, const Arguments& arguments) {
  Require(StartsWith(line, kUndefined) || StartsWith(line, kBadSyntax) ||
              StartsWith(line, kBadValue),
          "an error line has one of the known forms");
  Require(NamesAnArgument(line, arguments),
          "an error line names an argument as it was written");
  bool brought_break = false;
  for (const std::string& argument : arguments) {
    if (argument.find('\n') != std::string::npos) brought_break = true;
  }
  Require(brought_break || line.find('\n') == std::string::npos,
          "an error is one line");
  if (StartsWith(line, kBadValue)) {
    Require(line.find('\n') == std::string::npos, "a quoted value has no line break");
  }
}

void CheckLeftToRight(const Arguments& arguments, const std::string& whole) {
  for (size_t cut = 0; cut <= arguments.size(); ++cut) {
    Arguments head(arguments.begin(), arguments.begin() + static_cast<std::ptrdiff_t>(cut));
    std::string head_outcome = Describe(Parse(head));
    if (head_outcome.rfind("options", 0) != 0) {
      Require(head_outcome == whole, "a help request or an error is final");
    }
    Arguments stopped = head;
    stopped.emplace_back("--");
    stopped.insert(stopped.end(), arguments.begin() + static_cast<std::ptrdiff_t>(cut),
                   arguments.end());
    Require(Describe(Parse(stopped)) == head_outcome,
            "nothing after \"--\" matters");
  }
}

void CheckDoubleDashes(const Arguments& arguments, const std::string& whole) {
  Arguments doubled;
  for (const std::string& argument : arguments) {
    bool single = argument.size() >= 2 && argument[0] == '-' && argument[1] != '-';
    doubled.push_back(single ? "-" + argument : argument);
  }
  std::string outcome = Describe(Parse(doubled));
  if (StartsWith(whole, std::string("error ") + std::string(kBadSyntax))) {
    Require(StartsWith(outcome, std::string("error ") + std::string(kBadSyntax)),
            "bad syntax stays bad with two dashes");
  } else {
    Require(outcome == whole, "two dashes mean what one dash means");
  }
}

bool IsOptionLike(std::string_view argument) {
  return argument.size() >= 2 && argument[0] == '-';
}

void CheckRest(const Arguments& arguments, const Options& options) {
  Require(options.rest.size() <= arguments.size(), "the words left are no more than given");
  size_t first = arguments.size() - options.rest.size();
  for (size_t i = 0; i < options.rest.size(); ++i) {
    Require(options.rest[i] == arguments[first + i], "the words left are the arguments' tail");
  }
  for (size_t i = 0; i < first; ++i) {
    Require(IsOptionLike(arguments[i]), "only options come before the words left");
  }
  bool after_stop = first > 0 && arguments[first - 1] == "--";
  if (first < arguments.size() && !after_stop) {
    Require(!IsOptionLike(arguments[first]), "the words left start at a non-option");
  }
}

}  // namespace

int FuzzOptions(std::string_view input) {
  Arguments arguments;
  for (size_t start = 0; start <= input.size();) {
    size_t end = std::min(input.find('\0', start), input.size());
    arguments.emplace_back(input.substr(start, end - start));
    start = end + 1;
  }
  if (arguments.size() > 64) return 0;  // keeps the quadratic checks quick

  ParseOutcome outcome = Parse(arguments);
  if (const auto* error = std::get_if<UsageError>(&outcome)) {
    CheckErrorLine(error->line, arguments);
  }
  if (const auto* options = std::get_if<Options>(&outcome)) CheckRest(arguments, *options);
  std::string whole = Describe(outcome);
  CheckLeftToRight(arguments, whole);
  CheckDoubleDashes(arguments, whole);

  std::string usage = Usage(arguments[0]);
  Require(StartsWith(usage, "Usage of " + arguments[0] + ":\n"),
          "the usage text names the program");
  return 0;
}

}  // namespace gitmsg::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return gitmsg::fuzz::FuzzOptions(
      std::string_view(reinterpret_cast<const char*>(data), size));
}
