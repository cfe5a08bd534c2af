/*
 * Drives a program inside a detached tmux pane by running one short tmux client process per
 * action, so the state between calls lives in the tmux server and in a scratch folder. The
 * constructor starts that server on its own socket and wraps the program in a shell that writes
 * its exit status to a file. Input goes in through send-keys and paste-buffer, and output is read
 * back by capturing the pane. Nothing signals a change, so the waiting methods poll until a
 * condition holds or kPatience runs out.
 */
#include "tmux_screen.h"

#include <unistd.h>

#include <charconv>
#include <chrono>
#include <system_error>
#include <thread>

#include <gtest/gtest.h>

namespace gitmsg::e2e {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPoll = std::chrono::milliseconds(20);

// The text without its spaces and line ends: a row that wraps may end in a
// blank of its own (where a wide character did not fit), and tmux drops the
// blanks that end a row.
std::string Squeezed(const std::string& text) {
  std::string squeezed;
  for (char c : text) {
    if (c != ' ' && c != '\n') squeezed += c;
  }
  return squeezed;
}

std::string WithoutTrailingBlanks(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\n')) text.pop_back();
  return text;
}

}  // namespace

// The search resumes past the whole match, so "aa" is found once in "aaa". The needle must not be
// empty: an empty one would match at the same place forever.
int Occurrences(const std::string& haystack, const std::string& needle) {
  int count = 0;
  for (size_t at = haystack.find(needle); at != std::string::npos;
       at = haystack.find(needle, at + needle.size())) {
    ++count;
  }
  return count;
}

TmuxScreen::TmuxScreen(const std::vector<std::string>& argv, const std::string& cwd,
                       const Environment& env, int columns, int rows)
    : socket_(dir_.path() + "/socket"), status_(dir_.path() + "/status") {
  // The pane stays when the program ends, without a line of its own, so that
  // its last screen can be read.
  WriteFile(dir_.path() + "/tmux.conf",
            "set -g remain-on-exit on\nset -g remain-on-exit-format ''\n");
  std::vector<std::string> args{"-f",      dir_.path() + "/tmux.conf",
                                "new-session", "-d",
                                "-x",      std::to_string(columns),
                                "-y",      std::to_string(rows),
                                "-c",      cwd,
                                "--",      "/usr/bin/env",
                                "-i"};
  // The entries are NAME=value words, which env takes up to the first word without "=", here
  // /bin/sh. They must therefore stand between -i and the shell.
  args.insert(args.end(), env.begin(), env.end());
  // tmux does not always learn how a pane's program ended, so a shell
  // notes it: the exit status, or 128 and the number of the signal.
  args.insert(args.end(), {"/bin/sh", "-c", "\"$@\"; echo $? >\"$0\"", status_});
  // After sh -c's script the first word becomes $0, the status file, and the program with its
  // arguments becomes "$@", which keeps arguments with spaces whole.
  args.insert(args.end(), argv.begin(), argv.end());
  Tmux(args);
}

// Calls Run directly, since Tmux would fail the test if the server were already gone. The members
// still exist here, so the socket's path is still valid.
TmuxScreen::~TmuxScreen() {
  RunOptions options;
  options.args = {"-S", socket_, "kill-server"};
  options.env = {"PATH=/usr/bin:/bin"};
  (void)Run("/usr/bin/tmux", options);
}

std::string TmuxScreen::Tmux(const std::vector<std::string>& args) {
  RunOptions options;
  options.args = {"-S", socket_};
  options.args.insert(options.args.end(), args.begin(), args.end());
  options.env = {"PATH=/usr/bin:/bin", "HOME=" + dir_.path()};
  RunResult result = Run("/usr/bin/tmux", options);
  EXPECT_EQ(result.exit_code, 0) << "tmux " << args.front() << ": " << result.err;
  return result.out;
}

void TmuxScreen::Keys(const std::vector<std::string>& keys) {
  std::vector<std::string> args{"send-keys", "-t", "0"};
  args.insert(args.end(), keys.begin(), keys.end());
  Tmux(args);
}

