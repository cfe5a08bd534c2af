/*
 * Runs a private Xvfb with an xterm on it, sends that window input by running xdotool once per
 * action, and reads the results from files in a temporary directory. Launch must learn display_
 * first, because xterm and every xdotool call need it, and it sets window_ last, which is what
 * makes Ready() true. Screen dumps, the program's exit status and the servers' log all pass
 * through dir_. The waits for display, window, screen and status poll until a deadline of
 * kPatience, then give an empty, false or -1 result.
 */
#include "xterm_screen.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

namespace gitmsg::e2e {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPoll = std::chrono::milliseconds(50);
// Full paths, since execve does not search PATH.
constexpr const char* kXvfb = "/usr/bin/Xvfb";
constexpr const char* kXterm = "/usr/bin/xterm";
constexpr const char* kXdotool = "/usr/bin/xdotool";

// Starts `argv` with `env`, its output to `log` and `fd_3` (if not -1) as
// its descriptor 3; it gets SIGTERM should the test's process die first.
int Start(const std::vector<std::string>& argv, const Environment& env, int fd_3,
          const std::string& log) {
  // Both pointer arrays are built before the fork, so the child allocates no memory while another
  // thread's copy of the allocator lock may be held. They borrow from `argv` and `env`.
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& entry : env) envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);
  pid_t parent = getpid();
  pid_t pid = fork();
  if (pid != 0) return pid;
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  // The death signal covers only a parent that dies after prctl; a changed parent id shows that it
  // died before.
  if (getppid() != parent) _exit(127);
  int null = open("/dev/null", O_RDWR);
  // Appending lets Xvfb, xterm and a second attempt share one log without overwriting each other.
  int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  dup2(null, 0);
  dup2(out, 1);
  dup2(out, 2);
  // If `fd_3` is already 3, dup2 changes nothing, so the caller's descriptor must not be
  // close-on-exec.
  if (fd_3 != -1) dup2(fd_3, 3);
  execve(args[0], args.data(), envp.data());
  // _exit skips the exit handlers and buffered output copied from the test's process.
  _exit(127);
}

// The reset to -1 makes a second call harmless, and the guard matters: kill with 0 or -1 would
// signal whole groups of processes. The wait has no time limit.
void Stop(int& pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  pid = -1;
}

// The display number Xvfb writes to `fd` once it listens.
std::string ReadDisplay(int fd) {
  std::string number;
  auto deadline = Clock::now() + kPatience;
  while (Clock::now() < deadline) {
    pollfd readable{fd, POLLIN, 0};
    if (poll(&readable, 1, 100) <= 0) continue;
    char buffer[16];
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0) break;
    number.append(buffer, static_cast<size_t>(got));
    if (number.find('\n') != std::string::npos) break;
  }
  while (!number.empty() && (number.back() == '\n')) number.pop_back();
  return number;
}

// Lets text that wraps at a row's end still match: "hello wor\nld" and "hello world" both become
// "helloworld".
std::string Squeezed(const std::string& text) {
  std::string squeezed;
  for (char c : text) {
    if (c != ' ' && c != '\n') squeezed += c;
  }
  return squeezed;
}

std::vector<std::string> FilesIn(const std::string& dir, const std::string& prefix) {
  std::vector<std::string> names;
  if (DIR* listing = opendir(dir.c_str())) {
    while (dirent* entry = readdir(listing)) {
      std::string name = entry->d_name;
      if (name.rfind(prefix, 0) == 0) names.push_back(dir + "/" + name);
    }
    closedir(listing);
  }
  return names;
}

}  // namespace

bool XtermScreen::Available() {
  for (const char* tool : {kXvfb, kXterm, kXdotool}) {
    if (access(tool, X_OK) != 0) return false;
  }
  return true;
}

XtermScreen::XtermScreen(const std::vector<std::string>& argv, const std::string& cwd,
                         const Environment& env, const std::vector<std::string>& resources,
                         int columns, int rows) {
  // A server that another one raced for its display, or an xterm that
  // could not start, is tried once more before the test fails.
  for (int attempt = 0; attempt < 2 && !Ready(); ++attempt) {
    Stop(xterm_pid_);
    Stop(xvfb_pid_);
    Launch(argv, cwd, env, resources, columns, rows);
  }
}

