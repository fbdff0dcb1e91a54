// bare-window.exe: the yardstick of mudatron.exe's start-up. A plain Win32 window with the
// same controls as the main window (the menu bar, the tab control with its seven tabs, a
// child window per page with its labels, logo and EDIT fields, the hint strip), created from
// the page tables with no model behind them: nothing converts, nothing is painted by hand.

#include <windows.h>
#include <commctrl.h>

#include <string>

#include "pages/main_model.h"
#include "view/window.h"

namespace {

std::wstring wide(std::u16string_view text) { return {text.begin(), text.end()}; }

LRESULT CALLBACK plainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcW(window, message, wParam, lParam);
}

int px(int twips) { return MulDiv(twips, 96, 1440); }

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_TAB_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = plainProc;
  windowClass.hInstance = instance;
  windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  windowClass.lpszClassName = L"BareWindow";
  RegisterClassW(&windowClass);

  HMENU bar = CreateMenu();
  for (const auto& menu : mudatron::view::menus()) {
    HMENU popup = CreatePopupMenu();
    AppendMenuW(popup, MF_STRING, 1, wide(menu.commandCaption).c_str());
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), wide(menu.caption).c_str());
  }
  const auto& area = mudatron::view::mainWindow().clientArea;
  HWND window = CreateWindowW(L"BareWindow", wide(mudatron::view::mainWindow().caption).c_str(),
                              WS_OVERLAPPEDWINDOW, px(area.x), px(area.y), px(area.width),
                              px(area.height) + 40, nullptr, bar, instance, nullptr);
  HWND tabs = CreateWindowW(WC_TABCONTROLW, L"", WS_CHILD | WS_VISIBLE | TCS_MULTILINE, 0, 0,
                            px(8055), px(5295), window, nullptr, instance, nullptr);
  const auto pages = mudatron::pages::MainModel::layouts();
  for (std::size_t i = 0; i < pages.size(); ++i) {
    std::wstring caption = wide(pages[i]->caption);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = caption.data();
    SendMessageW(tabs, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
    HWND page = CreateWindowW(L"BareWindow", L"", WS_CHILD | (i == 1 ? WS_VISIBLE : 0), 2, 50,
                              px(8000), px(4500), tabs, nullptr, instance, nullptr);
    for (const auto& label : pages[i]->labels) {
      CreateWindowW(L"STATIC", wide(label.caption).c_str(), WS_CHILD | WS_VISIBLE,
                    px(label.place.x), px(label.place.y), px(label.place.width),
                    px(label.place.height), page, nullptr, instance, nullptr);
    }
    CreateWindowW(L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_BITMAP, px(7320), px(720), 36, 33,
                  page, nullptr, instance, nullptr);
    for (const auto& field : pages[i]->fields) {
      CreateWindowW(L"STATIC", wide(field.accessibleName).c_str(), WS_CHILD, 0, 0, 1, 1, page,
                    nullptr, instance, nullptr);
      CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL,
                      px(field.place.x), px(field.place.y), px(field.place.width),
                      px(field.place.height), page, nullptr, instance, nullptr);
    }
  }
  CreateWindowW(L"STATIC", wide(mudatron::view::hintStrip().label.caption).c_str(),
                WS_CHILD | WS_VISIBLE | SS_CENTER, 0, px(5340), px(8055), px(195), window, nullptr,
                instance, nullptr);
  ShowWindow(window, show);
  UpdateWindow(window);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
