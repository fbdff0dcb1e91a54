#include "dialogs.h"

#include <algorithm>
#include <map>

#include "gdi.h"
#include "view/window.h"

namespace mudatron::windows {

namespace {

constexpr wchar_t kDialogClass[] = L"MudatronDialog";
constexpr int kButtonId = IDOK;

struct DialogState {
  const DialogPlan* plan = nullptr;
  UINT dpi = 96;
  Brush ownFace;  // the plan's face, when it has one
  HBRUSH face = nullptr;
  COLORREF text = 0;
  SolidPens pens;
  bool closed = false;
};

DialogState* stateOf(HWND window) {
  return reinterpret_cast<DialogState*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

void paintLines(HDC dc, DialogState& state) {
  for (const LineLayout& line : state.plan->lines) {
    const Selection pen(dc, state.pens.get(rgb(line.colour), std::max(1, line.width)));
    MoveToEx(dc, px(line.x1, state.dpi), px(line.y1, state.dpi), nullptr);
    LineTo(dc, px(line.x2, state.dpi), px(line.y2, state.dpi));
  }
}

LRESULT CALLBACK dialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  DialogState* state = stateOf(window);
  switch (message) {
    case WM_NCCREATE: {
      auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
      break;
    }
    case WM_COMMAND:
      if (state == nullptr) break;
      if (LOWORD(wParam) == kButtonId || (LOWORD(wParam) == IDCANCEL && state->plan->escapeCloses))
        state->closed = true;
      return 0;
    case WM_CLOSE:
      if (state != nullptr) state->closed = true;
      return 0;
    case WM_ERASEBKGND: {
      if (state == nullptr) break;
      RECT client;
      GetClientRect(window, &client);
      FillRect(reinterpret_cast<HDC>(wParam), &client, state->face);
      return 1;
    }
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      if (state != nullptr) paintLines(dc, *state);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_CTLCOLORSTATIC:
      if (state == nullptr) break;
      SetTextColor(reinterpret_cast<HDC>(wParam), state->text);
      SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
      return reinterpret_cast<LRESULT>(state->face);
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

DWORD alignStyle(const LabelLayout& layout) {
  DWORD style = layout.align == Align::kCenter  ? SS_CENTER
                : layout.align == Align::kRight ? SS_RIGHT
                                                : SS_LEFT;
  if (!layout.wrap && layout.align == Align::kLeft) style = SS_LEFTNOWORDWRAP;
  return style | SS_NOPREFIX;
}

}  // namespace

HFONT dialogFont(UINT dpi, bool bold) {
  static std::map<std::pair<UINT, bool>, Font> fonts;
  Font& font = fonts[{dpi, bold}];
  if (font.get() == nullptr) {
    font.reset(CreateFontW(-MulDiv(8, static_cast<int>(dpi), 72), 0, 0, 0,
                           bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                           DEFAULT_PITCH | FF_SWISS, L"Tahoma"));
  }
  return font.get();
}

bool registerDialogClass(HINSTANCE instance) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = dialogProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.lpszClassName = kDialogClass;
  return RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

void runModal(DialogHost& host, HWND owner, const DialogPlan& plan) {
  DialogState state;
  state.plan = &plan;
  state.dpi = dpiOf(owner);
  if (plan.face) state.ownFace.reset(CreateSolidBrush(rgb(*plan.face)));
  state.face = plan.face ? state.ownFace.get() : GetSysColorBrush(COLOR_BTNFACE);
  state.text = plan.textColour ? rgb(*plan.textColour) : GetSysColor(COLOR_BTNTEXT);
  const UINT dpi = state.dpi;

  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  const DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
  RECT frame{0, 0, px(plan.clientWidth, dpi), px(plan.clientHeight, dpi)};
  frameAround(frame, style, exStyle, false, dpi);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  int x = 0;
  int y = 0;
  if (plan.screenPlace) {
    x = px(plan.screenPlace->x, dpi);
    y = px(plan.screenPlace->y, dpi);
  } else {
    RECT over{};
    if (owner != nullptr) {
      GetWindowRect(owner, &over);
    } else {
      SystemParametersInfoW(SPI_GETWORKAREA, 0, &over, 0);
    }
    x = over.left + (over.right - over.left - width) / 2;
    y = over.top + (over.bottom - over.top - height) / 2;
  }
  HWND dialog = CreateWindowExW(exStyle, kDialogClass, plan.caption.c_str(), style, x, y, width,
                                height, owner, nullptr, host.instance, &state);
  if (dialog == nullptr) return;

  if (plan.logo && host.logo != nullptr) {
    HWND logo = CreateWindowExW(0, L"STATIC", plan.logo->name.empty() ? L"" : L"",
                                WS_CHILD | WS_VISIBLE | SS_BITMAP | SS_REALSIZECONTROL,
                                px(plan.logo->place.x, dpi), px(plan.logo->place.y, dpi),
                                px(plan.logo->place.width, dpi), px(plan.logo->place.height, dpi),
                                dialog, nullptr, host.instance, nullptr);
    SendMessageW(logo, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(host.logo));
  }
  for (const DialogText& text : plan.texts) {
    const Rect& place = text.layout.place;
    HWND label = CreateWindowExW(0, L"STATIC", text.text.c_str(),
                                 WS_CHILD | WS_VISIBLE | alignStyle(text.layout), px(place.x, dpi),
                                 px(place.y, dpi), px(place.width, dpi), px(place.height, dpi),
                                 dialog, nullptr, host.instance, nullptr);
    SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(dialogFont(dpi, text.bold)), FALSE);
  }
  const Rect& place = plan.button.place;
  HWND button = CreateWindowExW(
      0, L"BUTTON", std::wstring(plan.button.caption.begin(), plan.button.caption.end()).c_str(),
      WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, px(place.x, dpi), px(place.y, dpi),
      px(place.width, dpi), px(place.height, dpi), dialog,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(kButtonId)), host.instance, nullptr);
  SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(dialogFont(dpi)), FALSE);

