#pragma once
// The six questions of a run and the commit-type catalogue.
//
// Each question prints its text on standard output, reads one line, trims it
// and prints one "\n". The line comes from the reader of standard input, or,
// on a terminal that edits, from the line editor, which shows the question
// as its prompt; there Tab completes a type's name at the type question,
// Up and Down walk the answers recalled for each question, and at the scope
// question then the scopes already used, which Tab completes. A
// required question asks again after an unusable answer; an optional one
// takes an empty answer as absent.
// A question gives back an error when the input cannot give answers any
// more: a read failed or the answer was too long for memory (at any
// question), or a non-terminal input ended at a required question with
// nothing on its last line. Text before the end of input is an answer like
// any other.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/error.h"
#include "terminal/line_editor.h"
#include "terminal/line_reader.h"

namespace gitmsg {

struct CommitType {
  std::string_view name;         // the word written into the message
  std::string_view description;  // shown only in the list
};

// Its size follows from its rows: a new type is one row here.
inline constexpr auto kCommitTypes = std::to_array<CommitType>({
    {"feat", "新的功能"},
    {"fix", "修补错误"},
    {"docs", "文档修改"},
    {"style", "格式变化"},
    {"refactor", "重构代码"},
    {"perf", "性能提高"},
    {"test", "测试用例"},
    {"chore", "构建变动"},
});

inline constexpr std::string_view kTypeQuestion = "选择或输入一个提交类型(必填): ";
inline constexpr std::string_view kScopeQuestion = "说明本次提交的影响范围(必填): ";
inline constexpr std::string_view kSubjectQuestion = "对本次提交进行简短描述(必填): ";
inline constexpr std::string_view kBodyQuestion = "对本次提交进行完整描述(选填): ";
inline constexpr std::string_view kBreakingChangeQuestion =
    "如果当前代码版本与上一版本不兼容, 对变动、变动的理由及迁移的方法进行描述(选填): ";
inline constexpr std::string_view kClosesQuestion =
    "如果本次提交针对某个issue, 列出关闭的issues(选填): ";

// The catalogue entry an answer names: its number (an optional sign, then
// ASCII digits, leading zeros allowed) or its exact name. nullptr if none.
const CommitType* SelectType(std::string_view answer);

template <typename T>
using Answer = std::variant<T, Error>;

// Answers given before, for each question, nearest first: offered on Up
// before anything else the question offers.
struct RecalledAnswers {
  std::vector<std::string> type;
  std::vector<std::string> scope;
  std::vector<std::string> subject;
  std::vector<std::string> body;
  std::vector<std::string> breaking_change;
  std::vector<std::string> closes;
};

// Where the answers come from.
struct Input {
  // Lines from `reader` alone, as from a pipe or a file. Not explicit: a
  // reader on its own is a whole Input.
  // cppcheck-suppress noExplicitConstructor
  Input(LineReader& line_reader) : reader(&line_reader) {}  // NOLINT(google-explicit-constructor)

  LineReader* reader;
  // When set, answers are edited and read here; `reader` is not read.
  LineEditor* editor = nullptr;
  // The scopes to offer, newest first. Called at most once per scope
  // question, and only when a key asks for them.
  std::function<std::vector<std::string>()> scopes;
  // The answers to recall on Up. Called only when Up or Down is first
  // pressed at a question; the caller keeps what it gave for the next.
  std::function<const RecalledAnswers&()> recalled;
};

Answer<const CommitType*> InputType(const Input& input);
Answer<std::string> InputScope(const Input& input);
Answer<std::string> InputSubject(const Input& input);
Answer<std::optional<std::string>> InputBody(const Input& input);
Answer<std::optional<std::string>> InputBreakingChange(const Input& input);
Answer<std::optional<std::string>> InputCloses(const Input& input);

// Ends the question's line on standard output.
void NewLine();

}  // namespace gitmsg
