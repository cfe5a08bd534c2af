#include "platform/process_setup.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <shellapi.h>

#include "platform/environment_win32.h"
#include "text/utf16.h"

namespace gitmsg {

namespace {


// Ctrl-C, Ctrl-Break or closing the console while no message file exists:
// the tool ends at once with the status of a Ctrl-C and prints nothing.
// Left to the default handler, Wine ends it with 0. The message file's own
// handler, added later, runs before this one.
BOOL WINAPI End(DWORD) {
  TerminateProcess(GetCurrentProcess(), kCtrlCStatus);
  return TRUE;
}

}  // namespace

// The C runtime's descriptors 0 to 2 carry the standard handles. One that
// is free at start is filled with NUL, so that the message file cannot be
// given that number and catch what the tool prints. Windows sends no
// SIGPIPE and reaps no child early.
void PrepareProcess() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (_get_osfhandle(fd) == -1) {
      // Nothing better to do if even NUL cannot be opened.
      (void)_open("NUL", _O_RDWR | _O_BINARY);
    }
  }
  SetConsoleCtrlHandler(End, TRUE);
}

std::optional<std::string> EnvironmentValue(std::string_view name) {
  std::optional<std::wstring> value =
      EnvironmentVariable(std::wstring(name.begin(), name.end()).c_str());
  if (!value) return std::nullopt;
  return Utf8FromUtf16(*value);
}

ProgramArguments::ProgramArguments(int argc, char** argv) {
  int count = 0;
  wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
  if (words != nullptr) {
    for (int i = 0; i < count; ++i) converted_.push_back(Utf8FromUtf16(words[i]));
    LocalFree(words);
  } else {
    converted_.assign(argv, argv + argc);
  }
  // Views only once every word is in place.
  if (!converted_.empty()) program_ = converted_.front();
  for (size_t i = 1; i < converted_.size(); ++i) arguments_.emplace_back(converted_[i]);
}

}  // namespace gitmsg
