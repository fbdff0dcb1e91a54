// mudatron.exe: the main window on Windows.

// windows.h first: the other system headers need its types.
#include <windows.h>

#include <commctrl.h>

#include "main_window.h"
#include "starter.h"
#ifdef MUDATRON_TEST_CHANNEL
#include "test_channel.h"
#endif

namespace {

void becomeDpiAware() {
  // Per-monitor (v2) where the system has it; the window follows WM_DPICHANGED.
  using SetContext = BOOL(WINAPI*)(HANDLE);
  auto set = reinterpret_cast<SetContext>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetProcessDpiAwarenessContext")));
  if (set != nullptr && set(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4)))) return;
  SetProcessDPIAware();
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
  becomeDpiAware();
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);

#ifdef MUDATRON_TEST_CHANNEL
  mudatron::windows::TestSetup setup = mudatron::windows::readTestSetup(GetCommandLineW());
  mudatron::windows::StandInStarter starter(setup.existing);
  mudatron::windows::MainWindow window(instance, setup.regional, starter);
  mudatron::windows::TestChannel channel(window, starter);
#else
  mudatron::windows::SystemStarter starter;
  mudatron::windows::MainWindow window(instance, mudatron::windows::systemRegional(), starter);
#endif
  if (window.create(showCommand) == nullptr) return 1;

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (window.preTranslate(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}