  const bool ownerEnabled = owner != nullptr && IsWindowEnabled(owner);
  if (ownerEnabled) EnableWindow(owner, FALSE);
  ShowWindow(dialog, SW_SHOW);
  SetForegroundWindow(dialog);
  SetFocus(button);
  if (host.opened) host.opened(dialog, plan.name);

  MSG message;
  bool quit = false;
  while (!state.closed) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got <= 0) {
      quit = true;
      break;
    }
    if (IsDialogMessageW(dialog, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  if (host.opened) host.opened(nullptr, plan.name);
  if (ownerEnabled) EnableWindow(owner, TRUE);
  if (owner != nullptr) SetActiveWindow(owner);
  DestroyWindow(dialog);
  if (quit) PostQuitMessage(static_cast<int>(message.wParam));
}

DialogPlan messageBox(std::wstring_view title, std::wstring_view text, HWND owner) {
  const UINT dpi = dpiOf(owner);
  RECT measured{0, 0, px(6000, dpi), 0};
  SIZE titleSize{};
  {
    const WindowDc dc(owner);
    const Selection font(dc.get(), dialogFont(dpi));
    DrawTextW(dc.get(), text.data(), static_cast<int>(text.size()), &measured,
              DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    GetTextExtentPoint32W(dc.get(), title.data(), static_cast<int>(title.size()), &titleSize);
  }
  const auto twips = [dpi](int pixels) { return MulDiv(pixels, 1440, static_cast<int>(dpi)); };

  constexpr int kMargin = 240;
  constexpr int kButtonWidth = 1125;
  constexpr int kButtonHeight = 345;
  const int textWidth = twips(measured.right - measured.left) + 30;
  const int textHeight = twips(measured.bottom - measured.top) + 30;
  // Wide enough for the whole title beside the caption's buttons, in a caption font that may
  // be larger and bolder than the dialog's.
  const int width = std::max({textWidth + 2 * kMargin, twips(titleSize.cx) * 3 / 2 + 1800,
                              kButtonWidth + 2 * kMargin, 2700});
  DialogPlan plan;
  plan.name = L"msgbox";
  plan.caption = title;
  plan.clientWidth = width;
  plan.clientHeight = kMargin + textHeight + kMargin + kButtonHeight + kMargin;
  DialogText line;
  line.text = text;
  line.layout = {.name = u"Prompt",
                 .place = {kMargin, kMargin, width - 2 * kMargin, textHeight},
                 .wrap = true};
  plan.texts.push_back(line);
  plan.button = {.name = u"OK",
                 .caption = view::kAcceptCaption,
                 .place = {(width - kButtonWidth) / 2, kMargin + textHeight + kMargin, kButtonWidth,
                           kButtonHeight}};
  plan.description = std::wstring(text);
  return plan;
}

}  // namespace mudatron::windows
