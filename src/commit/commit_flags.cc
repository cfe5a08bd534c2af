/*
 * Turns each set flag into its own argument, so default flags give an empty list.
 */
#include "commit/commit_flags.h"

namespace gitmsg {

std::vector<std::string> CommitFlagArguments(const CommitFlags& flags) {
  std::vector<std::string> arguments;
  if (flags.amend) arguments.emplace_back("--amend");
  if (flags.sign) arguments.emplace_back("-S");
  return arguments;
}

}  // namespace gitmsg
