// startup-probe PROGRAM [ARGUMENTS]: starts a window program, waits until its first window is
// shown and its message loop is idle, then ends it. Timed as a whole process, it measures how
// long a window program takes to come up (the window of mudatron.exe against bare-window.exe);
// it also prints its own measure, from the program's start: "shown MS" when a window of the
// program is first visible, "idle MS" when that window, painted, answers a message
// (bench/windows_startup.py reads them).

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
  LARGE_INTEGER frequency{};
  LARGE_INTEGER started{};
  QueryPerformanceFrequency(&frequency);
  const auto since = [&] {
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    return 1000.0 * static_cast<double>(now.QuadPart - started.QuadPart) /
           static_cast<double>(frequency.QuadPart);
  };
  QueryPerformanceCounter(&started);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(argv[1], line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    std::fprintf(stderr, "startup-probe: cannot start the program\n");
    return 1;
  }
  struct Search {
    DWORD process;
    HWND found;
  } search{process.dwProcessId, nullptr};
  const ULONGLONG deadline = GetTickCount64() + 30000;
  while (search.found == nullptr && GetTickCount64() < deadline) {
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
  const double shown = since();
  const DWORD waited = WaitForInputIdle(process.hProcess, 30000);
  // Once the window is up, its first painting is done when the program answers.
  DWORD_PTR result = 0;
  if (search.found != nullptr)
    SendMessageTimeoutW(search.found, WM_NULL, 0, 0, SMTO_NORMAL, 30000, &result);
  const double idle = since();
  if (search.found != nullptr) std::printf("shown %.2f\nidle %.2f\n", shown, idle);
  TerminateProcess(process.hProcess, 0);
  WaitForSingleObject(process.hProcess, 10000);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return waited == 0 && search.found != nullptr ? 0 : 1;
}
