/*
 * Feeds argument lists to ParseOptions and compares what comes back with literal strings, then
 * checks the text Usage prints. The parsing tests pass through Describe, which flattens the three
 * possible outcomes (help, error, options) into one string, so a table row needs only its
 * arguments and that string. CheckAll runs such a table; the boolean-word test builds its
 * arguments and error texts itself and calls Describe directly. Describe's wording is therefore
 * shared by the parsing tables, and changing it means changing their rows.
 */
#include "cli/options.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace gitmsg {
namespace {

// One readable line per outcome, so a table row states what it expects and a
// failure shows what came instead.
std::string Describe(const ParseOutcome& outcome) {
  if (std::holds_alternative<HelpRequest>(outcome)) return "help";
  if (const auto* error = std::get_if<UsageError>(&outcome)) {
    return "error: " + error->line;
  }
  // Only the options alternative is left here; std::get would throw if ParseOutcome gained a
  // fourth one that the checks above did not handle.
  const Options& options = std::get<Options>(outcome);
  // The flags are listed in this fixed order, not the command line's, so "--S --amend" and "-amend
  // -S" both give "options: amend S".
  std::string set;
  if (options.amend) set += " amend";
  if (options.sign) set += " S";
  if (options.author) set += " author";
  if (options.hook) set += " hook";
  // The brackets keep word boundaries visible: an empty argument shows as " []" instead of
  // vanishing.
  for (std::string_view word : options.rest) set += " [" + std::string(word) + "]";
  return "options:" + set;
}

struct Case {
  std::vector<std::string_view> arguments;
  std::string want;
};

void CheckAll(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    std::string trace;
    for (std::string_view argument : c.arguments) {
      trace += '[';
      trace += argument;
      trace += "] ";
    }
    SCOPED_TRACE(trace);
    EXPECT_EQ(Describe(ParseOptions(c.arguments)), c.want);
  }
}

// One dash or two mean the same, and a repeated flag takes its last value: "-amend -amend=false"
// ends unset, the reverse order ends set.
TEST(ParseOptionsTest, SetsFlags) {
  CheckAll({
      {{}, "options:"},
      {{"-amend", "-S"}, "options: amend S"},
      {{"--S", "--amend"}, "options: amend S"},
      {{"-amend=false", "-S"}, "options: S"},
      {{"-amend", "-amend=false"}, "options:"},
      {{"-amend=false", "-amend"}, "options: amend"},
      {{"-S=1", "--amend=T"}, "options: amend S"},
      {{"-author"}, "options: author"},
      {{"-author=false"}, "options:"},
      {{"-author", "-amend", "-S"}, "options: amend S author"},
      {{"--author=True", "-S=0"}, "options: author"},
      {{"-hook"}, "options: hook"},
      {{"--hook=false", "-author"}, "options: author"},
      {{"-author", "-hook", "-amend", "-S"}, "options: amend S author hook"},
  });
}

// A flag takes a value only after "=", so in "-amend false -S" the word "false" ends the options
// and "-S" is handed back unparsed. A lone "-" and an empty argument end them too, but stay in the
// rest. Only the first "--" is dropped: "-- --" leaves "[--]".
TEST(ParseOptionsTest, StopsAtFirstNonOption) {
  // Whatever follows the end of the options is handed back as it is,
  // errors and help requests included; "--" itself is not.
  CheckAll({
      {{"foo", "-S"}, "options: [foo] [-S]"},
      {{"-amend", "false", "-S"}, "options: amend [false] [-S]"},
      {{"--", "-S"}, "options: [-S]"},
      {{"-S", "--", "-amend"}, "options: S [-amend]"},
      {{"--", "-x"}, "options: [-x]"},
      {{"--", "--"}, "options: [--]"},
      {{"-S", "--"}, "options: S"},
      {{"-", "-S"}, "options: [-] [-S]"},
      {{"", "-S"}, "options: [] [-S]"},
      {{"-S", "foo", "-x"}, "options: S [foo] [-x]"},
      {{"foo", "-h"}, "options: [foo] [-h]"},
      {{"foo", "---x"}, "options: [foo] [---x]"},
      // git's hook arguments: the message file, the source and the commit.
      {{"-hook", ".git/COMMIT_EDITMSG"}, "options: hook [.git/COMMIT_EDITMSG]"},
      {{"-hook", ".git/COMMIT_EDITMSG", "commit", "HEAD"},
       "options: hook [.git/COMMIT_EDITMSG] [commit] [HEAD]"},
      {{"-hook", "--", "-file", "message"}, "options: hook [-file] [message]"},
  });
}

// Help is decided when parsing reaches it: "-h -x" is help, while "-x -h", in the error table,
// fails on "-x" first. A value after "=" is ignored, so "--help=false" still asks for help. Names
// are case-sensitive.
TEST(ParseOptionsTest, RecognisesHelpRequests) {
  CheckAll({
      {{"-h"}, "help"},
      {{"--h"}, "help"},
      {{"-help"}, "help"},
      {{"--help"}, "help"},
      {{"-help=x"}, "help"},
      {{"-h="}, "help"},
      {{"--help=false"}, "help"},
      {{"-S", "-h"}, "help"},
      {{"-h", "-x"}, "help"},
      {{"-H"}, "error: flag provided but not defined: -H"},
      {{"-Help"}, "error: flag provided but not defined: -Help"},
  });
}

