#pragma once
// The answers a run on a terminal offers again on Up (questionnaire.h's
// RecalledAnswers), read back from messages git holds (commit/message_answers.h).
//
// First those of the message in COMMIT_EDITMSG, where a refused commit left
// it (git-msg keeps a message git refused there, and git leaves there one
// that a commit-msg hook refused), when it is in git-msg's layout and is not
// HEAD's message: after a commit git leaves HEAD's message there, and
// nothing is recalled of it. Then, with --amend, those of HEAD's message,
// whose first line alone, as the subject, where it is not in the layout.
// Where git does not answer or a file cannot be read, that part is empty.

#include "commit/commit_flags.h"
#include "questionnaire/questionnaire.h"

namespace gitmsg {

RecalledAnswers Recall(const CommitFlags& flags);

}  // namespace gitmsg