void TmuxScreen::Bytes(const std::string& bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::vector<std::string> args{"send-keys", "-t", "0", "-H"};
  for (char c : bytes) {
    // Where char is signed, a byte such as 0xc3 would be negative and index before kHex. As
    // unsigned, 0x1b gives kHex[1] and kHex[11], "1b".
    auto byte = static_cast<unsigned char>(c);
    args.push_back({kHex[byte >> 4], kHex[byte & 0xf]});
  }
  Tmux(args);
}

void TmuxScreen::Paste(const std::string& text) {
  // The "--" lets the text begin with a dash.
  Tmux({"set-buffer", "-b", "paste", "--", text});
  Tmux({"paste-buffer", "-p", "-d", "-b", "paste", "-t", "0"});
}

void TmuxScreen::Play(const std::vector<KeyStep>& steps) {
  for (const KeyStep& step : steps) {
    if (!WaitFor(step.wait_for, step.count)) {
      // This failure is not a fatal one, so the caller runs on and HasFatalFailure() does not
      // report it.
      ADD_FAILURE() << "never saw " << step.count << " x \"" << step.wait_for
                    << "\"; the screen:\n"
                    << Screen();
      return;
    }
    Keys(step.keys);
  }
}

bool TmuxScreen::WaitFor(const std::string& text, int count) {
  std::string wanted = Squeezed(text);
  auto deadline = Clock::now() + kPatience;
  while (Clock::now() < deadline) {
    // Each capture is counted afresh: copies that were erased or scrolled off the pane no longer
    // count.
    if (Occurrences(Squeezed(Tmux({"capture-pane", "-p", "-t", "0"})), wanted) >= count) return true;
    std::this_thread::sleep_for(kPoll);
  }
  return false;
}

bool TmuxScreen::WaitForScreen(const std::function<bool(const std::string&)>& holds) {
  auto deadline = Clock::now() + kPatience;
  while (Clock::now() < deadline) {
    if (holds(Screen())) return true;
    std::this_thread::sleep_for(kPoll);
  }
  return false;
}

std::string TmuxScreen::Screen() {
  return WithoutTrailingBlanks(Tmux({"capture-pane", "-p", "-t", "0"})) + "\n";
}

std::string TmuxScreen::StyledScreen() {
  // An escape sequence after the last text ends the trimming, so blanks before it stay.
  return WithoutTrailingBlanks(Tmux({"capture-pane", "-p", "-e", "-t", "0"})) + "\n";
}

TmuxScreen::Cursor TmuxScreen::CursorAt() {
  std::string place = Tmux({"display-message", "-p", "-t", "0", "#{cursor_x} #{cursor_y}"});
  Cursor cursor;
  const char* end = place.data() + place.size();
  auto [after_column, error] = std::from_chars(place.data(), end, cursor.column);
  if (error == std::errc() && after_column < end) {
    // For "12 3" the first parse stops at the space, and the + 1 steps over it to read 3. A number
    // that does not parse leaves its field at -1.
    std::from_chars(after_column + 1, end, cursor.row);
  }
  return cursor;
}

void TmuxScreen::Resize(int columns, int rows) {
  Tmux({"resize-window", "-t", "0", "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

RunResult TmuxScreen::Wait() {
  RunResult result;
  auto deadline = Clock::now() + kPatience;
  while (Clock::now() < deadline) {
    std::string status = ReadFile(status_);
    // The shell creates the file before echo fills it; the newline comes last, so its presence
    // means the number is complete.
    if (status.ends_with("\n")) {
      int code = -1;
      std::from_chars(status.data(), status.data() + status.size(), code);
      // A status of 130, for example, becomes signal 2, and exit_code is left as RunResult sets
      // it.
      if (code > 128) {
        result.signal = code - 128;
      } else {
        result.exit_code = code;
      }
      result.out = Screen();
      return result;
    }
    std::this_thread::sleep_for(kPoll);
  }
  ADD_FAILURE() << "the program did not end; the screen:\n" << Screen();
  return result;
}

}  // namespace gitmsg::e2e
