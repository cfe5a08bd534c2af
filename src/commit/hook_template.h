#pragma once
// Whether git's file for a commit from a template holds text, judged as git
// will clean the message it commits.
//
// git's clean-up follows core.commentChar, commit.cleanup, commit.verbose
// and whether an editor opens on the file, which git tells its hooks by
// running them with GIT_EDITOR set to ":" when none will. Without an editor
// git adds nothing to the template; with one, and with the status shown
// (commit.status), it adds its commented help and status, under -v a cut
// line and the diff, and under commit.cleanup=scissors a cut line first.
// Options given to git commit itself (--cleanup, --no-verbose, --status) are
// not seen by a hook; the settings are.

#include <string>
#include <string_view>

namespace gitmsg {

enum class CleanUpMode { kDefault, kStrip, kWhitespace, kVerbatim, kScissors, kUnknown };

struct CleanUp {
  std::string comment_setting;  // core.commentChar as set; empty: not set
  CleanUpMode mode = CleanUpMode::kDefault;
  bool verbose = false;  // commit.verbose
  bool status = true;    // commit.status
  bool editor = true;    // an editor opens on the file
};

// The pattern of the names that ParseCleanUp reads, for git config
// --get-regexp, which matches the names in lower case.
inline constexpr std::string_view kCleanUpNames =
    "^(core\\.commentchar|commit\\.(cleanup|verbose|status))$";

// The settings from the output of `git config -z --get-regexp`: entries of
// a name, "\n" and the value, or of a name alone (true), each ended by a
// NUL. The last of each name counts, as in git.
CleanUp ParseCleanUp(std::string_view config, bool editor);

// Whether the template in `content` (git's file) holds no text:
//
// - A comment line begins with the comment character, "#" when it is not
//   set. It is not text under the default clean-up and under strip, which
//   drop it wherever an editor opens (without one, the caller drops it);
//   under whitespace, verbatim and scissors git keeps it, so it is text.
// - Under "auto" git picks a character with which no template line begins:
//   no template line is a comment, and only blank lines hold no text. git
//   then picks "#", which is where its own lines begin.
// - A cut line (the comment character, then " ------------------------ >8
//   ------------------------") ends what git keeps only under scissors
//   with an editor, under commit.verbose, or where -v's diff shows below
//   one; elsewhere it is a comment line like any other, and what follows
//   it counts.
bool HoldsNoText(std::string_view content, const CleanUp& clean_up);

}  // namespace gitmsg
