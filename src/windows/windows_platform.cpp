#include "windows_platform.h"

#include "pages/layout.h"
#include "text.h"

namespace mudatron::windows {

void report(std::string_view message) {
  OutputDebugStringW((wideFromUtf8(message) + L"\n").c_str());
}

std::wstring failureText(std::wstring_view what, DWORD error) {
  std::wstring text(what);
  if (error != 0) {
    std::wstring digits;
    for (DWORD rest = error; rest != 0; rest /= 10) digits.insert(digits.begin(), L'0' + rest % 10);
    text += L" (error " + digits + L")";
  }
  return text + L".";
}

void tellFailure(std::wstring_view what, DWORD error) {
  const std::wstring text = failureText(what, error);
  OutputDebugStringW((L"Mudatron: " + text + L"\n").c_str());
  MessageBoxW(nullptr, text.c_str(), L"Mudatron", MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

Regional regionalFrom(std::u16string decimal, std::u16string grouping, std::u16string currency) {
  Regional regional{std::move(decimal), std::move(grouping), Regional().currency};
  if (!currency.empty()) regional.currency = std::move(currency);
  if (const RegionalFault fault = faultOf(regional); fault != RegionalFault::kNone) {
    report(std::string("Mudatron: the regional number format has ") + describe(fault) +
           "; using \".\" and \",\"");
  }
  return fitOrPoint(regional);
}

Regional systemRegional() {
  const auto read = [](LCTYPE what) {
    wchar_t buffer[16] = {};
    const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, what, buffer, 16);
    return length > 1 ? std::u16string(buffer, buffer + length - 1) : std::u16string();
  };
  return regionalFrom(read(LOCALE_SDECIMAL), read(LOCALE_STHOUSAND), read(LOCALE_SCURRENCY));
}

WindowsPlatform::WindowsPlatform(HINSTANCE instance, Regional regional)
    : regional_(std::move(regional)) {
  host_.instance = instance;
  host_.opened = [this](HWND dialog, const std::wstring& name) {
    dialog_ = dialog;
    dialogChanged(dialog, name);
  };
}

void WindowsPlatform::setOwner(Owner owner) {
  owner_ = std::move(owner);
  host_.logo = owner_.logo;
}

void WindowsPlatform::beep() { MessageBeep(MB_OK); }

// The input repair's Num Lock press goes to the program's emulated keyboard: the real
// keyboard's state never changes.
void WindowsPlatform::pressNumLock() {}

void WindowsPlatform::dialogChanged(HWND, const std::wstring&) {}

void WindowsPlatform::showDialog(const DialogLayout& layout) {
  DialogPlan plan;
  plan.name = wide(layout.name);
  plan.caption = wide(layout.caption);
  plan.clientWidth = layout.clientWidth;
  plan.clientHeight = layout.clientHeight;
  for (const LabelLayout& label : layout.labels) {
    plan.texts.push_back({wide(label.caption), label, false});
    if (!plan.description.empty()) plan.description += L" ";
    plan.description += wide(label.caption);
  }
  plan.button = layout.button;
  plan.escapeCloses = false;  // one button, no cancel: Esc does nothing
  runModal(plan);
}

void WindowsPlatform::messageBox(std::u16string_view title, std::string_view text) {
  runModal(windows::messageBox(wide(title), wideFromUtf8(text), owner_.window));
}

void WindowsPlatform::runModal(const DialogPlan& plan) {
  if (owner_.before) owner_.before();
  windows::runModal(host_, owner_.window, plan);
  if (owner_.after) owner_.after();
}

}  // namespace mudatron::windows
