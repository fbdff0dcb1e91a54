// mudatron.exe: the main window on Windows.

// windows.h first: the other system headers need its types.
#include <windows.h>

#include <commctrl.h>

#include "command_line.h"
#include "main_window.h"
#include "starter.h"
#include "windows_platform.h"
#ifdef MUDATRON_TEST_CHANNEL
#include "test_channel.h"
#endif

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  const mudatron::view::Window& shown = mudatron::windows::windowOfCommandLine(GetCommandLineW());

#ifdef MUDATRON_TEST_CHANNEL
  mudatron::windows::TestSetup setup = mudatron::windows::readTestSetup(GetCommandLineW());
  mudatron::windows::StandInStarter starter(setup.existing);
  mudatron::windows::TestPlatform platform(instance, setup.regional);
  mudatron::windows::MainWindow window(instance, platform, starter, shown);
  if (window.create(showCommand) == nullptr) return 1;
  mudatron::windows::TestChannel channel(window, platform, starter);
#else
  // Declared before the window, which takes both by reference: locals are destroyed in reverse
  // order, so the starter and the platform outlast it.
  mudatron::windows::SystemStarter starter;
  mudatron::windows::WindowsPlatform platform(instance, mudatron::windows::systemRegional());
  mudatron::windows::MainWindow window(instance, platform, starter, shown);
  if (window.create(showCommand) == nullptr) return 1;
#endif

  MSG message;
  BOOL got = 0;
  // GetMessageW returns -1 on failure, which a plain truth test would take for a message; above
  // zero is a message, zero is WM_QUIT.
  while ((got = GetMessageW(&message, nullptr, 0, 0)) > 0) {
    // Tab is taken here, before it is translated or reaches the control in focus; a message used
    // up this way is not dispatched.
    if (window.preTranslate(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  if (got < 0) {
    mudatron::windows::tellFailure(L"No se pudieron leer los mensajes de Windows");
    return 1;
  }
  // After WM_QUIT, wParam holds the code given to PostQuitMessage: 0 from onDestroy.
  return static_cast<int>(message.wParam);
}
