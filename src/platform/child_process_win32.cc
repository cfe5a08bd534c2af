#include "platform/child_process.h"

#include <windows.h>

#include <new>

#include "platform/environment_win32.h"
#include "text/path_search.h"
#include "text/utf16.h"
#include "text/windows_command_line.h"

namespace gitmsg {
namespace {

std::string Utf8Variable(const wchar_t* name) {
  return Utf8FromUtf16(EnvironmentVariable(name).value_or(L""));
}

// Whether Windows looks for `name` in the current folder before PATH. As
// documented, NoDefaultCurrentDirectoryInExePath turns that off by being
// set, whatever its value; Wine's NeedCurrentDirectoryForExePathW takes an
// empty value for none, hence the second look.
bool SearchesCurrentFolder(std::string_view name) {
  return NeedCurrentDirectoryForExePathW(Utf16FromUtf8(name).c_str()) &&
         !EnvironmentVariable(L"NoDefaultCurrentDirectoryInExePath").has_value();
}

// Closes the handles it holds on every path.
class Handles {
 public:
  Handles() = default;
  ~Handles() {
    for (HANDLE handle : held_) CloseHandle(handle);
  }
  Handles(const Handles&) = delete;
  Handles& operator=(const Handles&) = delete;

  HANDLE Hold(HANDLE handle) {
    held_.push_back(handle);
    return handle;
  }
  void Close(HANDLE handle) {
    for (HANDLE& held : held_) {
      if (held == handle) {
        CloseHandle(held);
        held = held_.back();
        held_.pop_back();
        return;
      }
    }
  }

