// The Windows platform files against the system (here, Wine).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>
#include <windows.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/child_process.h"
#include "platform/error.h"
#include "platform/input.h"
#include "platform/temp_file.h"
#include "text/utf16.h"

namespace gitmsg {
namespace {

TEST(Win32TextTest, RoundTripsThroughUtf16) {
  const std::string cases[] = {"", "git", "修复 登录", "😀 emoji", "a\r\nb"};
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(Utf8FromUtf16(Utf16FromUtf8(text)), text);
  }
  EXPECT_EQ(Utf16FromUtf8("修"), L"\u4fee");
  EXPECT_EQ(Utf16FromUtf8("😀"), L"\xd83d\xde00");
}

// Windows' texts and Wine's are not the same words; either will do, whole
// and without the line end the system puts after it.
TEST(SystemReasonTest, IsTheSystemsUsEnglishTextWithoutItsLineEnd) {
  std::string reason = SystemReason(ERROR_FILE_NOT_FOUND);
  EXPECT_TRUE(reason == "The system cannot find the file specified." ||
              reason == "File not found.")
      << reason;
  reason = SystemReason(ERROR_PATH_NOT_FOUND);
  EXPECT_TRUE(reason == "The system cannot find the path specified." ||
              reason == "Path not found.")
      << reason;
  EXPECT_EQ(SystemReason(0x7fff0000), "error 2147418112");
  Error no_memory = NoMemory("read git output");
  EXPECT_EQ(no_memory.message, "read git output: " + SystemReason(ERROR_NOT_ENOUGH_MEMORY));
}

// A fresh folder under Windows' temporary folder, removed with its files.
class ScratchFolder {
 public:
  ScratchFolder() {
    path_ = TempDirectory() + "git-msg-test-" + std::to_string(GetCurrentProcessId()) +
            "-" + std::to_string(GetTickCount64());
    CreateDirectoryW(Utf16FromUtf8(path_).c_str(), nullptr);
  }
  ~ScratchFolder() {
    for (const std::string& name : Names()) {
      DeleteFileW(Utf16FromUtf8(path_ + "\\" + name).c_str());
    }
    RemoveDirectoryW(Utf16FromUtf8(path_).c_str());
  }
  const std::string& path() const { return path_; }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW(Utf16FromUtf8(path_ + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
      std::string name = Utf8FromUtf16(found.cFileName);
      if (name != "." && name != "..") names.push_back(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
  }

 private:
  std::string path_;
};

TEST(TempFileTest, MakesAGitCommitFileAndRemovesIt) {
  ScratchFolder folder;
  {
    auto created = TempFile::Create(folder.path());
    ASSERT_TRUE(std::holds_alternative<TempFile>(created));
    const TempFile& file = std::get<TempFile>(created);
    std::string prefix = folder.path() + "\\git_commit_";
    ASSERT_EQ(file.path().substr(0, prefix.size()), prefix);
    EXPECT_EQ(file.path().find_first_not_of("0123456789", prefix.size()), std::string::npos);
    EXPECT_FALSE(std::get<TempFile>(created).Write("feat: 登录\n").has_value());
    EXPECT_EQ(folder.Names().size(), 1u);
  }
  EXPECT_TRUE(folder.Names().empty());
}

TEST(TempFileTest, NamesTheFolderWhenItCannotCreate) {
  auto created = TempFile::Create("C:\\no such folder");
  ASSERT_TRUE(std::holds_alternative<Error>(created));
  const Error& error = std::get<Error>(created);
  std::string prefix = "open C:\\no such folder\\git_commit_";
  EXPECT_EQ(error.message.substr(0, prefix.size()), prefix);
  std::string reason = ": " + SystemReason(ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(error.message.substr(error.message.size() - reason.size()), reason);
}

TEST(DirectoryOfTest, KeepsTheDrive) {
  struct Case {
    std::string_view path;
    std::string want;
  };
  const Case cases[] = {
      {".git\\COMMIT_EDITMSG", ".git"},
      {".git/COMMIT_EDITMSG", ".git"},
      {"C:\\repo\\.git\\COMMIT_EDITMSG", "C:\\repo\\.git"},
      {"C:/repo/.git/COMMIT_EDITMSG", "C:/repo/.git"},
      {"C:\\COMMIT_EDITMSG", "C:\\"},
      {"d:/COMMIT_EDITMSG", "d:/"},
      {"C:COMMIT_EDITMSG", "C:"},
      {"C:.git\\COMMIT_EDITMSG", "C:.git"},
      {"\\COMMIT_EDITMSG", "\\"},
      {"\\\\server\\share\\COMMIT_EDITMSG", "\\\\server\\share"},
      {"COMMIT_EDITMSG", "."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(DirectoryOf(c.path), c.want);
  }
}

// "C:" is drive C's current folder, not its root.
TEST(TempFileTest, MakesTheFileInTheDrivesCurrentFolder) {
  ScratchFolder folder;
  wchar_t previous[MAX_PATH + 1];
  ASSERT_NE(GetCurrentDirectoryW(MAX_PATH + 1, previous), 0u);
  ASSERT_TRUE(SetCurrentDirectoryW(Utf16FromUtf8(folder.path()).c_str()));
  std::string drive = folder.path().substr(0, 2);
  {
    auto created = TempFile::Create(DirectoryOf(drive + "COMMIT_EDITMSG"));
    ASSERT_TRUE(std::holds_alternative<TempFile>(created));
    EXPECT_EQ(std::get<TempFile>(created).path().substr(0, 13), drive + "git_commit_");
    EXPECT_EQ(folder.Names().size(), 1u);
  }
  EXPECT_TRUE(folder.Names().empty());
  SetCurrentDirectoryW(previous);
}

// Sets the variable to `value`, or unsets it for nothing, and puts back
// what it was when the test ends.
class ScopedVariable {
 public:
  ScopedVariable(const wchar_t* name, const std::optional<std::string>& value) : name_(name) {
    DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
    if (size != 0) {
      std::wstring old(size, L'\0');
      old.resize(GetEnvironmentVariableW(name, old.data(), size));
      old_ = old;
    }
    SetEnvironmentVariableW(name, value ? Utf16FromUtf8(*value).c_str() : nullptr);
  }
  ~ScopedVariable() { SetEnvironmentVariableW(name_, old_ ? old_->c_str() : nullptr); }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const wchar_t* name_;
  std::optional<std::wstring> old_;
};

// A path of more than MAX_PATH characters under `base`, nine folders of
// 30 characters deep, and each folder on the way to it.
std::vector<std::string> LongPathSteps(const std::string& base) {
  std::vector<std::string> steps;
  std::string path = base;
  for (char part = '1'; part <= '9'; ++part) {
    path += '\\';
    path += part;
    path.append(29, 'x');
    steps.push_back(path);
  }
  return steps;
}

std::string LongPath(const std::string& base) { return LongPathSteps(base).back(); }

// Where GetTempPathW gives up, on a folder of MAX_PATH characters or
// more, the folder comes from the same variables in the same order.
TEST(TempDirectoryTest, TakesTmpTempOrUserProfileEvenWhenTheyAreLong) {
  const std::string short_folder = R"(C:\short)";
  const std::string long_tmp = LongPath(R"(C:\tmp)");
  const std::string long_temp = LongPath(R"(C:\temp)");
  const std::string long_profile = LongPath(R"(C:\Users\someone)");
  ASSERT_GE(long_tmp.size(), static_cast<size_t>(MAX_PATH));
  struct Case {
    std::optional<std::string> tmp;
    std::optional<std::string> temp;
    std::optional<std::string> user_profile;
    std::string want;
  };
  const Case cases[] = {
      {long_tmp, short_folder, short_folder, long_tmp + "\\"},
      {long_tmp + "\\", short_folder, short_folder, long_tmp + "\\"},
      {std::nullopt, long_temp, short_folder, long_temp + "\\"},
      {"", long_temp, short_folder, long_temp + "\\"},
      {std::nullopt, std::nullopt, long_profile, long_profile + "\\"},
      // Not long: GetTempPathW's own answer.
      {short_folder, long_temp, long_profile, short_folder + "\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("TMP=" + c.tmp.value_or("(unset)") + " TEMP=" + c.temp.value_or("(unset)"));
    ScopedVariable tmp(L"TMP", c.tmp);
    ScopedVariable temp(L"TEMP", c.temp);
    ScopedVariable user_profile(L"USERPROFILE", c.user_profile);
    EXPECT_EQ(TempDirectory(), c.want);
  }
}

// Made and removed in a folder whose path is longer than MAX_PATH, and
// named to git in the usual form.
TEST(TempFileTest, MakesAndRemovesTheFileInALongFolder) {
  ScratchFolder folder;
  std::vector<std::string> made = LongPathSteps(folder.path());
  const std::string& long_folder = made.back();
  for (const std::string& path : made) {
    ASSERT_TRUE(CreateDirectoryW(Utf16FromUtf8(R"(\\?\)" + path).c_str(), nullptr)) << path;
  }
  {
    auto created = TempFile::Create(long_folder + "\\");
    ASSERT_TRUE(std::holds_alternative<TempFile>(created)) << std::get<Error>(created).message;
    const TempFile& file = std::get<TempFile>(created);
    EXPECT_EQ(file.path().substr(0, long_folder.size() + 12), long_folder + "\\git_commit_");
    EXPECT_NE(GetFileAttributesW(Utf16FromUtf8(R"(\\?\)" + file.path()).c_str()),
              INVALID_FILE_ATTRIBUTES);
  }
  WIN32_FIND_DATAW found{};
  HANDLE search =
      FindFirstFileW(Utf16FromUtf8(R"(\\?\)" + long_folder + "\\git_commit_*").c_str(), &found);
  EXPECT_EQ(search, INVALID_HANDLE_VALUE) << "left: " << Utf8FromUtf16(found.cFileName);
  if (search != INVALID_HANDLE_VALUE) FindClose(search);
  for (auto path = made.rbegin(); path != made.rend(); ++path) {
    RemoveDirectoryW(Utf16FromUtf8(R"(\\?\)" + *path).c_str());
  }
}

// Keys typed on a console: each UTF-16 unit is one key-down event, and
// Enter gives "\r\n" in line mode.
void TypeOnConsole(HANDLE input, std::wstring_view text) {
  std::vector<INPUT_RECORD> events;
  for (wchar_t unit : text) {
    INPUT_RECORD event{};
    event.EventType = KEY_EVENT;
    event.Event.KeyEvent.bKeyDown = TRUE;
    event.Event.KeyEvent.wRepeatCount = 1;
    event.Event.KeyEvent.wVirtualKeyCode = unit == L'\r' ? VK_RETURN : 0;
    event.Event.KeyEvent.uChar.UnicodeChar = unit;
    events.push_back(event);
  }
  DWORD written = 0;
  ASSERT_TRUE(WriteConsoleInputW(input, events.data(), static_cast<DWORD>(events.size()),
                                 &written));
  ASSERT_EQ(written, events.size());
}

// A console line longer than one read comes in whole characters: a pair of
// surrogates cut by the read is finished in the same read, and no read
// gives more than was asked. Ctrl-Z at the start of a line is the end.
TEST(ReadInputTest, ReadsAConsoleLineInWholeCharacters) {
  HANDLE input = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE,
                             FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                             nullptr);
  DWORD mode = 0;
  // Wine gives a console only to a program started on a terminal:
  // windows.console_input runs this test on one.
  ASSERT_TRUE(input != INVALID_HANDLE_VALUE && GetConsoleMode(input, &mode))
      << "this test needs a console; run it on a terminal";
  // Lines as the user types them, without their echo, which on Wine's
  // console waits on the terminal for every character.
  ASSERT_TRUE(SetConsoleMode(input, (mode | ENABLE_LINE_INPUT) & ~DWORD{ENABLE_ECHO_INPUT}));
  int fd = _open_osfhandle(reinterpret_cast<intptr_t>(input), _O_RDONLY | _O_BINARY);
  ASSERT_GE(fd, 0);
  ASSERT_TRUE(IsTerminal(fd));
  // A 4096-byte read asks for 1364 units: the emoji's pair is cut after
  // the 1364th.
  std::string line;
  for (int i = 0; i < 1363; ++i) line += "中";
  line += "😀 登录";
  TypeOnConsole(input, Utf16FromUtf8(line + "\r"));
  std::string got;
  char buffer[4096];
  while (got.size() < line.size() + 2) {
    long size = ReadInput(fd, buffer, sizeof buffer);
    ASSERT_GT(size, 0);
    std::string piece(buffer, static_cast<size_t>(size));
    EXPECT_EQ(Utf8FromUtf16(Utf16FromUtf8(piece)), piece) << "a character was cut";
    got += piece;
  }
  EXPECT_EQ(got, line + "\r\n");
  TypeOnConsole(input, L"\x1a\r");
  EXPECT_EQ(ReadInput(fd, buffer, sizeof buffer), 0);
  EXPECT_EQ(ReadInput(fd, buffer, kMinimumReadSize - 1), -1);
  _close(fd);
}

// A pipe whose writer has gone, as standard input: what was written,
// then the end. ReadFile says ERROR_BROKEN_PIPE there, not a read of 0.
TEST(PipeInputTest, EndsWhereTheWriterHasGone) {
  for (const std::string& written : {std::string("1\r\napi\r\n"), std::string()}) {
    SCOPED_TRACE("written: " + written);
    HANDLE read_end = nullptr;
    HANDLE write_end = nullptr;
    ASSERT_TRUE(CreatePipe(&read_end, &write_end, nullptr, 0));
    DWORD count = 0;
    ASSERT_TRUE(written.empty() || WriteFile(write_end, written.data(),
                                             static_cast<DWORD>(written.size()), &count, nullptr));
    CloseHandle(write_end);
    int fd = _open_osfhandle(reinterpret_cast<intptr_t>(read_end), _O_RDONLY | _O_BINARY);
    ASSERT_GE(fd, 0);
    EXPECT_FALSE(IsTerminal(fd));
    char buffer[64];
    std::string got;
    long size = 0;
    while ((size = ReadInput(fd, buffer, sizeof buffer)) > 0) {
      got.append(buffer, static_cast<size_t>(size));
    }
    EXPECT_EQ(size, 0);
    EXPECT_EQ(got, written);
    EXPECT_EQ(ReadInput(fd, buffer, sizeof buffer), 0) << "the end, again";
    EXPECT_FALSE(ReadFile(read_end, buffer, sizeof buffer, &count, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BROKEN_PIPE));
    _close(fd);
  }
}

TEST(RunCapturingOutputTest, PassesOnTheExitCodeWholeAndTheOutputInOrder) {
  std::string cmd = "C:\\windows\\system32\\cmd.exe";
  struct Case {
    std::string script;
    int want_status;
    std::string want_output;
  };
  const Case cases[] = {
      {"exit 0", 0, ""},
      {"exit 1", 1, ""},
      {"exit 128", 128, ""},
      {"echo out& echo err>&2& echo out2& exit 3", 3, "out\r\nerr\r\nout2\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    ChildResult result = RunCapturingOutput(cmd, {"cmd", "/d", "/c", c.script});
    ASSERT_TRUE(std::holds_alternative<Exited>(result.end));
    EXPECT_EQ(std::get<Exited>(result.end).status, c.want_status);
    EXPECT_EQ(result.output, c.want_output);
  }
}

TEST(RunCapturingOutputTest, DiscardsStandardErrorWhenAsked) {
  ChildResult result = RunCapturingOutput("C:\\windows\\system32\\cmd.exe",
                                          {"cmd", "/d", "/c", "echo out& echo err>&2"},
                                          ErrorStream::kDiscarded);
  EXPECT_EQ(result.output, "out\r\n");
}

TEST(RunCapturingOutputTest, GivesTheSystemsErrorWhenTheProgramCannotStart) {
  ChildResult result = RunCapturingOutput("C:\\no\\such.exe", {"such"});
  ASSERT_TRUE(std::holds_alternative<StartFailed>(result.end));
  EXPECT_EQ(std::get<StartFailed>(result.end).errnum, ERROR_PATH_NOT_FOUND);
}

}  // namespace
}  // namespace gitmsg
