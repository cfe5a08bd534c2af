#include "text/windows_command_line.h"

#include <string_view>

namespace gitmsg {
namespace {

bool NeedsQuotes(std::string_view word) {
  return word.empty() || word.find_first_of(" \t\n\v\"") != std::string_view::npos;
}

// Backslashes mean themselves unless a quote follows them: then each pair
// is one backslash, and an odd one out makes the quote a literal one. So a
// run before a quote (ours or the word's) is doubled.
void AppendQuoted(std::string_view word, std::string& line) {
  line += '"';
  size_t backslashes = 0;
  for (char c : word) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    if (c == '"') {
      line.append(backslashes * 2 + 1, '\\');
    } else {
      line.append(backslashes, '\\');
    }
    backslashes = 0;
    line += c;
  }
  line.append(backslashes * 2, '\\');
  line += '"';
}

}  // namespace

std::string WindowsCommandLine(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& word : words) {
    if (!line.empty()) line += ' ';
    if (NeedsQuotes(word)) {
      AppendQuoted(word, line);
    } else {
      line += word;
    }
  }
  return line;
}

}  // namespace gitmsg
