// A stand-in for git.exe under Wine, where there is no Windows git. It
// writes what it was given to the file named by FAKE_GIT_LOG: each word of
// its command line as the C runtime split it, one per line after "argv:",
// then, after "message:", the file that follows -F. It prints
// FAKE_GIT_OUTPUT to standard output and "on stderr" to standard error,
// and ends with the status in FAKE_GIT_STATUS (0 when unset); with
// FAKE_GIT_WAIT set it waits for a Ctrl-C first, which ends it with
// 0xC000013A, the status Windows gives; while it waits, the file named by
// FAKE_GIT_ALIVE, if set, exists, and Windows removes it as git ends,
// however it ends. Asked for
// `rev-parse --git-path COMMIT_EDITMSG`, it prints FAKE_GIT_EDITMSG; asked
// `commit --dry-run ...` (on a console, before the first question), it says
// there is something to commit; asked `rev-parse -q --verify HEAD` (by
// -hook, for the copy it keeps), it says there is no commit yet. Those
// three are not noted in FAKE_GIT_LOG.

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>

namespace {

std::string Utf8(const wchar_t* wide) {
  int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<size_t>(size > 0 ? size - 1 : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), size, nullptr, nullptr);
  return text;
}

std::string Variable(const wchar_t* name) {
  const wchar_t* value = _wgetenv(name);
  return value != nullptr ? Utf8(value) : std::string();
}

void Print(DWORD which, const std::string& text) {
  DWORD written = 0;
  WriteFile(GetStdHandle(which), text.data(), static_cast<DWORD>(text.size()), &written,
            nullptr);
}

// As Windows' default handler does; Wine's would end it with 0.
BOOL WINAPI EndLikeWindows(DWORD) {
  ExitProcess(0xC000013A);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc == 4 && std::wcscmp(argv[1], L"rev-parse") == 0) {
    Print(STD_OUTPUT_HANDLE, Variable(L"FAKE_GIT_EDITMSG") + "\n");
    return 0;
  }
  if (argc >= 3 && std::wcscmp(argv[1], L"commit") == 0 &&
      std::wcscmp(argv[2], L"--dry-run") == 0) {
    return 0;
  }
  if (argc == 5 && std::wcscmp(argv[1], L"rev-parse") == 0 &&
      std::wcscmp(argv[3], L"--verify") == 0) {
    return 1;
  }
  std::string log = "argv:\n";
  const wchar_t* message_path = nullptr;
  for (int i = 0; i < argc; ++i) {
    log += Utf8(argv[i]) + "\n";
    if (std::wcscmp(argv[i], L"-F") == 0 && i + 1 < argc) message_path = argv[i + 1];
  }
  log += "message:\n";
  if (message_path != nullptr) {
    if (std::FILE* file = _wfopen(message_path, L"rb")) {
      char chunk[4096];
      size_t got = 0;
      while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) log.append(chunk, got);
      std::fclose(file);
    }
  }
  const wchar_t* log_path = _wgetenv(L"FAKE_GIT_LOG");
  if (log_path != nullptr) {
    if (std::FILE* file = _wfopen(log_path, L"wb")) {
      std::fwrite(log.data(), 1, log.size(), file);
      std::fclose(file);
    }
  }
  // For a Ctrl-C while git runs: waits for it, as long as the test lets it.
  if (!Variable(L"FAKE_GIT_WAIT").empty()) {
    SetConsoleCtrlHandler(EndLikeWindows, TRUE);
    if (const wchar_t* alive = _wgetenv(L"FAKE_GIT_ALIVE")) {
      // Left open: the system closes it, and so removes the file, when
      // this process ends.
      CreateFileW(alive, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_ALWAYS,
                  FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    }
    Sleep(INFINITE);
  }
  Print(STD_OUTPUT_HANDLE, Variable(L"FAKE_GIT_OUTPUT"));
  Print(STD_ERROR_HANDLE, "on stderr\n");
  return std::atoi(Variable(L"FAKE_GIT_STATUS").c_str());
}
