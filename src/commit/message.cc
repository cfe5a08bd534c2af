/*
 * Joins the answers into one commit message. MessageSize adds up the exact length first,
 * GenerateCommit reserves that much, and the appends then follow the same order and conditions, so
 * the two functions must change together.
 */
#include "commit/message.h"

#include <new>
#include <string_view>

#include "platform/memory.h"

namespace gitmsg {
namespace {

constexpr std::string_view kBlockEnd = "\n\n";
constexpr std::string_view kBreakingChangePrefix = "BREAKING CHANGE: ";
constexpr std::string_view kClosesPrefix = "Closes fix ";

// A total that is too small would let an append allocate outside the try block, where a failure is
// not turned into an Error.
size_t MessageSize(const Commit& commit) {
  // The 4 counts "(", ")", ":" and the space: "feat", "ui" and "fix" need 4 + 2 + 3 + 4 + 2 = 15
  // bytes.
  size_t size = commit.type->name.size() + commit.scope.size() +
                commit.subject.size() + 4 + kBlockEnd.size();
  if (commit.body) size += commit.body->size() + kBlockEnd.size();
  if (commit.breaking_change) {
    size += kBreakingChangePrefix.size() + commit.breaking_change->size() +
            kBlockEnd.size();
  }
  if (commit.closes) size += kClosesPrefix.size() + commit.closes->size();
  return size;
}

}  // namespace

std::variant<std::string, Error> GenerateCommit(const Commit& commit) {
  std::string message;
  // One reservation, so that long answers are copied once; nothing after it
  // allocates.
  try {
    ReserveLarge(message, MessageSize(commit));
  } catch (const std::bad_alloc&) {
    return NoMemory("compose commit message");
  }
  message += commit.type->name;
  message += '(';
  message += commit.scope;
  message += "): ";
  message += commit.subject;
  message += kBlockEnd;
  if (commit.body) {
    message += *commit.body;
    message += kBlockEnd;
  }
  if (commit.breaking_change) {
    message += kBreakingChangePrefix;
    message += *commit.breaking_change;
    message += kBlockEnd;
  }
  if (commit.closes) {
    message += kClosesPrefix;
    message += *commit.closes;
  }
  return message;
}

}  // namespace gitmsg
