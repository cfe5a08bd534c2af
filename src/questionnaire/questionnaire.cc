#include "questionnaire/questionnaire.h"

#include "platform/output.h"
#include "text/unicode.h"

namespace gitmsg {
namespace {

// One answer as read and trimmed, with how its read ended.
struct Reply {
  std::string text;
  ReadEnd end;
};

// `offer` is what the line editor offers besides editing; none if null.
Reply Ask(const Input& input, std::string_view question,
          const LineOffer* offer = nullptr) {
  Reply reply{{}, ReadEnd::kNewline};
  if (input.editor != nullptr) {
    reply.end =
        input.editor->ReadLine(question, offer != nullptr ? *offer : LineOffer{}, reply.text);
  } else {
    Out(question);
    reply.end = input.reader->ReadLine(reply.text);
  }
  TrimInPlace(reply.text);
  NewLine();
  return reply;
}

Error InputEnded() {
  return Error{"input ended before a required answer was given"};
}

// A failed read ends the run at any question, whatever came before it: the
// input can no longer be trusted to give the answers in order. So does an
// answer too long for memory. An input that has ended for good ends it only
// where an answer is required and none came; on a terminal the end is a key
// press, and the next read waits again.
std::optional<Error> EndOfRun(const Input& input, const Reply& reply,
                              bool required) {
  if (reply.end == ReadEnd::kNoMemory) return NoMemory("read standard input");
  if (reply.end == ReadEnd::kError) return InputEnded();
  if (required && reply.text.empty() && reply.end == ReadEnd::kEndOfInput &&
      input.editor == nullptr && !input.reader->IsTerminal()) {
    return InputEnded();
  }
  return std::nullopt;
}

Answer<std::string> AskRequired(const Input& input, std::string_view question,
                                const LineOffer* offer = nullptr) {
  for (;;) {
    Reply reply = Ask(input, question, offer);
    if (auto error = EndOfRun(input, reply, true)) return std::move(*error);
    if (!reply.text.empty()) return std::move(reply.text);
  }
}

Answer<std::optional<std::string>> AskOptional(const Input& input,
                                               std::string_view question,
                                               const LineOffer* offer) {
  Reply reply = Ask(input, question, offer);
  if (auto error = EndOfRun(input, reply, false)) return std::move(*error);
  if (reply.text.empty()) return std::nullopt;
  return std::optional<std::string>(std::move(reply.text));
}

void PrintCatalogue() {
  std::string list;
  for (size_t i = 0; i < kCommitTypes.size(); ++i) {
    list += '[';
    list += std::to_string(i + 1);
    list += "] ";
    list += kCommitTypes[i].name;
    list += ":\t";
    list += kCommitTypes[i].description;
    list += "\n";
  }
  Out(list);
}

// The number an answer spells, saturated far above the catalogue's size.
std::optional<long> ParseNumber(std::string_view answer) {
  bool negative = false;
  if (!answer.empty() && (answer[0] == '+' || answer[0] == '-')) {
    negative = answer[0] == '-';
    answer.remove_prefix(1);
  }
  if (answer.empty()) return std::nullopt;
  long value = 0;
  for (char digit : answer) {
    if (digit < '0' || digit > '9') return std::nullopt;
    if (value < 1000) value = value * 10 + (digit - '0');
  }
  return negative ? -value : value;
}

// What a question offers on Up: the answers recalled for it, chosen by
// `field` once they are asked for.
LineOffer RecallOffer(const Input& input, std::vector<std::string> RecalledAnswers::*field) {
  LineOffer offer;
  if (input.editor != nullptr && input.recalled) {
    offer.recalled = [&input, field]() -> const std::vector<std::string>& {
      return input.recalled().*field;
    };
  }
  return offer;
}

}  // namespace

const CommitType* SelectType(std::string_view answer) {
  std::optional<long> number = ParseNumber(answer);
  if (number && *number >= 1 &&
      *number <= static_cast<long>(kCommitTypes.size())) {
    return &kCommitTypes[static_cast<size_t>(*number - 1)];
  }
  for (const CommitType& type : kCommitTypes) {
    if (type.name == answer) return &type;
  }
  return nullptr;
}

Answer<const CommitType*> InputType(const Input& input) {
  // Tab completes the catalogue's names, listed only if it is pressed.
  std::vector<std::string> names;
  LineOffer offer = RecallOffer(input, &RecalledAnswers::type);
  if (input.editor != nullptr) {
    offer.words = [&names]() -> const std::vector<std::string>& {
      if (names.empty()) {
        for (const CommitType& type : kCommitTypes) names.emplace_back(type.name);
      }
      return names;
    };
  }
  for (;;) {
    PrintCatalogue();
    Reply reply = Ask(input, kTypeQuestion, &offer);
    if (auto error = EndOfRun(input, reply, true)) return std::move(*error);
    if (const CommitType* type = SelectType(reply.text)) return type;
  }
}

Answer<std::string> InputScope(const Input& input) {
  // Up and Down walk the scopes already used, and Tab completes them; they
  // are asked for once, when one of those keys is first pressed.
  std::optional<std::vector<std::string>> scopes;
  LineOffer offer = RecallOffer(input, &RecalledAnswers::scope);
  if (input.editor != nullptr) {
    offer.walk = true;
    offer.words = [&]() -> const std::vector<std::string>& {
      if (!scopes) scopes = input.scopes ? input.scopes() : std::vector<std::string>{};
      return *scopes;
    };
  }
  return AskRequired(input, kScopeQuestion, &offer);
}

Answer<std::string> InputSubject(const Input& input) {
  LineOffer offer = RecallOffer(input, &RecalledAnswers::subject);
  return AskRequired(input, kSubjectQuestion, &offer);
}

Answer<std::optional<std::string>> InputBody(const Input& input) {
  LineOffer offer = RecallOffer(input, &RecalledAnswers::body);
  return AskOptional(input, kBodyQuestion, &offer);
}

Answer<std::optional<std::string>> InputBreakingChange(const Input& input) {
  LineOffer offer = RecallOffer(input, &RecalledAnswers::breaking_change);
  return AskOptional(input, kBreakingChangeQuestion, &offer);
}

Answer<std::optional<std::string>> InputCloses(const Input& input) {
  LineOffer offer = RecallOffer(input, &RecalledAnswers::closes);
  return AskOptional(input, kClosesQuestion, &offer);
}

void NewLine() { Out("\n"); }

}  // namespace gitmsg
