/*
 * Runs programs as child processes with chosen streams, limits and environment, and builds test
 * fixtures on top of that. Run forks and execs, then feeds and drains the pipes until they close
 * or the deadline passes; WaitUntil reaps the child and Decode turns its status into a RunResult.
 * TempRepo supplies a repository and an isolated environment, which FakeGit extends by putting a
 * recording script first on PATH and reading back the files it leaves. PtySession drives a program
 * over a terminal instead, gathering its output in one growing buffer that WaitFor searches. Most
 * failures of the harness itself are reported as gtest failures rather than thrown.
 */
#include "harness.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <charconv>
#include <fstream>
#include <sstream>

#include <dirent.h>
#include <gtest/gtest.h>

extern char** environ;

namespace gitmsg::e2e {
namespace {

using Clock = std::chrono::steady_clock;

// The pointers borrow the buffers of `strings`, so that vector must outlive the result and stay
// unchanged. The closing null is the end mark execve needs; an empty list gives just that null.
std::vector<char*> CStrings(const std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (const std::string& s : strings) pointers.push_back(const_cast<char*>(s.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

// Exit with 3 gives exit_code 3 and signal 0; death by SIGKILL leaves exit_code at -1 and sets
// signal to 9.
RunResult Decode(int status) {
  RunResult result;
  if (WIFEXITED(status)) {
    result.exit_code = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.signal = WTERMSIG(status);
  }
  return result;
}

// Waits for `pid`, killing it once `deadline` has passed.
int WaitUntil(pid_t pid, Clock::time_point deadline) {
  int status = 0;
  for (;;) {
    // WNOHANG gives 0 while the child still runs, which lets the loop look at the clock. The child
    // is checked before the deadline, so one that has already ended is reported normally even when
    // time is up.
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return status;
    if (done < 0 && errno != EINTR) return 0;
    if (Clock::now() > deadline) {
      ADD_FAILURE() << "process " << pid << " did not end in time; killed";
      kill(pid, SIGKILL);
      // SIGKILL can't be caught or ignored, so this blocking wait collects the child and leaves no
      // zombie.
      waitpid(pid, &status, 0);
      return status;
    }
    usleep(2000);
  }
}

// Clamped at 0 because poll takes a negative timeout as "wait forever".
int MillisecondsLeft(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

// In the child, between fork and exec: puts each standard descriptor that
// is not the harness's pipe in the state the test asked for.
void SetUpStream(int fd, Stream stream) {
  const char* device = nullptr;
  // `device` stays null here, so the function returns with the descriptor closed. Pipes and files
  // return as well: Run's dup2 calls put those in place.
  if (stream == Stream::kClosed) close(fd);
  if (stream == Stream::kDevNull) device = "/dev/null";
  if (stream == Stream::kDevFull) device = "/dev/full";
  if (device == nullptr) return;
  int opened = open(device, fd == 0 ? O_RDONLY : O_WRONLY);
  if (opened < 0) _exit(125);
  // open takes the lowest free number. With stdin closed and stdout on /dev/null it gives 0, which
  // is copied to 1 and then closed, so stdin ends up closed again as asked.
  if (opened != fd) {
    dup2(opened, fd);
    close(opened);
  }
}

// In the child: default actions and an empty mask for the signals a test
// sends, whatever the test runner ignores or blocks, and the limits asked for.
void SetUpProcess(const RunOptions& options) {
  // An ignored signal stays ignored across exec, and so does a blocked one, so both must be undone
  // here.
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    signal(signal_number, SIG_DFL);
  }
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  if (options.file_size_limit) {
    signal(SIGXFSZ, SIG_IGN);
    // Soft and hard limit are equal, so the program can't raise its own limit without privilege.
    rlimit limit{*options.file_size_limit, *options.file_size_limit};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(125);
  }
  if (options.address_space_limit) {
    rlimit limit{*options.address_space_limit, *options.address_space_limit};
    if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(125);
  }
  // Comes after the defaults above, so that SIGINT, say, ends up ignored when the test lists it.
  for (int signal_number : options.ignored_signals) signal(signal_number, SIG_IGN);
  if (options.new_session && setsid() < 0) _exit(125);
}

// A regular file holding `content`, open at its start and close-on-exec;
// it has no name, so it goes when the last descriptor does. -1 on failure.
int AnonymousFile(const std::string& content) {
  char path[] = "/tmp/git-msg-test-input-XXXXXX";
  int fd = mkostemp(path, O_CLOEXEC);
  if (fd < 0) return -1;
  unlink(path);
  size_t done = 0;
  // write may take only part of the data, so the loop goes on from `done`.
  while (done < content.size()) {
    ssize_t n = write(fd, content.data() + done, content.size() - done);
    if (n <= 0) {
      close(fd);
      return -1;
    }
    done += static_cast<size_t>(n);
  }
  // The writes left the offset at the end, and a duplicated descriptor shares it; without the
  // rewind the program would read end of file at once.
  lseek(fd, 0, SEEK_SET);
  return fd;
}

}  // namespace

std::string GitMsgBinary() { return GIT_MSG_BINARY; }
std::string FakeGitDir() { return FAKE_GIT_DIR; }

// The prefix includes the "=", so setting PATH leaves PATHEXT alone. Every earlier entry for the
// name goes, and the new one is added at the end. An empty string yields "NAME=", which is not the
// same as removing the name.
void SetEnv(Environment& env, const std::string& name,
            const std::optional<std::string>& value) {
  std::string prefix = name + "=";
  for (auto it = env.begin(); it != env.end();) {
    it = it->compare(0, prefix.size(), prefix) == 0 ? env.erase(it) : it + 1;
  }
  if (value) env.push_back(prefix + *value);
}

// One deadline covers both the stream loop and the wait for the child. The loop ends when the
// pipes reach end of file, not when the program exits, so a grandchild that keeps stdout open can
// hold it until the deadline. Setup failures in the child show up as exit codes: 125 for streams,
// limits or session, 126 for chdir and 127 for execve.
RunResult Run(const std::string& program, const RunOptions& options) {
  int in[2], out[2], err[2];
  // Close-on-exec matters: the dup2 copies on 0 to 2 lose the flag and survive, while the
  // originals vanish. If the program kept its own copy of in[1], it would never see the end of its
  // input.
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 ||
      pipe2(err, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe: " << strerror(errno);
    return {};
  }
  std::vector<std::string> argv{options.argv0.value_or(program)};
  argv.insert(argv.end(), options.args.begin(), options.args.end());
  if (options.empty_argv) argv.clear();
  // Built before the fork, so the child needn't allocate memory for them. `argv` must not change
  // from here on, since c_argv points into it.
  auto c_argv = CStrings(argv);
  auto c_env = CStrings(options.env);
  int input_file = -1;
  if (options.stdin_stream == Stream::kFile) {
    input_file = AnonymousFile(options.input);
    if (input_file < 0) {
      ADD_FAILURE() << "input file: " << strerror(errno);
      return {};
    }
  }
  // Closed before the fork, so that no process ever holds the read end.
  if (options.stdout_stream == Stream::kReaderGone) close(out[0]);
  if (options.stderr_stream == Stream::kReaderGone) close(err[0]);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    // Must follow the dup2 calls, which would otherwise reopen a descriptor that was meant to be
    // closed.
    SetUpStream(0, options.stdin_stream);
    SetUpStream(1, options.stdout_stream);
    SetUpStream(2, options.stderr_stream);
    if (input_file >= 0) dup2(input_file, 0);
    SetUpProcess(options);
    // The harness ignores SIGPIPE further down, and a later child would inherit that through exec.
    signal(SIGPIPE, SIG_DFL);
    if (!options.cwd.empty() && chdir(options.cwd.c_str()) != 0) _exit(126);
    execve(program.c_str(), c_argv.data(), c_env.data());
    // _exit skips the exit handlers and buffered output the child inherited from the test runner.
    _exit(127);
  }
  // If the harness kept out[1] or err[1] open, reads would never report end of file and the loop
  // would run to the deadline.
  close(in[0]);
  close(out[1]);
  close(err[1]);
  if (input_file >= 0) close(input_file);
  // A program may exit without reading its input. The write must then fail with EPIPE instead of
  // killing the test runner. The setting stays in force after Run returns.
  signal(SIGPIPE, SIG_IGN);

  auto deadline = Clock::now() + options.timeout;
  RunResult collected;
  size_t written = 0;
  int in_fd = in[1];
  // With nothing to send, closing at once gives a program reading the pipe its end of file.
  if (options.input.empty() || options.stdin_stream != Stream::kPipe) {
    close(in_fd);
    in_fd = -1;
  } else {
    // POLLOUT promises only some room. A blocking write of a large input could stall while the
    // program is itself stuck on a full output pipe, and neither would move again.
    fcntl(in_fd, F_SETFL, O_NONBLOCK);
  }
  // poll skips negative descriptors, so -1 marks a stream as finished throughout the loop.
  int out_fd = options.stdout_stream == Stream::kReaderGone ? -1 : out[0];
  int err_fd = options.stderr_stream == Stream::kReaderGone ? -1 : err[0];
  while ((in_fd >= 0 || out_fd >= 0 || err_fd >= 0) && Clock::now() < deadline) {
    pollfd fds[3] = {{in_fd, POLLOUT, 0}, {out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
    if (poll(fds, 3, MillisecondsLeft(deadline)) < 0 && errno != EINTR) break;
    if (in_fd >= 0 && (fds[0].revents & (POLLOUT | POLLERR | POLLHUP))) {
      ssize_t n = write(in_fd, options.input.data() + written, options.input.size() - written);
      if (n > 0) written += static_cast<size_t>(n);
      // If the pipe takes 65536 bytes of 100000, `written` is 65536 and a later round sends the
      // other 34464. The pipe closes once all is sent, or on an error such as EPIPE; a full pipe
      // (EAGAIN) is just tried again.
      if ((n < 0 && errno != EAGAIN) || written == options.input.size()) {
        close(in_fd);
        in_fd = -1;
      }
    }
    for (int i = 1; i <= 2; ++i) {
      // POLLHUP can arrive with data still buffered, so reading goes on until read gives 0.
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char chunk[65536];
      ssize_t n = read(fds[i].fd, chunk, sizeof chunk);
      if (n > 0) {
        (i == 1 ? collected.out : collected.err).append(chunk, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        close(fds[i].fd);
        (i == 1 ? out_fd : err_fd) = -1;
      }
    }
  }
  // Anything still open here was left by a timeout or a failed poll.
  for (int fd : {in_fd, out_fd, err_fd}) {
    if (fd >= 0) close(fd);
  }
  RunResult result = Decode(WaitUntil(pid, deadline));
  result.out = std::move(collected.out);
  result.err = std::move(collected.err);
  return result;
}

// `dir_` is declared first in the class, so it exists before the two paths are built from it.
// TMPDIR lies beside the repository, so temporary files don't appear there as untracked.
TempRepo::TempRepo() : repo_(dir_.path() + "/repo"), tmpdir_(dir_.path() + "/tmp") {
  mkdir(repo_.c_str(), 0755);
  mkdir(tmpdir_.c_str(), 0755);
  Git({"init", "-q", "-b", "main"});
}

// This is the whole environment, not an addition to the runner's; just PATH is taken over. Fixed
// identities and dates keep them from varying the hash of an unsigned commit between runs.
Environment TempRepo::Env() const {
  const char* path = getenv("PATH");
  return {
      "HOME=" + dir_.path(),
      "TMPDIR=" + tmpdir_,
      "PATH=" + std::string(path != nullptr ? path : "/usr/bin:/bin"),
      "LANG=C",
      "GIT_CONFIG_NOSYSTEM=1",
      "GIT_AUTHOR_NAME=Test Author",
      "GIT_AUTHOR_EMAIL=author@example.com",
      "GIT_AUTHOR_DATE=2026-01-01T00:00:00Z",
      "GIT_COMMITTER_NAME=Test Committer",
      "GIT_COMMITTER_EMAIL=committer@example.com",
      "GIT_COMMITTER_DATE=2026-01-01T00:00:00Z",
  };
}

std::string TempRepo::Git(const std::vector<std::string>& args) const {
  RunOptions options;
  options.args = args;
  options.cwd = repo_;
  options.env = Env();
  // An absolute path, so a fake git on PATH is not picked up. The check below is non-fatal, and
  // output is returned even after a failure.
  RunResult result = Run("/usr/bin/git", options);
  EXPECT_EQ(result.exit_code, 0) << "git failed: " << result.err;
  return result.out;
}

void TempRepo::Stage(const std::string& name, const std::string& content) const {
  WriteFile(repo_ + "/" + name, content);
  Git({"add", "--", name});
}

// Calls Run directly because Git would fail the test, whereas a non-zero exit is a valid answer
// here: in a new repository HEAD names a branch with no commit yet.
bool TempRepo::HasCommit() const {
  RunOptions options;
  options.args = {"rev-parse", "--verify", "-q", "HEAD"};
  options.cwd = repo_;
  options.env = Env();
  return Run("/usr/bin/git", options).exit_code == 0;
}

std::string TempRepo::StoredMessage() const {
  std::string object = Git({"cat-file", "commit", "HEAD"});
  // The first blank line ends the headers. A signature header can't be mistaken for it, since git
  // starts its continuation lines with a space.
  size_t body = object.find("\n\n");
  return body == std::string::npos ? "" : object.substr(body + 2);
}

RunResult TempRepo::RunGitMsg(const std::vector<std::string>& args,
                              const std::string& input) const {
  RunOptions options;
  options.args = args;
  options.input = input;
  options.cwd = repo_;
  options.env = Env();
  return Run(GitMsgBinary(), options);
}

std::vector<std::string> TempRepo::LeftoverMessageFiles() const {
  std::vector<std::string> found;
  DIR* dir = opendir(tmpdir_.c_str());
  if (dir == nullptr) return found;
  while (dirent* entry = readdir(dir)) {
    // 11 is the length of "git_commit_".
    if (strncmp(entry->d_name, "git_commit_", 11) == 0) found.emplace_back(entry->d_name);
  }
  closedir(dir);
  return found;
}

// Keeps a reference to `repo`, which must outlive this object.
FakeGit::FakeGit(const TempRepo& repo) : repo_(repo) {
  // A directory of its own, so that several fake gits can share a repository.
  std::string pattern = repo.home() + "/fake-git-XXXXXX";
  // mkdtemp replaces the Xs in place, so `pattern` holds the real path afterwards.
  if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp: " << strerror(errno);
  bin_ = pattern + "/bin";
  record_ = pattern + "/record";
  mkdir(bin_.c_str(), 0755);
  mkdir(record_.c_str(), 0755);
  WriteFile(bin_ + "/git", ReadFile(FakeGitDir() + "/record.sh"), 0755);
}

// Takes the repository's PATH and puts `bin_` in front, so a lookup of "git" finds the fake while
// other tools are still found.
Environment FakeGit::Env() const {
  Environment env = repo_.Env();
  std::string path;
  for (const std::string& entry : env) {
    if (entry.compare(0, 5, "PATH=") == 0) path = entry.substr(5);
  }
  SetEnv(env, "PATH", bin_ + ":" + path);
  SetEnv(env, "FAKE_GIT_RECORD", record_);
  return env;
}

RunResult FakeGit::RunGitMsg(const std::vector<std::string>& args,
                             const std::string& input) const {
  RunOptions options;
  options.args = args;
  options.input = input;
  options.cwd = repo_.path();
  options.env = Env();
  return Run(GitMsgBinary(), options);
}

void FakeGit::Then(const std::string& shell_code) const {
  WriteFile(record_ + "/then", shell_code);
}

// No method of this class clears the record, so use a new FakeGit where a test needs a fresh
// answer.
bool FakeGit::Ran() const { return access((record_ + "/args").c_str(), F_OK) == 0; }

void FakeGit::OnRevParse(const std::string& shell_code) const {
  WriteFile(record_ + "/rev-parse", shell_code);
}

// "a\n\nb\n" gives "a", "" and "b": empty lines are kept, but the last newline adds no element.
std::vector<std::string> FakeGit::Lines(const std::string& name) const {
  std::vector<std::string> lines;
  std::istringstream text(ReadFile(record_ + "/" + name));
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> FakeGit::Args() const { return Lines("args"); }
std::vector<std::string> FakeGit::RevParseArgs() const { return Lines("rev-parse.args"); }

std::string FakeGit::MessagePath() const { return ReadFile(record_ + "/path"); }
std::string FakeGit::Message() const { return ReadFile(record_ + "/message"); }

std::string FakeGit::MessageMode() const {
  std::string mode = ReadFile(record_ + "/mode");
  if (!mode.empty() && mode.back() == '\n') mode.pop_back();
  return mode;
}

std::vector<std::pair<int, std::string>> FakeGit::Descriptors() const {
  return DescriptorsIn("fds");
}

std::vector<std::pair<int, std::string>> FakeGit::RevParseDescriptors() const {
  return DescriptorsIn("rev-parse.fds");
}

// The line "3 /dev/null" becomes {3, "/dev/null"}. The split is at the first space, so a target
// containing spaces stays whole; "3x /a" fails the test and is skipped, because parsing stops
// before the space.
std::vector<std::pair<int, std::string>> FakeGit::DescriptorsIn(const std::string& name) const {
  std::vector<std::pair<int, std::string>> descriptors;
  for (const std::string& line : Lines(name)) {
    size_t space = line.find(' ');
    int fd = -1;
    if (space == std::string::npos ||
        std::from_chars(line.data(), line.data() + space, fd).ptr != line.data() + space) {
      ADD_FAILURE() << "fake git recorded a bad descriptor line: " << line;
      continue;
    }
    descriptors.emplace_back(fd, line.substr(space + 1));
  }
  return descriptors;
}

std::string SetUpSigning(const TempRepo& repo) {
  const std::string key = repo.home() + "/signing_key";
  RunOptions keygen;
  keygen.args = {"-q", "-t", "ed25519", "-N", "", "-C", "throwaway", "-f", key};
  keygen.env = repo.Env();
  RunResult made = Run("/usr/bin/ssh-keygen", keygen);
  EXPECT_EQ(made.exit_code, 0) << "ssh-keygen (openssh-client) is needed: " << made.err;

  keygen.args = {"-l", "-f", key + ".pub"};
  std::string listed = Run("/usr/bin/ssh-keygen", keygen).out;
  // ssh-keygen -l prints the key size, the fingerprint, then the comment; the part from "SHA256:"
  // up to the next space is kept.
  size_t start = listed.find("SHA256:");
  std::string fingerprint =
      start == std::string::npos ? "" : listed.substr(start, listed.find(' ', start) - start);
  EXPECT_NE(fingerprint, "") << listed;

  // Each allowed-signers line starts with a principal. This one matches GIT_COMMITTER_EMAIL in
  // TempRepo::Env, tying the key to the test's committer.
  WriteFile(repo.home() + "/allowed_signers",
            "committer@example.com " + ReadFile(key + ".pub"));
  repo.Git({"config", "gpg.format", "ssh"});
  repo.Git({"config", "user.signingkey", key});
  repo.Git({"config", "gpg.ssh.allowedSignersFile", repo.home() + "/allowed_signers"});
  return fingerprint;
}

std::string AllQuestionsOnce() {
  std::string text = Catalogue();
  for (const char* question : {kTypeQuestion, kScopeQuestion, kSubjectQuestion, kBodyQuestion,
                               kBreakingChangeQuestion, kClosesQuestion}) {
    text += question;
    text += "\n";
  }
  return text;
}

// The one-letter option has its text on the same line after a tab; the longer ones have it on the
// next line after four spaces and a tab. A comparison of the whole text depends on these bytes.
std::string UsageText(const std::string& program) {
  return "Usage of " + program +
         ":\n"
         "  -S\t对commit进行签名\n"
         "  -amend\n    \t覆盖上次提交信息\n"
         "  -author\n    \t关于本软件开发者\n"
         "  -hook\n    \t作为git的prepare-commit-msg钩子运行\n";
}

PtySession::PtySession(const std::string& program, const std::vector<std::string>& args,
                       const std::string& cwd, const Environment& env) {
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), args.begin(), args.end());
  pid_ = pty_.Start(argv, cwd, env);
  if (pid_ < 0) ADD_FAILURE() << "starting " << program << " on a terminal: " << strerror(errno);
}

// The check on `pid_` matters: kill with -1 would signal every process the user may signal. Wait
// sets -1 once the child is reaped, as does nothing having been started.
PtySession::~PtySession() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
}

void PtySession::Write(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(master(), bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ADD_FAILURE() << "write to terminal: " << strerror(errno);
      return;
    }
    done += static_cast<size_t>(n);
  }
}

// False means no data in time, end of file or an error, so it doesn't prove that the program has
// ended.
bool PtySession::ReadSome(int timeout_ms) {
  pollfd fd{master(), POLLIN, 0};
  if (poll(&fd, 1, timeout_ms) <= 0) return false;
  char chunk[4096];
  ssize_t n = read(master(), chunk, sizeof chunk);
  if (n <= 0) return false;
  output_.append(chunk, static_cast<size_t>(n));
  return true;
}

// Counts from the start of all output on each pass, so a needle split across two reads is still
// found, and earlier appearances count too: to await a second prompt, pass 2. Matches don't
// overlap. `needle` must not be empty, as the search advances by its length.
bool PtySession::WaitFor(const std::string& needle, int count, std::chrono::seconds timeout) {
  auto deadline = Clock::now() + timeout;
  for (;;) {
    int seen = 0;
    for (size_t at = output_.find(needle); at != std::string::npos;
         at = output_.find(needle, at + needle.size())) {
      ++seen;
    }
    if (seen >= count) return true;
    if (Clock::now() >= deadline) return false;
    ReadSome(MillisecondsLeft(deadline));
  }
}

// Call this once per session, after the last Write. It drains first because a program blocked on a
// full terminal buffer could not end. `out` receives the whole session's output, with stdout and
// stderr mixed if both go to the terminal, and `err` stays empty.
RunResult PtySession::Wait(std::chrono::seconds timeout) {
  auto deadline = Clock::now() + timeout;
  while (ReadSome(50)) {
  }
  RunResult result = Decode(WaitUntil(pid_, deadline));
  // Picks up what the program wrote between the first drain and its end.
  while (ReadSome(0)) {
  }
  // The child has been reaped and its number may be reused, so the destructor must not signal it.
  pid_ = -1;
  result.out = output_;
  return result;
}

}  // namespace gitmsg::e2e