// An unknown flag is reported with one dash and without its value ("--foo=1" gives "-foo"),
// whereas bad syntax repeats the argument as typed. The value starts after the first "=", so
// "-amend=a=b" has the value "a=b". Values are quoted with escapes: quotes and backslashes gain a
// backslash, a tab becomes \t and the byte 0xff becomes \xff.
TEST(ParseOptionsTest, ReportsTheFirstErrorOnTheLine) {
  CheckAll({
      {{"-x"}, "error: flag provided but not defined: -x"},
      {{"--foo=1"}, "error: flag provided but not defined: -foo"},
      {{"-x=1=2"}, "error: flag provided but not defined: -x"},
      {{"-s"}, "error: flag provided but not defined: -s"},
      {{"-Amend"}, "error: flag provided but not defined: -Amend"},
      {{"-aS"}, "error: flag provided but not defined: -aS"},
      {{"-amend "}, "error: flag provided but not defined: -amend "},
      {{"-中文"}, "error: flag provided but not defined: -中文"},
      {{"---x"}, "error: bad flag syntax: ---x"},
      {{"---"}, "error: bad flag syntax: ---"},
      {{"-=x"}, "error: bad flag syntax: -=x"},
      {{"--=x"}, "error: bad flag syntax: --=x"},
      {{"-="}, "error: bad flag syntax: -="},
      {{"-amend=maybe"},
       "error: invalid boolean value \"maybe\" for -amend: parse error"},
      {{"-S=yes"}, "error: invalid boolean value \"yes\" for -S: parse error"},
      {{"--author="},
       "error: invalid boolean value \"\" for -author: parse error"},
      {{"-amend=a=b"},
       "error: invalid boolean value \"a=b\" for -amend: parse error"},
      {{"-S=say \"hi\"\\n"},
       "error: invalid boolean value \"say \\\"hi\\\"\\\\n\" for -S: parse "
       "error"},
      {{"-S=\t\xff"},
       "error: invalid boolean value \"\\t\\xff\" for -S: parse error"},
      {{"-S= true"},
       "error: invalid boolean value \" true\" for -S: parse error"},
      // An error anywhere undoes what came before it.
      {{"-author", "-x"}, "error: flag provided but not defined: -x"},
      {{"-amend", "-S=maybe"},
       "error: invalid boolean value \"maybe\" for -S: parse error"},
      {{"-x", "-y"}, "error: flag provided but not defined: -x"},
      {{"-x", "-h"}, "error: flag provided but not defined: -x"},
  });
}

TEST(ParseOptionsTest, AcceptsOnlyTheBooleanWords) {
  struct Word {
    std::string_view value;
    const char* want;
  };
  // A null want marks a word that must be refused. Mixed case such as "tRUE" and a trailing blank
  // as in "true " are refused, so the value is neither case-folded nor trimmed.
  const Word words[] = {
      {"1", "options: S"},    {"t", "options: S"},    {"T", "options: S"},
      {"TRUE", "options: S"}, {"true", "options: S"}, {"True", "options: S"},
      {"0", "options:"},      {"f", "options:"},      {"F", "options:"},
      {"FALSE", "options:"},  {"false", "options:"},  {"False", "options:"},
      {"tRUE", nullptr},      {"yes", nullptr},       {"on", nullptr},
      {"2", nullptr},         {"01", nullptr},        {"true ", nullptr},
      {"fAlse", nullptr},     {"n", nullptr},
  };
  for (const Word& word : words) {
    SCOPED_TRACE(word.value);
    // The earlier -S shows that a false word clears the flag again.
    std::string argument = "-S=" + std::string(word.value);
    // The word goes into the expected message unescaped, so a word added to the table must not
    // contain characters the parser escapes, such as quotes or backslashes.
    std::string want = word.want != nullptr
                           ? std::string(word.want)
                           : "error: invalid boolean value \"" +
                                 std::string(word.value) +
                                 "\" for -S: parse error";
    EXPECT_EQ(Describe(ParseOptions({"-S", argument})), want);
  }
}

// In byte order "S" (0x53) comes before "a" (0x61), which puts -S first. Its description follows a
// tab on the same line; the longer names have theirs on the next line, after four blanks and a
// tab.
TEST(UsageTest, ListsOptionsInByteOrder) {
  EXPECT_EQ(Usage("prog"),
            "Usage of prog:\n"
            "  -S\t对commit进行签名\n"
            "  -amend\n"
            "    \t覆盖上次提交信息\n"
            "  -author\n"
            "    \t关于本软件开发者\n"
            "  -hook\n"
            "    \t作为git的prepare-commit-msg钩子运行\n");
  // 33 is the length of the expected first line: 9 for "Usage of ", 22 for the path, then the
  // colon and the newline.
  EXPECT_EQ(Usage("/usr/local/bin/git-msg").substr(0, 33),
            "Usage of /usr/local/bin/git-msg:\n");
}

}  // namespace
}  // namespace gitmsg
