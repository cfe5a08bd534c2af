#pragma once
// The answers a run on a terminal offers again on Up (questionnaire.h's
// RecalledAnswers), read back from messages git holds (commit/message_answers.h).
//
// First those of a message that did not become a commit. COMMIT_EDITMSG
// holds one where a commit was refused (git-msg keeps a message git refused
// there, and git leaves there one that a commit-msg hook refused), when it
// is in git-msg's layout and is not HEAD's message: after a commit git
// leaves HEAD's message there, and nothing is recalled of it. As git's
// prepare-commit-msg hook, git-msg finds COMMIT_EDITMSG already written
// anew by git, so it keeps what it wrote there in a file of its own beside
// it, GIT_MSG_EDITMSG, with the commit HEAD named then (KeepForRecall);
// that message is recalled while HEAD has not moved, so never once the
// commit was made, whatever was edited in git's editor. Then, with
// --amend, the answers of HEAD's message, or its first line alone, as the
// subject, where it is not in the layout.
// Where git does not answer or a file cannot be read, that part is empty.

#include <string>
#include <string_view>

#include "commit/commit_flags.h"
#include "questionnaire/questionnaire.h"

namespace gitmsg {

RecalledAnswers Recall(const CommitFlags& flags);

// Keeps `message`, which went into git's file at `message_path` as its
// hook, beside that file for the next run to recall should git not commit
// it. Nothing is kept where the file cannot be written; a half-written file
// is never left.
void KeepForRecall(const std::string& message_path, std::string_view message);

}  // namespace gitmsg
