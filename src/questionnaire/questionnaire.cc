#include "questionnaire/questionnaire.h"

#include "platform/output.h"
#include "platform/unicode.h"

namespace gitmsg {
namespace {

// One answer as read and trimmed, with how its read ended.
struct Reply {
  std::string text;
  ReadEnd end;
};

Reply Ask(LineReader& reader, std::string_view question) {
  Out(question);
  Reply reply{{}, ReadEnd::kNewline};
  reply.end = reader.ReadLine(reply.text);
  TrimInPlace(reply.text);
  NewLine();
  return reply;
}

Error InputEnded() {
  return Error{ErrorKind::kInputEnded,
               "input ended before a required answer was given"};
}

// A failed read ends the run at any question, whatever came before it: the
// input can no longer be trusted to give the answers in order. So does an
// answer too long for memory. An input that has ended for good ends it only
// where an answer is required and none came; on a terminal the end is a key
// press, and the next read waits again.
std::optional<Error> EndOfRun(const LineReader& reader, const Reply& reply,
                              bool required) {
  if (reply.end == ReadEnd::kNoMemory) return NoMemory("read standard input");
  if (reply.end == ReadEnd::kError) return InputEnded();
  if (required && reply.text.empty() && reply.end == ReadEnd::kEndOfInput &&
      !reader.IsTerminal()) {
    return InputEnded();
  }
  return std::nullopt;
}

Answer<std::string> AskRequired(LineReader& reader, std::string_view question) {
  for (;;) {
    Reply reply = Ask(reader, question);
    if (auto error = EndOfRun(reader, reply, true)) return std::move(*error);
    if (!reply.text.empty()) return std::move(reply.text);
  }
}

Answer<std::optional<std::string>> AskOptional(LineReader& reader,
                                               std::string_view question) {
  Reply reply = Ask(reader, question);
  if (auto error = EndOfRun(reader, reply, false)) return std::move(*error);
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

Answer<const CommitType*> InputType(LineReader& reader) {
  for (;;) {
    PrintCatalogue();
    Reply reply = Ask(reader, kTypeQuestion);
    if (auto error = EndOfRun(reader, reply, true)) return std::move(*error);
    if (const CommitType* type = SelectType(reply.text)) return type;
  }
}

Answer<std::string> InputScope(LineReader& reader) {
  return AskRequired(reader, kScopeQuestion);
}

Answer<std::string> InputSubject(LineReader& reader) {
  return AskRequired(reader, kSubjectQuestion);
}

Answer<std::optional<std::string>> InputBody(LineReader& reader) {
  return AskOptional(reader, kBodyQuestion);
}

Answer<std::optional<std::string>> InputBreakingChange(LineReader& reader) {
  return AskOptional(reader, kBreakingChangeQuestion);
}

Answer<std::optional<std::string>> InputCloses(LineReader& reader) {
  return AskOptional(reader, kClosesQuestion);
}

void NewLine() { Out("\n"); }

}  // namespace gitmsg