 private:
  std::vector<HANDLE> held_;
};

// The null device, inheritable, for git's standard input (and standard
// error when that is discarded).
HANDLE OpenNull() {
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE,
                     FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable, OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

// A piece of the pipe; 0 at its end or on an error.
size_t ReadPiece(HANDLE pipe, char* buffer, size_t size) {
  for (;;) {
    DWORD got = 0;
    if (ReadFile(pipe, buffer, static_cast<DWORD>(size), &got, nullptr) && got > 0) return got;
    if (GetLastError() != ERROR_MORE_DATA) return 0;
  }
}

// A job that ends every process in it when its last handle is closed.
// Windows closes a process's handles whenever it ends, killed or not, so
// git, and all git started, cannot outlive this process. Nothing when
// Windows cannot make one: git then runs outside a job.
HANDLE KillOnCloseJob() {
  HANDLE job = CreateJobObjectW(nullptr, nullptr);
  if (job == nullptr) return nullptr;
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  if (!SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
    CloseHandle(job);
    return nullptr;
  }
  return job;
}

// Once git has ended by itself, closing the job must not end what git left
// running on purpose (a file-system monitor, say).
void DropKillOnClose(HANDLE job) {
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION no_limits{};
  // Ignored on purpose: at worst those helpers end with this process.
  (void)SetInformationJobObject(job, JobObjectExtendedLimitInformation, &no_limits,
                                sizeof no_limits);
}

// Puts the suspended `process` in `job`, if there is one, before it can
// start anything, then lets it run: 0, or why it cannot run. Windows
// before 8 nests no job, so inside another one git stays outside ours,
// running all the same.
DWORD JoinJobAndResume(HANDLE job, const PROCESS_INFORMATION& process) {
  // Ignored on purpose, as said.
  if (job != nullptr) (void)AssignProcessToJobObject(job, process.hProcess);
  if (ResumeThread(process.hThread) != static_cast<DWORD>(-1)) return 0;
  DWORD error = GetLastError();
  TerminateProcess(process.hProcess, error);
  return error;
}

// Starts `program` with `command_line`, suspended. Standard error is the
// same handle as one of the other two, and those two alone are inherited:
// no other inheritable handle of this process reaches the child. (The list
// must not name a handle twice.)
DWORD Start(const std::string& program, const std::string& command_line,
            HANDLE input, HANDLE output, HANDLE error, PROCESS_INFORMATION& process) {
  HANDLE inherited[2] = {input, output};
  DWORD inherited_count = 2;
  SIZE_T size = 0;
  InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
  std::vector<char> list_room(size);
  auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(list_room.data());
  if (!InitializeProcThreadAttributeList(list, 1, 0, &size)) return GetLastError();
  DWORD result = 0;
  if (!UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited,
                                 inherited_count * sizeof(HANDLE), nullptr, nullptr)) {
    result = GetLastError();
  } else {
    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = input;
    startup.StartupInfo.hStdOutput = output;
    startup.StartupInfo.hStdError = error;
    startup.lpAttributeList = list;
    std::wstring wide_program = Utf16FromUtf8(program);
    std::wstring wide_line = Utf16FromUtf8(command_line);
    if (!CreateProcessW(wide_program.c_str(), wide_line.data(), nullptr, nullptr, TRUE,
                        EXTENDED_STARTUPINFO_PRESENT | CREATE_SUSPENDED, nullptr, nullptr,
                        &startup.StartupInfo, &process)) {
      result = GetLastError();
    }
  }
  DeleteProcThreadAttributeList(list);
  return result;
}

}  // namespace

const std::string_view kSearchPathName = "%PATH%";

bool IsExecutableFile(const std::string& path) {
  DWORD attributes = GetFileAttributesW(Utf16FromUtf8(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::variant<std::string, LookupFailure> FindProgram(std::string_view name) {
  return FindInWindowsPath(Utf8Variable(L"PATH"), Utf8Variable(L"PATHEXT"), name,
                           SearchesCurrentFolder(name), Utf8FromUtf16(CurrentFolder()),
                           IsExecutableFile);
}

ChildResult RunCapturingOutput(const std::string& program,
                               const std::vector<std::string>& argv,
                               ErrorStream error_stream) {
  Handles handles;
  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
  if (!CreatePipe(&read_end, &write_end, nullptr, 0)) {
    return {StartFailed{static_cast<int>(GetLastError())}, {}};
  }
  handles.Hold(read_end);
  handles.Hold(write_end);
  HANDLE null_device = OpenNull();
  if (null_device == INVALID_HANDLE_VALUE ||
      !SetHandleInformation(write_end, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT)) {
    DWORD error = GetLastError();
    if (null_device != INVALID_HANDLE_VALUE) CloseHandle(null_device);
    return {StartFailed{static_cast<int>(error)}, {}};
  }
  handles.Hold(null_device);

  HANDLE output_handle = error_stream == ErrorStream::kAlone ? null_device : write_end;
  HANDLE error_handle = error_stream == ErrorStream::kDiscarded ? null_device : write_end;
  PROCESS_INFORMATION process{};
  DWORD start_error = Start(program, WindowsCommandLine(argv), null_device, output_handle,
                            error_handle, process);
  // The child has its copies: ours would keep the pipe from ending.
  handles.Close(write_end);
  handles.Close(null_device);
  if (start_error != 0) return {StartFailed{static_cast<int>(start_error)}, {}};
  handles.Hold(process.hProcess);
  HANDLE job = KillOnCloseJob();
  if (job != nullptr) handles.Hold(job);
  DWORD resume_error = JoinJobAndResume(job, process);
  CloseHandle(process.hThread);
  if (resume_error != 0) return {StartFailed{static_cast<int>(resume_error)}, {}};

  std::string output;
  bool output_kept = ReadToEnd(
      [&](char* buffer, size_t size) { return ReadPiece(read_end, buffer, size); }, output);
  WaitForSingleObject(process.hProcess, INFINITE);
  if (job != nullptr) DropKillOnClose(job);
  DWORD exit_code = 0;
  if (!GetExitCodeProcess(process.hProcess, &exit_code)) {
    return {StartFailed{static_cast<int>(GetLastError())}, std::move(output), !output_kept};
  }
  // Passed on whole: 128 stays 128, and 0xC000013A keeps its bits.
  return {Exited{static_cast<int>(exit_code)}, std::move(output), !output_kept};
}

}  // namespace gitmsg
