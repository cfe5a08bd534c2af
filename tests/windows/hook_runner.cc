// Runs a program as Git for Windows runs a hook: hook_runner PROGRAM
// ARGUMENTS... starts PROGRAM on this program's console with standard input
// from NUL and standard output sent to this program's standard error, waits
// for it and ends with its exit code. The arguments must hold no double
// quote and end in no backslash, which the simple quoting here takes for
// granted.

#include <windows.h>

#include <string>

int wmain(int argc, wchar_t** argv) {
  std::wstring command_line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) command_line += L' ';
    command_line += L'"';
    command_line += argv[i];
    command_line += L'"';
  }
  SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
  HANDLE null =
      CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  &inheritable, OPEN_EXISTING, 0, nullptr);
  HANDLE errors = GetStdHandle(STD_ERROR_HANDLE);
  if (null == INVALID_HANDLE_VALUE ||
      !SetHandleInformation(errors, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT)) {
    return 126;
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = null;
  startup.hStdOutput = errors;
  startup.hStdError = errors;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                      &startup, &process)) {
    return 127;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  return static_cast<int>(code);
}
