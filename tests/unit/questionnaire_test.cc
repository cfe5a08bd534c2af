/*
 * Puts the questionnaire's six questions to pipes, pseudo-terminals and a write-only descriptor,
 * and compares the answer, the bytes printed and the input left over. Every question is wrapped as
 * a Question that returns its answer as one line of text, so questions with different answer types
 * can share a table. Ask runs one with standard output captured, and CheckPiped feeds it from a
 * pipe and then reads once more from the same LineReader. That last read shows whether the
 * question took just the lines it should.
 */
#include "questionnaire/questionnaire.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <string_view>

#include "support/catalogue.h"
#include "test_support.h"

namespace gitmsg {
namespace {

using test_support::CaptureStdout;
using test_support::InputPipe;
using test_support::Pty;
using test_support::WriteString;

// The texts as the product's header has them.
const std::string kList = test_support::Catalogue();
constexpr std::string_view kType = kTypeQuestion;
constexpr std::string_view kScope = kScopeQuestion;
constexpr std::string_view kSubject = kSubjectQuestion;
constexpr std::string_view kBody = kBodyQuestion;
constexpr std::string_view kBreaking = kBreakingChangeQuestion;
constexpr std::string_view kCloses = kClosesQuestion;

// The described form of the error: Describe adds "error: " in front, and the message itself lacks
// it.
constexpr std::string_view kEnded =
    "error: input ended before a required answer was given";

// Gives the output expected when a question is asked several times, since its whole text is
// printed again after a rejected answer.
std::string Repeat(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// Answers as one readable line each.
std::string Describe(const Answer<const CommitType*>& answer) {
  if (const auto* error = std::get_if<Error>(&answer)) {
    return "error: " + error->message;
  }
  const CommitType* type = std::get<const CommitType*>(answer);
  // A null entry becomes a word, so a question that wrongly gives one fails the comparison instead
  // of crashing the test.
  return type == nullptr ? "null" : "type " + std::string(type->name);
}
std::string Describe(const Answer<std::string>& answer) {
  if (const auto* error = std::get_if<Error>(&answer)) {
    return "error: " + error->message;
  }
  // The brackets make blanks left at either end visible, and keep an empty text apart from no text
  // at all.
  return "text [" + std::get<std::string>(answer) + "]";
}
std::string Describe(const Answer<std::optional<std::string>>& answer) {
  if (const auto* error = std::get_if<Error>(&answer)) {
    return "error: " + error->message;
  }
  const auto& text = std::get<std::optional<std::string>>(answer);
  // An optional that holds an empty string would read "text []", so the cases that want "absent"
  // also check that blank input gives no value.
  return text ? "text [" + *text + "]" : "absent";
}

// What the reader gives next: shows how many lines a question took.
std::string NextLine(LineReader& reader) {
  std::string line;
  ReadEnd end = reader.ReadLine(line);
  // Whatever ends the line other than a newline reads the same here. With nothing left, the line
  // is empty and the result is " <no newline>", leading space included.
  return line + (end == ReadEnd::kNewline ? " <newline>" : " <no newline>");
}

// Any of the six questions, its answer described.
using Question = std::function<std::string(LineReader&)>;

const Question kAskType = [](LineReader& r) { return Describe(InputType(r)); };
const Question kAskScope = [](LineReader& r) {
  return Describe(InputScope(r));
};
const Question kAskSubject = [](LineReader& r) {
  return Describe(InputSubject(r));
};
const Question kAskBody = [](LineReader& r) { return Describe(InputBody(r)); };
const Question kAskBreaking = [](LineReader& r) {
  return Describe(InputBreakingChange(r));
};
const Question kAskCloses = [](LineReader& r) {
  return Describe(InputCloses(r));
};

struct Outcome {
  std::string answer;
  std::string out;
};

Outcome Ask(const Question& question, LineReader& reader) {
  Outcome outcome;
  // CaptureStdout returns what was printed, so the answer has to leave the lambda through the
  // captured outcome.
  outcome.out = CaptureStdout([&] { outcome.answer = question(reader); });
  return outcome;
}

// The texts the user reads, written out here once: the other tests compare
// output with the product's own constants and list, so this is what pins
// their bytes (full-width punctuation, spacing, the tab after each name).
TEST(QuestionTextTest, HaveTheirExactBytes) {
  EXPECT_EQ(kType, "选择或输入一个提交类型(必填): ");
  EXPECT_EQ(kScope, "说明本次提交的影响范围(必填): ");
  EXPECT_EQ(kSubject, "对本次提交进行简短描述(必填): ");
  EXPECT_EQ(kBody, "对本次提交进行完整描述(选填): ");
  EXPECT_EQ(kBreaking,
            "如果当前代码版本与上一版本不兼容, "
            "对变动、变动的理由及迁移的方法进行描述(选填): ");
  EXPECT_EQ(kCloses, "如果本次提交针对某个issue, 列出关闭的issues(选填): ");
  EXPECT_EQ(kList,
            "[1] feat:\t新的功能\n"
            "[2] fix:\t修补错误\n"
            "[3] docs:\t文档修改\n"
            "[4] style:\t格式变化\n"
            "[5] refactor:\t重构代码\n"
            "[6] perf:\t性能提高\n"
            "[7] test:\t测试用例\n"
            "[8] chore:\t构建变动\n");
}

// Calls SelectType directly, without the trimming that InputType's answers get: " 3" matches
// nothing here, while InputType takes " 3 " followed by a CR as docs.
TEST(SelectTypeTest, TakesANumberOrAName) {
  struct Case {
    std::string_view answer;
    const char* want;  // nullptr: no entry
  };
  // A number counts by its value, with at most one plus sign and any run of zeros before it, so 31
  // digits that come to 3 still give docs. The large numbers catch wrap-around: 4294967299 cut to
  // 32 bits, or 18446744073709551619 cut to 64, would be 3 and wrongly pick docs.
  const Case cases[] = {
      {"1", "feat"},
      {"3", "docs"},
      {"+3", "docs"},
      {"03", "docs"},
      {"+03", "docs"},
      {"0000000000000000000000000000003", "docs"},
      {"8", "chore"},
      {"feat", "feat"},
      {"fix", "fix"},
      {"docs", "docs"},
      {"style", "style"},
      {"refactor", "refactor"},
      {"perf", "perf"},
      {"test", "test"},
      {"chore", "chore"},
      {"0", nullptr},
      {"-0", nullptr},
      {"9", nullptr},
      {"-1", nullptr},
      {"-3", nullptr},
      {"Feat", nullptr},
      {"FEAT", nullptr},
      {"fe", nullptr},
      {"feats", nullptr},
      {"", nullptr},
      {" 3", nullptr},
      {"3 ", nullptr},
      {"1_0", nullptr},
      {"0x3", nullptr},
      {"3.0", nullptr},
      {"++3", nullptr},
      {"+-3", nullptr},
      {"+", nullptr},
      {"-", nullptr},
      {"３", nullptr},  // a full-width digit
      {"11", nullptr},
      {"4294967299", nullptr},            // 2^32 + 3
      {"18446744073709551619", nullptr},  // 2^64 + 3
      {"99999999999999999999999999999999999999", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    const CommitType* type = SelectType(c.answer);
    // No entry in the catalogue is called "none", so the word can stand for a null pointer on both
    // sides.
    EXPECT_EQ(type != nullptr ? type->name : "none",
              c.want != nullptr ? c.want : "none");
  }
}

struct QuestionCase {
  const char* name;
  const Question* question;
  std::string_view input;
  std::string want;
  std::string out;
  std::string next;  // what the reader gives after the question
};

// A failed ASSERT_TRUE returns from this helper only, so the caller's loop still goes on to its
// other cases.
void CheckPiped(const QuestionCase& c) {
  SCOPED_TRACE(c.name);
  InputPipe pipe(c.input);
  ASSERT_TRUE(pipe.ok());
  LineReader reader(pipe.fd());
  Outcome outcome = Ask(*c.question, reader);
  EXPECT_EQ(outcome.answer, c.want);
  EXPECT_EQ(outcome.out, c.out);
  // For the input "api\nnext\n" the question takes "api" and this read gives "next <newline>". A
  // question that took a line too many would leave " <no newline>".
  EXPECT_EQ(NextLine(reader), c.next);
}

TEST(InputTypeTest, ListsTheCatalogueUntilAnAnswerNamesAnEntry) {
  // One round is the list, the question and a newline; the list comes again with each new attempt.
  const std::string round = std::string(kList) + std::string(kType) + "\n";
  // The rejections case holds seven bad answers, the empty line among them, and then "+3", which
  // makes eight rounds. A lone "x" is rejected first, and only the second round meets the end of
  // input. A last line without a newline still counts, as "chore" shows.
  const QuestionCase cases[] = {
      {"number", &kAskType, "3\nnext\n", "type docs", round, "next <newline>"},
      {"blanks and CR", &kAskType, " 3 \r\n", "type docs", round,
       " <no newline>"},
      {"CR only", &kAskType, "1\r\n", "type feat", round, " <no newline>"},
      {"name", &kAskType, "docs\n", "type docs", round, " <no newline>"},
      {"ideographic spaces", &kAskType, "\u30008\u3000\n", "type chore", round,
       " <no newline>"},
      {"no newline at the end", &kAskType, "chore", "type chore", round,
       " <no newline>"},
      {"rejections", &kAskType, "0\n9\n-1\nFeat\nFEAT\nfe\n\n+3\nnext\n",
       "type docs", Repeat(round, 8), "next <newline>"},
      {"ended", &kAskType, "", std::string(kEnded), round, " <no newline>"},
      {"rejected, then ended", &kAskType, "x", std::string(kEnded),
       Repeat(round, 2), " <no newline>"},
  };
  for (const QuestionCase& c : cases) CheckPiped(c);
}

TEST(RequiredQuestionTest, AsksAgainUntilTheAnswerIsNotEmpty) {
  const std::string scope = std::string(kScope) + "\n";
  const std::string subject = std::string(kSubject) + "\n";
  // In the blank scopes case the first two lines trim to nothing, tabs, ideographic spaces and the
  // CR included, so " api " answers the third asking. Only the ends are trimmed: the three spaces
  // inside "add   login" stay.
  const QuestionCase cases[] = {
      {"scope", &kAskScope, "api\nnext\n", "text [api]", scope,
       "next <newline>"},
      {"blank scopes", &kAskScope, "   \n\t\u3000\r\n api \nnext\n",
       "text [api]", Repeat(scope, 3), "next <newline>"},
      {"subject keeps inner spaces", &kAskSubject, "add   login\n",
       "text [add   login]", subject, " <no newline>"},
      {"no newline at the end", &kAskSubject, "last", "text [last]", subject,
       " <no newline>"},
      {"ended", &kAskScope, "", std::string(kEnded), scope, " <no newline>"},
      {"blank, then ended", &kAskSubject, " \n", std::string(kEnded),
       Repeat(subject, 2), " <no newline>"},
  };
  for (const QuestionCase& c : cases) CheckPiped(c);
}

// These questions are asked once whatever comes. Input that has ended gives "absent" here, where a
// required question gives an error.
TEST(OptionalQuestionTest, TakesAnEmptyAnswerAsAbsent) {
  const std::string body = std::string(kBody) + "\n";
  const std::string breaking = std::string(kBreaking) + "\n";
  const std::string closes = std::string(kCloses) + "\n";
  const QuestionCase cases[] = {
      {"blank body", &kAskBody, " \t\u3000\nnext\n", "absent", body,
       "next <newline>"},
      {"body", &kAskBody, " long body \nnext\n", "text [long body]", body,
       "next <newline>"},
      {"note", &kAskBreaking, "api gone\n", "text [api gone]", breaking,
       " <no newline>"},
      {"ended note", &kAskBreaking, "", "absent", breaking, " <no newline>"},
      {"closes", &kAskCloses, "#3", "text [#3]", closes, " <no newline>"},
      {"CR closes", &kAskCloses, "\r\n", "absent", closes, " <no newline>"},
  };
  for (const QuestionCase& c : cases) CheckPiped(c);
}

TEST(QuestionnaireTest, TakesPipedAnswersOnePerQuestion) {
  // The two empty lines answer the body and the breaking change. A question that took more or less
  // than its one line would shift the answers after it.
  InputPipe pipe("1\napi\nadd login\n\n\n#3\n");
  ASSERT_TRUE(pipe.ok());
  LineReader reader(pipe.fd());
  std::string answers;
  std::string out = CaptureStdout([&] {
    // The order has to match the order of the lines in the pipe, since one reader serves all six
    // questions.
    for (const Question* question : {&kAskType, &kAskScope, &kAskSubject,
                                     &kAskBody, &kAskBreaking, &kAskCloses}) {
      answers += (*question)(reader) + "; ";
    }
  });
  EXPECT_EQ(answers,
            "type feat; text [api]; text [add login]; absent; absent; "
            "text [#3]; ");
  EXPECT_EQ(out, std::string(kList) + std::string(kType) + "\n" +
                     std::string(kScope) + "\n" + std::string(kSubject) + "\n" +
                     std::string(kBody) + "\n" + std::string(kBreaking) + "\n" +
                     std::string(kCloses) + "\n");
}

TEST(QuestionnaireTest, EndOfInputKeyOnATerminalGivesAnEmptyAnswer) {
  // Kept as a string of its own because a hex escape takes in any hex digits after it: written in
  // one literal, "\x04" followed by "api" would begin with the single character 0x4a.
  const std::string kEndKey = "\x04";  // Ctrl-D at the start of a line
  const std::string round = std::string(kList) + std::string(kType) + "\n";
  struct Case {
    const char* name;
    const Question* question;
    std::string typed;
    std::string want;
    std::string out;
  };
  // On a terminal the key ends one read but not the input, so a required question is asked a
  // second time and takes the line after it. For the body the empty answer is final, and "later"
  // stays unread.
  const Case cases[] = {
      {"type", &kAskType, kEndKey + "2\n", "type fix", Repeat(round, 2)},
      {"scope", &kAskScope, kEndKey + "api\n", "text [api]",
       Repeat(std::string(kScope) + "\n", 2)},
      {"body", &kAskBody, kEndKey + "later\n", "absent",
       std::string(kBody) + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new terminal for each case keeps text left unread, such as "later", from the next one.
    Pty pty;
    ASSERT_TRUE(pty.ok());
    ASSERT_TRUE(WriteString(pty.master(), c.typed));
    LineReader reader(pty.slave());
    // A question that reads more than it should would wait for ever; the
    // alarm ends the test process instead.
    alarm(30);
    Outcome outcome = Ask(*c.question, reader);
    // Cancels the pending alarm, which could otherwise end the process during a later test.
    alarm(0);
    EXPECT_EQ(outcome.answer, c.want);
    EXPECT_EQ(outcome.out, c.out);
  }
}

TEST(QuestionnaireTest, ReadErrorEndsTheRunAtAnyQuestion) {
  {
    // Reads from a terminal whose other side has gone fail after the text
    // written before; that text is not taken, since the input is broken.
    const QuestionCase cases[] = {
        {"scope", &kAskScope, "api", std::string(kEnded),
         std::string(kScope) + "\n", ""},
        {"closes", &kAskCloses, "#9", std::string(kEnded),
         std::string(kCloses) + "\n", ""},
        {"type", &kAskType, "7", std::string(kEnded),
         std::string(kList) + std::string(kType) + "\n", ""},
    };
    for (const QuestionCase& c : cases) {
      SCOPED_TRACE(c.name);
      Pty pty;
      ASSERT_TRUE(pty.ok());
      // The sides are swapped here: the text goes in at the slave, so that closing the slave
      // breaks the master the reader uses.
      ASSERT_TRUE(WriteString(pty.slave(), c.input));
      pty.CloseSlave();
      LineReader reader(pty.master());
      Outcome outcome = Ask(*c.question, reader);
      // Had the text before the failure been taken, "7" would give "type test" and "#9" would give
      // "text [#9]". The closes question is optional, yet a failed read is an error for it too,
      // unlike a plain end of input.
      EXPECT_EQ(outcome.answer, c.want);
      EXPECT_EQ(outcome.out, c.out);
    }
  }
  {
    // Nothing can be read from a write-only descriptor: required and
    // optional questions alike end the run after their one "\n".
    struct Case {
      const char* name;
      const Question* question;
      std::string out;
    };
    const Case cases[] = {
        {"type", &kAskType, std::string(kList) + std::string(kType) + "\n"},
        {"subject", &kAskSubject, std::string(kSubject) + "\n"},
        {"body", &kAskBody, std::string(kBody) + "\n"},
        {"note", &kAskBreaking, std::string(kBreaking) + "\n"},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      // Opened for reading, /dev/null would give a plain end of input, and the optional questions
      // would answer "absent". Write-only, the read itself fails.
      int fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
      ASSERT_GE(fd, 0);
      LineReader reader(fd);
      Outcome outcome = Ask(*c.question, reader);
      close(fd);
      EXPECT_EQ(outcome.answer, kEnded);
      EXPECT_EQ(outcome.out, c.out);
    }
  }
}

TEST(QuestionnaireTest, EndedInputIsReportedAsSuch) {
  InputPipe pipe("");
  ASSERT_TRUE(pipe.ok());
  LineReader reader(pipe.fd());
  Answer<std::string> answer;
  // InputScope is called without Describe, so that the Error itself can be looked at. The capture
  // only keeps the question out of the test's own output.
  CaptureStdout([&] { answer = InputScope(reader); });
  const Error* error = std::get_if<Error>(&answer);
  // Has to stop the test on failure, since the next line dereferences the pointer.
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->message, "input ended before a required answer was given");
}

}  // namespace
}  // namespace gitmsg
