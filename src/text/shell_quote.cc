/*
 * Leaves a word bare when every byte is plain, and single-quotes it otherwise; an empty word is
 * quoted too, since bare it would vanish from the command.
 */
#include "text/shell_quote.h"

namespace gitmsg {
namespace {

bool IsPlain(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
    return true;
  }
  switch (c) {
    case '/': case '.': case '_': case '-': case '+':
    case ':': case ',': case '@': case '%':
      return true;
    default:
      return false;
  }
}

}  // namespace

std::string ShellQuote(std::string_view word) {
  bool plain = !word.empty();
  for (char c : word) plain = plain && IsPlain(c);
  if (plain) return std::string(word);

  std::string quoted = "'";
  for (char c : word) {
    if (c == '\'') {
      // Nothing escapes a quote inside single quotes, so close, add \' and reopen: a'b becomes
      // 'a'\''b'.
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  quoted += '\'';
  return quoted;
}

}  // namespace gitmsg
