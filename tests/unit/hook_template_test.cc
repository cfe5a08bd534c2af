#include "commit/hook_template.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace gitmsg {
namespace {

using std::string_literals::operator""s;

std::string ModeName(CleanUpMode mode) {
  switch (mode) {
    case CleanUpMode::kDefault: return "default";
    case CleanUpMode::kStrip: return "strip";
    case CleanUpMode::kWhitespace: return "whitespace";
    case CleanUpMode::kVerbatim: return "verbatim";
    case CleanUpMode::kScissors: return "scissors";
    case CleanUpMode::kUnknown: return "unknown";
  }
  return "?";
}

std::string Describe(const CleanUp& clean_up) {
  return "[" + clean_up.comment_setting + "] " + ModeName(clean_up.mode) +
         (clean_up.verbose ? " verbose" : "") + (clean_up.status ? " status" : "") +
         (clean_up.editor ? " editor" : "");
}

TEST(ParseCleanUpTest, ReadsGitsSettingsTheLastOfEachWinning) {
  struct Case {
    std::string config;
    std::string want;
  };
  const Case cases[] = {
      {"", "[] default status editor"},
      {"core.commentchar\n;\0"s, "[;] default status editor"},
      {"core.commentchar\nauto\0"s, "[auto] default status editor"},
      {"commit.cleanup\nscissors\0commit.cleanup\nstrip\0"s, "[] strip status editor"},
      {"commit.cleanup\nwhitespace\0"s, "[] whitespace status editor"},
      {"commit.cleanup\nverbatim\0"s, "[] verbatim status editor"},
      {"commit.cleanup\ndefault\0"s, "[] default status editor"},
      // git takes the modes' names as written, and refuses others.
      {"commit.cleanup\nStrip\0"s, "[] unknown status editor"},
      // A name alone is true; values as git's booleans, or integers.
      {"commit.verbose\0"s, "[] default verbose status editor"},
      {"commit.verbose\n2\0"s, "[] default verbose status editor"},
      {"commit.verbose\nYes\0"s, "[] default verbose status editor"},
      {"commit.verbose\n0\0"s, "[] default status editor"},
      {"commit.verbose\nOff\0"s, "[] default status editor"},
      {"commit.verbose\n\0"s, "[] default status editor"},
      {"commit.verbose\nmaybe\0"s, "[] default status editor"},
      {"commit.verbose\ntrue\0commit.verbose\nfalse\0"s, "[] default status editor"},
      {"commit.status\nfalse\0"s, "[] default editor"},
      {"commit.status\nno\0commit.status\n1\0"s, "[] default status editor"},
      // A value that holds a line end: only the first one splits.
      {"core.commentchar\n\n\0"s, "[\n] default status editor"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.config);
    EXPECT_EQ(Describe(ParseCleanUp(c.config, true)), c.want);
  }
  EXPECT_EQ(Describe(ParseCleanUp("commit.verbose\0"s, false)), "[] default verbose status");
}

CleanUp Settings(std::string comment, CleanUpMode mode = CleanUpMode::kDefault, bool editor = true,
                 bool verbose = false, bool status = true) {
  CleanUp clean_up;
  clean_up.comment_setting = std::move(comment);
  clean_up.mode = mode;
  clean_up.editor = editor;
  clean_up.verbose = verbose;
  clean_up.status = status;
  return clean_up;
}

TEST(HoldsNoTextTest, JudgesTheTemplateAsGitWillCleanIt) {
  const std::string cut = " ------------------------ >8 ------------------------\n";
  const std::string cut_short = cut.substr(0, cut.size() - 2);
  // git's lines under a template when an editor opens, with "#".
  const std::string help = "\n# Please enter the commit message\n#\n# On branch main\n";
  const std::string diff = "diff --git a/a b/a\nnew file mode 100644\n+a\n";
  const std::string verbose_tail = "#" + cut + "# Do not modify or remove the line above.\n" + diff;
  constexpr auto kStrip = CleanUpMode::kStrip;
  constexpr auto kWhitespace = CleanUpMode::kWhitespace;
  constexpr auto kVerbatim = CleanUpMode::kVerbatim;
  constexpr auto kScissors = CleanUpMode::kScissors;
  constexpr auto kUnknown = CleanUpMode::kUnknown;
  constexpr auto kDefault = CleanUpMode::kDefault;
  struct Case {
    std::string content;
    CleanUp clean_up;
    bool want;
  };
  const Case cases[] = {
      {"", Settings(""), true},
      {help, Settings(""), true},
      {" \t\r\n\n#\n", Settings(""), true},
      {"# template\n\n# help\n", Settings("#"), true},
      {"Fix: \n# help\n", Settings(""), false},
      {"# help\ntext without a line end", Settings(""), false},
      // A comment starts at the start of its line.
      {" # indented\n", Settings(""), false},
      {"\v\n", Settings(""), false},
      {"; help\n", Settings(""), false},
      {"; help\n;\n", Settings(";"), true},
      {"# not a comment here\n; help\n", Settings(";"), false},
      {"// help\n", Settings("//"), true},
      {"/ help\n", Settings("//"), false},
      {"*x\n", Settings("auto"), false},

      // Comments alone, without an editor: git would keep them, but they
      // are there for the person at the editor, and are dropped.
      {"\n# Write a message\n#\n\n", Settings("", kDefault, false), true},
      {"\n; Write a message\n;\n\n", Settings(";", kDefault, false), true},
      {"# Write a message\n", Settings("", kStrip, false), true},

      // Where git keeps comment lines they are text; and with git's help
      // beside them, git's own lines cannot be told from the template's.
      {"# Keep this heading\n", Settings("", kWhitespace), false},
      {"# Keep this heading\n", Settings("", kVerbatim, false), false},
      {"# Keep this heading\n", Settings("", kScissors), false},
      {"# Keep this heading\n", Settings("", kUnknown), false},
      {"\n\n" + help, Settings("", kWhitespace), false},
      {"\n \n", Settings("", kWhitespace, false), true},
      {"\n\n", Settings("", kVerbatim), true},
      // scissors puts its cut line first in git's lines.
      {"\n\n#" + cut + "# Do not modify or remove the line above.\n# help\n",
       Settings("", kScissors), true},

      // "auto": no template line is a comment. A template of blank lines
      // makes git pick "#" for its own lines; one with a "#" line makes it
      // pick another.
      {"#a\n;b\n@c\n!d\n$e\n%f\n^g\n&h\n|i\n:j\n\n", Settings("auto"), false},
      {"\n\n", Settings("auto"), true},
      {"\n\n" + help, Settings("auto"), true},
      {"\n\n" + help, Settings("AUTO"), true},
      {"\n# Write a message\n\n; Please enter the commit message\n;\n", Settings("auto"), false},
      {"# Write a message\n", Settings("auto", kDefault, false), false},
      {"\n \n", Settings("auto", kDefault, false), true},
      // Without the status git writes nothing: a "#" line is the template's.
      {"\n# help\n", Settings("auto", kDefault, true, false, false), false},
      {"\n\n" + help + verbose_tail, Settings("auto"), true},

      // A cut line ends the template only where git cuts: under -v (its
      // diff shows), commit.verbose, or scissors with an editor.
      {"# help\n#" + cut + "diff --git a/a b/a\n+added\n", Settings(""), true},
      {";" + cut + "diff --git a/a b/a\n", Settings(";"), true},
      {";" + cut + "diff --git a/a b/a\n", Settings(""), false},
      {"text\n#" + cut, Settings(""), false},
      {"#" + cut_short + "\ndiff\n", Settings(""), false},
      {"# msg\n#" + cut + "below\n", Settings(""), false},
      {"# msg\n#" + cut + "below\n" + help, Settings(""), false},
      {"# msg\n#" + cut + "below\n" + help + verbose_tail, Settings(""), true},
      {"# msg\n#" + cut + "below\n", Settings("", kDefault, false, true), true},
      {"\n#" + cut + "below\n", Settings("", kScissors), true},
      {"\n#" + cut + "below\n", Settings("", kScissors, false), false},
      // git finds a cut line only with its line end.
      {"\n#" + cut, Settings("", kWhitespace, true, true), true},
      {"\n#" + cut.substr(0, cut.size() - 1), Settings("", kWhitespace, true, true), false},
      {"\n#" + cut.substr(0, cut.size() - 1) + "\r\nbelow\n", Settings("", kDefault, true, true),
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Describe(c.clean_up) + " " + c.content);
    EXPECT_EQ(HoldsNoText(c.content, c.clean_up), c.want);
  }
}

}  // namespace
}  // namespace gitmsg
