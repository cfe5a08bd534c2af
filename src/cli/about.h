#pragma once
// The about block that -author prints: the maker's web address, QQ number
// and e-mail address between two rules, then a notice line. The values are
// build settings (GIT_MSG_ABOUT_* in CMake); only the layout is fixed.

#include <string>

namespace gitmsg {

// The six lines, each ending in "\n".
std::string AboutText();

// Prints AboutText() on standard output.
void Author();

}  // namespace gitmsg
