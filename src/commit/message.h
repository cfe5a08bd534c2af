#pragma once
// The answers of one run and the message text made from them.

#include <optional>
#include <string>
#include <variant>

#include "platform/error.h"
#include "questionnaire/questionnaire.h"

namespace gitmsg {

struct Commit {
  const CommitType* type;  // an entry of kCommitTypes, never null
  std::string scope;       // never empty
  std::string subject;     // never empty
  std::optional<std::string> body;
  std::optional<std::string> breaking_change;
  std::optional<std::string> closes;
};

// "<type>(<scope>): <subject>\n\n", then "<body>\n\n", then
// "BREAKING CHANGE: <note>\n\n", then "Closes fix <closes>" with no newline,
// each block only when its answer is present. Answers go in byte for byte.
// An error when there is no memory for the whole text.
std::variant<std::string, Error> GenerateCommit(const Commit& commit);

}  // namespace gitmsg
