/*
 * Turns the argument words into an Options value, a help request or an error line. ParseOptions
 * walks the words in order and hands each to ParseOne, which sets a recognised option in the
 * shared Options through the member pointer of its kOptions row, or reports why the walk ends.
 * Usage reads the same table, so a new row is both parsed and listed.
 */
#include "cli/options.h"

#include <algorithm>
#include <array>
#include <optional>

#include "text/unicode.h"

namespace gitmsg {
namespace {

struct OptionSpec {
  std::string_view name;
  std::string_view usage;
  bool Options::*field;
};

// In byte order of their names, the order the usage text lists them.
constexpr std::array<OptionSpec, 4> kOptions{{
    {"S", "对commit进行签名", &Options::sign},
    {"amend", "覆盖上次提交信息", &Options::amend},
    {"author", "关于本软件开发者", &Options::author},
    {"hook", "作为git的prepare-commit-msg钩子运行", &Options::hook},
}};

static_assert(std::is_sorted(kOptions.begin(), kOptions.end(),
                             [](const OptionSpec& a, const OptionSpec& b) {
                               return a.name < b.name;
                             }));

const OptionSpec* FindOption(std::string_view name) {
  for (const OptionSpec& option : kOptions) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

// Only these exact spellings count: "yes", "tRUE" and the empty value of "-S=" all give nothing,
// which ParseOne reports as a parse error.
std::optional<bool> ParseBool(std::string_view value) {
  for (std::string_view word : {"1", "t", "T", "TRUE", "true", "True"}) {
    if (value == word) return true;
  }
  for (std::string_view word : {"0", "f", "F", "FALSE", "false", "False"}) {
    if (value == word) return false;
  }
  return std::nullopt;
}

// What one argument does to the parse.
struct Stop {    // options end here
  bool is_rest;  // this argument is the first of the rest ("--" is not)
};

using Step = std::variant<std::monostate, Stop, HelpRequest, UsageError>;

Step ParseOne(std::string_view argument, Options& options) {
  // A lone "-" or an empty word is too short to be an option, so it ends the options and stays in
  // the rest.
  if (argument.size() < 2 || argument[0] != '-') return Stop{true};
  size_t dashes = argument[1] == '-' ? 2 : 1;
  std::string_view name = argument.substr(dashes);
  if (dashes == 2 && name.empty()) return Stop{false};
  // Catches "---x", "-=x" and "--=x", where no usable name follows the dashes.
  if (name.empty() || name[0] == '-' || name[0] == '=') {
    return UsageError{"bad flag syntax: " + std::string(argument)};
  }
  std::optional<std::string_view> value;
  // Splits at the first "=" only: "-S=a=b" gives the name "S" and the value "a=b".
  if (size_t equals = name.find('='); equals != std::string_view::npos) {
    value = name.substr(equals + 1);
    name = name.substr(0, equals);
  }
  const OptionSpec* option = FindOption(name);
  if (option == nullptr) {
    // Asked only after the table lookup fails, so a row named "h" or "help" would win. A value is
    // ignored: "-h=0" still asks for help.
    if (name == "h" || name == "help") return HelpRequest{};
    return UsageError{"flag provided but not defined: -" + std::string(name)};
  }
  bool setting = true;
  if (value) {
    std::optional<bool> parsed = ParseBool(*value);
    if (!parsed) {
      return UsageError{"invalid boolean value " + Quote(*value) + " for -" +
                        std::string(name) + ": parse error"};
    }
    setting = *parsed;
  }
  // Later words overwrite earlier ones, so "-S -S=false" leaves signing off.
  options.*(option->field) = setting;
  return std::monostate{};
}

}  // namespace

ParseOutcome ParseOptions(const std::vector<std::string_view>& arguments) {
  Options options;
  for (auto argument = arguments.begin(); argument != arguments.end(); ++argument) {
    Step step = ParseOne(*argument, options);
    if (auto* stop = std::get_if<Stop>(&step)) {
      // "-S a -amend" leaves amend unset and gives the rest "a", "-amend"; "-S -- a" gives just
      // "a".
      options.rest.assign(stop->is_rest ? argument : argument + 1, arguments.end());
      break;
    }
    if (auto* help = std::get_if<HelpRequest>(&step)) return *help;
    if (auto* error = std::get_if<UsageError>(&step)) return std::move(*error);
  }
  return options;
}

std::string Usage(std::string_view program) {
  std::string usage = "Usage of ";
  usage += program;
  usage += ":\n";
  for (const OptionSpec& option : kOptions) {
    usage += "  -";
    usage += option.name;
    // A one-letter name leaves room for the text on its own line.
    usage += option.name.size() <= 1 ? "\t" : "\n    \t";
    usage += option.usage;
    usage += '\n';
  }
  return usage;
}

}  // namespace gitmsg