void XtermScreen::Launch(const std::vector<std::string>& argv, const std::string& cwd,
                         const Environment& env, const std::vector<std::string>& resources,
                         int columns, int rows) {
  int display_pipe[2];
  if (pipe(display_pipe) != 0) return;
  xvfb_pid_ = Start({kXvfb, "-displayfd", "3", "-nolisten", "tcp", "-screen", "0",
                     "1600x1000x24"},
                    {"PATH=/usr/bin:/bin"}, display_pipe[1], dir_.path() + "/log");
  // With this copy of the write end closed, an Xvfb that dies gives ReadDisplay an end of file
  // instead of a wait until the deadline.
  close(display_pipe[1]);
  std::string number = ReadDisplay(display_pipe[0]);
  close(display_pipe[0]);
  if (number.empty()) {
    why_ = "Xvfb gave no display";
    return;
  }
  display_ = ":" + number;

  std::vector<std::string> args = {kXterm, "-u8", "-geometry",
                                   std::to_string(columns) + "x" + std::to_string(rows)};
  std::vector<std::string> all_resources = {
      "XTerm*printFileImmediate: " + dir_.path() + "/screen",
      "XTerm*printOptsImmediate: 1",
      "XTerm*VT100.translations: #override <Key>F12: print-immediate()"};
  all_resources.insert(all_resources.end(), resources.begin(), resources.end());
  for (const std::string& resource : all_resources) args.insert(args.end(), {"-xrm", resource});
  // The program's status is noted, then the window stays, to be read.
  args.insert(args.end(),
              {"-e", "/bin/sh", "-c",
               // Ctrl-C goes to the shell too, which lives on to note it.
               "trap : INT QUIT; cd \"$1\" && status=$2 && shift 2 && "
               "/usr/bin/env -i XTERM_VERSION=\"$XTERM_VERSION\" \"$@\"; "
               "echo $? >\"$status\"; exec tail -f /dev/null",
               "sh", cwd, dir_.path() + "/status"});
  // Order matters: after `shift 2`, env reads leading NAME=VALUE words as variables and the next
  // word as the command, so {"A=1"} and {"prog", "-x"} run as `A=1 prog -x`.
  args.insert(args.end(), env.begin(), env.end());
  args.insert(args.end(), argv.begin(), argv.end());
  // xterm itself needs a UTF-8 locale to write its screen dump in UTF-8;
  // the program under test gets `env` alone.
  xterm_pid_ = Start(args,
                     {"PATH=/usr/bin:/bin", "HOME=" + dir_.path(), "DISPLAY=" + display_,
                      "LC_ALL=C.UTF-8"},
                     -1, dir_.path() + "/log");
  auto deadline = Clock::now() + kPatience;
  while (Clock::now() < deadline) {
    RunResult found = Xdotool({"search", "--class", "xterm"});
    if (found.exit_code == 0 && !found.out.empty()) {
      // The search prints one window id per line; the first is kept.
      window_ = found.out.substr(0, found.out.find('\n'));
      break;
    }
    std::this_thread::sleep_for(kPoll);
  }
  if (window_.empty()) {
    why_ = "no xterm window on " + display_ + "; Xvfb and xterm said:\n" + ReadFile(dir_.path() + "/log");
    return;
  }
  // No window manager runs on this display to hand out focus.
  Xdotool({"windowfocus", "--sync", window_});
}

// The client stops before its server, and dir_, a member, is destroyed only after both have ended.
XtermScreen::~XtermScreen() {
  Stop(xterm_pid_);
  Stop(xvfb_pid_);
}

RunResult XtermScreen::Xdotool(const std::vector<std::string>& args) {
  RunOptions options;
  options.args = args;
  options.env = {"PATH=/usr/bin:/bin", "DISPLAY=" + display_};
  return Run(kXdotool, options);
}

void XtermScreen::Type(const std::string& text) {
  Xdotool({"windowfocus", "--sync", window_});
  EXPECT_EQ(Xdotool({"type", "--delay", "20", text}).exit_code, 0);
}

void XtermScreen::Key(const std::vector<std::string>& keys) {
  Xdotool({"windowfocus", "--sync", window_});
  std::vector<std::string> args = {"key", "--delay", "20"};
  args.insert(args.end(), keys.begin(), keys.end());
  EXPECT_EQ(Xdotool(args).exit_code, 0);
}

// With --usehints the numbers count character cells, not pixels. Without --sync, the resize may
// still be under way on return.
void XtermScreen::Resize(int columns, int rows) {
  EXPECT_EQ(Xdotool({"windowsize", "--usehints", window_, std::to_string(columns),
                     std::to_string(rows)})
                .exit_code,
            0);
}

std::string XtermScreen::Screen() {
  // A leftover dump would pass for the answer to the new key press.
  for (const std::string& old : FilesIn(dir_.path(), "screen")) unlink(old.c_str());
  auto deadline = Clock::now() + kPatience;
  while (Clock::now() < deadline) {
    // A key pressed before the window is mapped and focused is lost: press
    // it again until the rows come.
    Key({"F12"});
    // 40 polls of 50 ms give each press about two seconds. Repeated presses can leave several
    // dumps, so all are removed once one has text.
    for (int polls = 0; polls < 40; ++polls) {
      std::vector<std::string> dumps = FilesIn(dir_.path(), "screen");
      std::string text = dumps.empty() ? std::string() : ReadFile(dumps.front());
      if (!text.empty()) {
        for (const std::string& dump : dumps) unlink(dump.c_str());
        // xterm writes the right half of a wide character as U+FFFF.
        for (size_t at; (at = text.find("\xEF\xBF\xBF")) != std::string::npos;) {
          text.erase(at, 3);
        }
        while (!text.empty() && text.back() == '\n') text.pop_back();
        // A blank screen thus gives "\n", while an empty string means no dump came.
        return text + "\n";
      }
      std::this_thread::sleep_for(kPoll);
    }
  }
  return {};
}

bool XtermScreen::WaitFor(const std::string& text) {
  auto deadline = Clock::now() + kPatience;
  while (Clock::now() < deadline) {
    // Screen() has its own deadline, so the whole wait can last about twice kPatience. An empty
    // `text` matches at once.
    if (Squeezed(Screen()).find(Squeezed(text)) != std::string::npos) return true;
    std::this_thread::sleep_for(kPoll);
  }
  return false;
}

int XtermScreen::WaitForStatus() {
  std::string path = dir_.path() + "/status";
  auto deadline = Clock::now() + kPatience;
  while (Clock::now() < deadline) {
    struct stat info {};
    // The shell creates the file before echo fills it, so an empty file means not yet; the final
    // newline shows the number is whole, as in "130\n", read as 130.
    if (stat(path.c_str(), &info) == 0 && info.st_size > 0) {
      std::string text = ReadFile(path);
      if (text.back() == '\n') return std::stoi(text);
    }
    std::this_thread::sleep_for(kPoll);
  }
  return -1;
}

}  // namespace gitmsg::e2e
