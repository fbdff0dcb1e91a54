// startup-probe PROGRAM [ARGUMENTS]: starts a window program, waits until its first window is
// shown and its message loop is idle, then ends it. Timed as a whole process, it measures how
// long a window program takes to come up (the window of mudatron.exe against bare-window.exe).

#include <windows.h>

#include <cstdio>
#include <string>

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: startup-probe PROGRAM [ARGUMENTS]\n");
    return 2;
  }
  std::wstring line;
  for (int i = 1; i < argc; ++i) line += (i > 1 ? L" \"" : L"\"") + std::wstring(argv[i]) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(argv[1], line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    std::fprintf(stderr, "startup-probe: cannot start the program\n");
    return 1;
  }
  const DWORD waited = WaitForInputIdle(process.hProcess, 30000);
  struct Search {
    DWORD process;
    HWND found;
  } search{process.dwProcessId, nullptr};
  for (int attempt = 0; attempt < 3000 && search.found == nullptr; ++attempt) {
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
          auto* s = reinterpret_cast<Search*>(data);
          DWORD owner = 0;
          GetWindowThreadProcessId(window, &owner);
          if (owner == s->process && IsWindowVisible(window)) {
            s->found = window;
            return FALSE;
          }
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    if (search.found == nullptr) Sleep(1);
  }
  // Once the window is up, its first painting is done when the program answers.
  DWORD_PTR result = 0;
  if (search.found != nullptr)
    SendMessageTimeoutW(search.found, WM_NULL, 0, 0, SMTO_NORMAL, 30000, &result);
  TerminateProcess(process.hProcess, 0);
  WaitForSingleObject(process.hProcess, 10000);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return waited == 0 && search.found != nullptr ? 0 : 1;
}
