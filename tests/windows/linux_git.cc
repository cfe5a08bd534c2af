// git.exe for Wine that is Linux's own git: it hands its words to the git
// named by LINUX_GIT (/usr/bin/git when unset) through Wine's
// __wine_unix_spawnvp, with the path after -F made a Linux path, and ends
// with git's status. git gets this program's current folder and the
// environment Wine was started with. A Linux program cannot write into a
// Wine pipe, so git's standard output and error go to a file, which is then
// copied to this program's standard output; its standard input is
// /dev/null. Only under Wine.

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using UnixSpawn = NTSTATUS(WINAPI*)(char* const argv[], int wait);
using UnixFileName = char*(CDECL*)(const wchar_t* dos_path);

std::string Utf8(const wchar_t* wide) {
  int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<size_t>(size > 0 ? size - 1 : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), size, nullptr, nullptr);
  return text;
}

template <typename Function>
Function Find(const wchar_t* module, const char* name) {
  return reinterpret_cast<Function>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(module), name)));
}

void CopyToStandardOutput(const wchar_t* path) {
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                            nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  char chunk[4096];
  DWORD got = 0;
  DWORD written = 0;
  while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0) {
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), chunk, got, &written, nullptr);
  }
  CloseHandle(file);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  auto spawn = Find<UnixSpawn>(L"ntdll.dll", "__wine_unix_spawnvp");
  auto unix_file_name = Find<UnixFileName>(L"kernel32.dll", "wine_get_unix_file_name");
  if (spawn == nullptr || unix_file_name == nullptr) {
    std::fputs("linux_git: not running under Wine\n", stderr);
    return 127;
  }
  wchar_t folder[MAX_PATH + 1];
  wchar_t output_path[MAX_PATH + 1];
  if (GetTempPathW(MAX_PATH + 1, folder) == 0 ||
      GetTempFileNameW(folder, L"git", 0, output_path) == 0) {
    std::fputs("linux_git: no file for git's output\n", stderr);
    return 127;
  }
  char* unix_output_path = unix_file_name(output_path);
  if (unix_output_path == nullptr) {
    DeleteFileW(output_path);
    std::fputs("linux_git: no Linux path for git's output\n", stderr);
    return 127;
  }
  const char* git = std::getenv("LINUX_GIT");
  std::vector<std::string> words{"/bin/sh", "-c",
                                 "output=$1; shift; exec \"$@\" </dev/null >\"$output\" 2>&1",
                                 "sh", unix_output_path, git != nullptr ? git : "/usr/bin/git"};
  HeapFree(GetProcessHeap(), 0, unix_output_path);
  for (int i = 1; i < argc; ++i) {
    bool is_message_path = std::wstring(argv[i - 1]) == L"-F";
    char* unix_path = is_message_path ? unix_file_name(argv[i]) : nullptr;
    words.push_back(unix_path != nullptr ? unix_path : Utf8(argv[i]));
    if (unix_path != nullptr) HeapFree(GetProcessHeap(), 0, unix_path);
  }
  std::vector<char*> pointers;
  for (std::string& word : words) pointers.push_back(word.data());
  pointers.push_back(nullptr);
  // With wait set, the result is git's exit status, or 255 when a signal
  // ended it.
  int status = static_cast<int>(spawn(pointers.data(), 1));
  CopyToStandardOutput(output_path);
  DeleteFileW(output_path);
  return status;
}
