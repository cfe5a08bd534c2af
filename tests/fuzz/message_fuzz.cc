// From any standard input to the message text: the six questions read their
// answers from a pipe that holds the fuzz input, and the answers are laid out
// as a message.
//
// Properties:
// - the questions end with all six answers or, when the input runs out at a
//   required question, with the input-ended error; never otherwise;
// - the answers are the ones a plain model of the questions picks from the
//   input lines: trimmed, required ones not empty, an empty optional absent;
// - the message is the header, then each present block in order, each where
//   its lengths say, with nothing left over.

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "commit/message.h"
#include "fuzz_check.h"
#include "text/unicode.h"
#include "questionnaire/questionnaire.h"

namespace gitmsg::fuzz {
namespace {

constexpr size_t kPipeRoom = 60000;  // below a pipe's 64 KiB, so one write fits

// The lines of a piped input as the questions receive them: after the last
// one, every further read gives an empty line at the end of input.
class Lines {
 public:
  explicit Lines(std::string_view input) {
    for (size_t start = 0;;) {
      size_t end = input.find('\n', start);
      if (end == std::string_view::npos) {
        lines_.emplace_back(input.substr(start));
        return;
      }
      lines_.emplace_back(input.substr(start, end - start));
      start = end + 1;
    }
  }
  // The next answer, trimmed, and whether the input ended with it.
  std::string Next(bool& ended) {
    ended = next_ + 1 >= lines_.size();
    if (next_ >= lines_.size()) return "";
    return std::string(Trim(lines_[next_++]));
  }

 private:
  std::vector<std::string_view> lines_;
  size_t next_ = 0;
};

std::optional<size_t> TypeNumber(std::string_view answer) {
  if (!answer.empty() && (answer[0] == '+' || answer[0] == '-')) {
    if (answer[0] == '-') return std::nullopt;  // never between 1 and 8
    answer.remove_prefix(1);
  }
  if (answer.empty()) return std::nullopt;
  size_t value = 0;
  for (char digit : answer) {
    if (digit < '0' || digit > '9') return std::nullopt;
    value = value > 100 ? value : value * 10 + static_cast<size_t>(digit - '0');
  }
  if (value < 1 || value > kCommitTypes.size()) return std::nullopt;
  return value;
}

// What the questions should give back, or nothing when input runs out.
std::optional<Commit> Model(std::string_view input) {
  Lines lines(input);
  Commit commit{};
  bool ended = false;
  for (;;) {
    std::string answer = lines.Next(ended);
    if (answer.empty() && ended) return std::nullopt;
    if (auto number = TypeNumber(answer)) {
      commit.type = &kCommitTypes[*number - 1];
      break;
    }
    for (const CommitType& type : kCommitTypes) {
      if (type.name == answer) commit.type = &type;
    }
    if (commit.type != nullptr) break;
  }
  for (std::string* required : {&commit.scope, &commit.subject}) {
    do {
      *required = lines.Next(ended);
      if (required->empty() && ended) return std::nullopt;
    } while (required->empty());
  }
  for (auto* optional : {&commit.body, &commit.breaking_change, &commit.closes}) {
    std::string answer = lines.Next(ended);
    if (!answer.empty()) *optional = answer;
  }
  return commit;
}

template <typename T>
bool Take(Answer<T>&& answer, T& into) {
  if (std::holds_alternative<Error>(answer)) {
    Require(std::get<Error>(answer).message ==
                "input ended before a required answer was given",
            "the only way a question fails is the end of input");
    return false;
  }
  into = std::move(std::get<T>(answer));
  return true;
}

std::optional<Commit> AskAll(LineReader& reader) {
  Commit commit{};
  bool answered = Take(InputType(reader), commit.type) &&
                  Take(InputScope(reader), commit.scope) &&
                  Take(InputSubject(reader), commit.subject) &&
                  Take(InputBody(reader), commit.body) &&
                  Take(InputBreakingChange(reader), commit.breaking_change) &&
                  Take(InputCloses(reader), commit.closes);
  if (!answered) return std::nullopt;
  return commit;
}

bool Same(const Commit& a, const Commit& b) {
  return a.type == b.type && a.scope == b.scope && a.subject == b.subject &&
         a.body == b.body && a.breaking_change == b.breaking_change &&
         a.closes == b.closes;
}

// Walks the message block by block; false at the first thing out of place.
bool LaidOut(std::string_view message, const Commit& commit) {
  auto take = [&message](std::string_view expected) {
    if (message.substr(0, expected.size()) != expected) return false;
    message.remove_prefix(expected.size());
    return true;
  };
  bool ok = take(commit.type->name) && take("(") && take(commit.scope) &&
            take("): ") && take(commit.subject) && take("\n\n");
  if (ok && commit.body) ok = take(*commit.body) && take("\n\n");
  if (ok && commit.breaking_change) {
    ok = take("BREAKING CHANGE: ") && take(*commit.breaking_change) && take("\n\n");
  }
  if (ok && commit.closes) ok = take("Closes fix ") && take(*commit.closes);
  return ok && message.empty();
}

int FuzzMessage(std::string_view input) {
  if (input.size() > kPipeRoom) return 0;
  int pipe_fds[2];
  Require(pipe2(pipe_fds, O_CLOEXEC) == 0, "pipe");
  Require(write(pipe_fds[1], input.data(), input.size()) ==
              static_cast<ssize_t>(input.size()),
          "the input fits the pipe");
  close(pipe_fds[1]);
  LineReader reader(pipe_fds[0]);
  std::optional<Commit> commit = AskAll(reader);
  close(pipe_fds[0]);

  std::optional<Commit> want = Model(input);
  Require(commit.has_value() == want.has_value(),
          "the questions end early exactly when the input runs out");
  if (!commit) return 0;
  Require(Same(*commit, *want), "the answers are the model's");
  Require(LaidOut(std::get<std::string>(GenerateCommit(*commit)), *commit),
          "the message is laid out block by block");
  return 0;
}

}  // namespace
}  // namespace gitmsg::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The questions print on standard output; keep the fuzzer's terminal clean.
  int null_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null_fd >= 0) {
    dup2(null_fd, STDOUT_FILENO);
    close(null_fd);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return gitmsg::fuzz::FuzzMessage(
      std::string_view(reinterpret_cast<const char*>(data), size));
}
