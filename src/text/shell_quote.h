#pragma once
// Quoting a word so that a POSIX shell reads it back unchanged.

#include <string>
#include <string_view>

namespace gitmsg {

// `word` itself when it holds only ASCII letters, digits and / . _ - + : , @ %
// (and is not empty); otherwise `word` in single quotes, each ' inside
// written as '\''.
std::string ShellQuote(std::string_view word);

}  // namespace gitmsg
