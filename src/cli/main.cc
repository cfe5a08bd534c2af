// git-msg: asks for the parts of a structured commit message and commits it.

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/about.h"
#include "cli/options.h"
#include "commit/commit_check.h"
#include "commit/git_commit.h"
#include "commit/hook.h"
#include "commit/kept_message.h"
#include "commit/message.h"
#include "commit/recall.h"
#include "commit/recent_scopes.h"
#include "platform/controlling_terminal.h"
#include "platform/input.h"
#include "platform/output.h"
#include "platform/process_setup.h"
#include "questionnaire/questionnaire.h"

namespace gitmsg {
namespace {

constexpr int kFailure = 1;
constexpr int kUsageFailure = 2;

// Moves an answer into place, or the error that ended the questions.
template <typename T>
bool Take(Answer<T>&& answer, T& into, std::optional<Error>& error) {
  if (auto* failure = std::get_if<Error>(&answer)) {
    error = std::move(*failure);
    return false;
  }
  into = std::move(std::get<T>(answer));
  return true;
}

// The six questions in order; stops at the first that cannot be answered.
std::optional<Error> AskAll(const Input& input, Commit& commit) {
  std::optional<Error> error;
  bool answered = Take(InputType(input), commit.type, error) &&
                  Take(InputScope(input), commit.scope, error) &&
                  Take(InputSubject(input), commit.subject, error) &&
                  Take(InputBody(input), commit.body, error) &&
                  Take(InputBreakingChange(input), commit.breaking_change, error) &&
                  Take(InputCloses(input), commit.closes, error);
  if (answered) return std::nullopt;
  return error;
}

// Answers are edited where an editor is given, with the scopes of recent
// commits offered, and, where `recalled` is given, the answers of a message
// that did not become a commit and of the one amended; otherwise they are
// read as they come. Both are read from git only when a key asks for them.
void UseEditor(Input& input, LineEditor* editor,
               const std::function<const RecalledAnswers&()>& recalled = nullptr) {
  if (editor == nullptr) return;
  input.editor = editor;
  input.scopes = RecentScopes;
  input.recalled = recalled;
}

// The six answers made into a message, or the error that ended the run.
std::variant<std::string, Error> AskForMessage(const Input& input) {
  Commit commit{};
  if (auto error = AskAll(input, commit)) return std::move(*error);
  return GenerateCommit(commit);
}

int Run(const Options& options) {
  const CommitFlags flags{options.amend, options.sign};
  // On a terminal the answers are edited; the editor lives to the end of
  // the run. Pipes and files are read as they come.
  Input input(StdinReader());
  std::unique_ptr<LineEditor> editor;
  if (input.reader->IsTerminal()) {
    // Answers typed by hand are not asked for where git would commit
    // nothing. Scripts keep the one git call they always had.
    if (auto refusal = CheckCommit(flags)) {
      if (refusal->on_errors) {
        Err(refusal->words);
      } else {
        Out(refusal->words);
      }
      return refusal->status;
    }
    editor = LineEditor::ForTerminal();
  }
  std::optional<RecalledAnswers> recalled;
  UseEditor(input, editor.get(), [&recalled, &flags]() -> const RecalledAnswers& {
    if (!recalled) recalled = Recall(flags);
    return *recalled;
  });

  auto message = AskForMessage(input);
  if (auto* error = std::get_if<Error>(&message)) {
    Out(error->message + "\n");
    return kFailure;
  }
  auto outcome = GitCommit(std::get<std::string>(message), flags);
  if (auto* error = std::get_if<Error>(&outcome)) {
    Out(error->message + "\n");
    return kFailure;
  }
  const GitExit& git_exit = std::get<GitExit>(outcome);
  if (git_exit.kept_message) {
    Err(KeptMessageHint(*git_exit.kept_message, flags));
  }
  return git_exit.status;
}

// git's prepare-commit-msg hook (commit/hook.h). git has sent standard
// output to its standard error, so errors go there. Where nobody can be
// asked, git goes on as if there were no hook. git is already committing,
// so no work-tree check comes first.
int RunHook(const Options& options) {
  auto plan = PlanHook(options.rest);
  if (auto* error = std::get_if<Error>(&plan)) {
    Err(error->message + "\n");
    return kFailure;
  }
  const HookPlan& hook = std::get<HookPlan>(plan);
  if (hook.start == HookStart::kLeave) return 0;
  if (!IsTerminal(kStandardInput) && !UseControllingTerminal()) return 0;

  auto previous = ReadWholeFile(hook.message_path);
  if (auto* error = std::get_if<Error>(&previous)) {
    Err(error->message + "\n");
    return kFailure;
  }
  const std::string& content = std::get<std::string>(previous);
  // What git's file keeps under the message: all of it, or, for a template
  // answered without an editor, none (git would commit its comments).
  std::string_view kept = content;
  if (hook.start == HookStart::kAskUnlessText) {
    CleanUp clean_up = ReadCleanUp();
    if (!HoldsNoText(content, clean_up)) return 0;
    if (!clean_up.editor) kept = {};
  }

  Input input(StdinReader());
  std::unique_ptr<LineEditor> editor = LineEditor::ForTerminal();
  UseEditor(input, editor.get());
  auto message = AskForMessage(input);
  if (auto* error = std::get_if<Error>(&message)) {
    Err(error->message + "\n");
    return kFailure;
  }
  if (auto error = WriteHookFile(hook.message_path, std::get<std::string>(message), kept)) {
    Err(error->message + "\n");
    return kFailure;
  }
  return 0;
}

int Main(int argc, char** argv) {
  PrepareProcess();

  const ProgramArguments words(argc, argv);
  std::string_view program = !words.program().empty() ? words.program() : "git-msg";

  ParseOutcome parsed = ParseOptions(words.arguments());
  if (std::holds_alternative<HelpRequest>(parsed)) {
    Err(Usage(program));
    return 0;
  }
  if (auto* error = std::get_if<UsageError>(&parsed)) {
    Err(error->line + "\n" + Usage(program));
    return kUsageFailure;
  }
  const Options& options = std::get<Options>(parsed);
  if (options.author) {
    Author();
    return 0;
  }
  if (options.hook) return RunHook(options);
  return Run(options);
}

}  // namespace
}  // namespace gitmsg

int main(int argc, char** argv) { return gitmsg::Main(argc, argv); }
