// A message read back into its answers (commit/message_answers.h).
//
// The input is read twice: as a whole message, which must never crash the
// reader, and as up to six answers split at "\n" (the first byte picks the
// type), laid out by GenerateCommit and read back. Properties:
// - any bytes give answers that are trimmed and not empty;
// - a message git-msg laid out reads as laid out, and its answers lay out
//   the same message again: Up then Enter at each question commits it
//   unchanged;
// - where no block can be read two ways (none starts with the prefix of a
//   later one), the answers are the very ones laid out.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "commit/message.h"
#include "commit/message_answers.h"
#include "fuzz_check.h"
#include "questionnaire/questionnaire.h"
#include "text/unicode.h"

namespace gitmsg::fuzz {
namespace {

bool IsAnswer(const std::optional<std::string>& answer) {
  return !answer || (!answer->empty() && Trim(*answer) == *answer);
}

// The answers the input spells, as the questionnaire would give them.
std::optional<Commit> CommitOf(std::string_view input) {
  if (input.empty()) return std::nullopt;
  Commit commit{&kCommitTypes[static_cast<unsigned char>(input[0]) % kCommitTypes.size()],
                {}, {}, {}, {}, {}};
  input.remove_prefix(1);
  std::vector<std::string> lines;
  while (lines.size() < 5) {
    size_t end = input.find('\n');
    lines.emplace_back(Trim(input.substr(0, end)));
    if (end == std::string_view::npos) break;
    input.remove_prefix(end + 1);
  }
  lines.resize(5);
  if (lines[0].empty() || lines[1].empty()) return std::nullopt;
  commit.scope = lines[0];
  commit.subject = lines[1];
  std::optional<std::string>* optional[] = {&commit.body, &commit.breaking_change,
                                            &commit.closes};
  for (size_t i = 0; i < 3; ++i) {
    if (!lines[i + 2].empty()) *optional[i] = lines[i + 2];
  }
  return commit;
}

std::string WithoutLineEnds(std::string text) {
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

int FuzzMessageAnswers(std::string_view input) {
  MessageAnswers any = AnswersOfMessage(input);
  Require(IsAnswer(any.type) && IsAnswer(any.scope) && IsAnswer(any.subject) &&
              IsAnswer(any.body) && IsAnswer(any.breaking_change) && IsAnswer(any.closes),
          "every answer is trimmed and not empty");

  std::optional<Commit> commit = CommitOf(input);
  if (!commit) return 0;
  std::string message = std::get<std::string>(GenerateCommit(*commit));
  MessageAnswers answers = AnswersOfMessage(message);
  Require(answers.laid_out && answers.type && answers.scope && answers.subject,
          "a message git-msg laid out reads as laid out");
  Commit again{SelectType(*answers.type), *answers.scope, *answers.subject,
               answers.body, answers.breaking_change, answers.closes};
  Require(again.type == commit->type, "the type comes back");
  Require(WithoutLineEnds(std::get<std::string>(GenerateCommit(again))) ==
              WithoutLineEnds(message),
          "the answers lay out the same message again");
  auto starts_later_block = [](const std::optional<std::string>& text) {
    return text && (text->starts_with("BREAKING CHANGE: ") || text->starts_with("Closes fix "));
  };
  bool one_reading = !starts_later_block(commit->body) &&
                     !starts_later_block(commit->breaking_change) &&
                     commit->scope.find("): ") == std::string::npos;
  if (one_reading) {
    Require(again.scope == commit->scope && again.subject == commit->subject &&
                again.body == commit->body && again.breaking_change == commit->breaking_change &&
                again.closes == commit->closes,
            "the answers are those laid out");
  }
  return 0;
}

}  // namespace
}  // namespace gitmsg::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return gitmsg::fuzz::FuzzMessageAnswers(
      std::string_view(reinterpret_cast<const char*>(data), size));
}
