#include "test_channel.h"

#include <commctrl.h>
#include <shellapi.h>

#include <cstdio>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "text.h"
#include "window_parts.h"

namespace mudatron::windows {

namespace {

constexpr UINT_PTR kChannelSubclass = 0x4D55;

std::wstring hex(const void* pointer) {
  wchar_t buffer[32];
  std::swprintf(buffer, 32, L"%llx",
                static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(pointer)));
  return buffer;
}

std::wstring number(double value) {
  wchar_t buffer[64];
  std::swprintf(buffer, 64, L"%.17g", value);
  return buffer;
}

HWND child(HWND parent, int id) { return parent != nullptr ? GetDlgItem(parent, id) : nullptr; }

// Every named part of the window with its control, found from the window's data and the
// controls' ids; what is only painted (the pages' shapes and lines) has none. In the order a
// name is looked up: the first part of a name is the one meant.
std::vector<std::pair<HWND, std::u16string_view>> namedParts(MainWindow& window) {
  const view::Window& data = window.windowData();
  const view::ViewModel& view = window.viewModel();
  std::vector<std::pair<HWND, std::u16string_view>> parts;
  parts.emplace_back(window.handle(), data.layout.name);
  parts.emplace_back(window.tabStrip().handle(), data.tabControl.name);
  parts.emplace_back(child(window.handle(), kHintStripId), data.hintStrip.label.name);
  for (std::size_t i = 0; i < data.pages.size(); ++i) {
    const PageLayout& layout = *data.pages[i];
    const HWND page = child(window.tabStrip().handle(), kFirstPageId + static_cast<int>(i));
    for (std::size_t label = 0; label < layout.labels.size(); ++label)
      parts.emplace_back(child(page, kFirstLabelId + static_cast<int>(label)),
                         layout.labels[label].name);
    for (const ShapeLayout& shape : layout.shapes) parts.emplace_back(nullptr, shape.name);
    for (const LineLayout& line : layout.lines) parts.emplace_back(nullptr, line.name);
    parts.emplace_back(child(page, kLogoId), layout.logo.name);
    for (const FieldLayout& field : layout.fields) {
      const std::optional<int> box = view.boxOf(field.name);
      if (box) parts.emplace_back(child(page, kFirstFieldId + *box), field.name);
    }
  }
  return parts;
}

HWND controlNamed(MainWindow& window, std::u16string_view name) {
  for (const auto& [control, partName] : namedParts(window)) {
    if (partName == name) return control;
  }
  return nullptr;
}

std::u16string_view nameOf(MainWindow& window, HWND control) {
  if (control == nullptr) return {};
  for (const auto& [handle, name] : namedParts(window)) {
    if (handle == control) return name;
  }
  return {};
}

}  // namespace

void TestPlatform::beep() {
  ++beeps_;
  WindowsPlatform::beep();
}

void TestPlatform::pressNumLock() {
  ++numLocks_;
  WindowsPlatform::pressNumLock();
}

void TestPlatform::dialogChanged(HWND dialog, const std::wstring& name) {
  dialogName_ = dialog != nullptr ? name : std::wstring();
}

TestSetup readTestSetup(const wchar_t* commandLine) {
  TestSetup setup;
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(commandLine, &count);
  if (arguments == nullptr) return setup;
  for (int i = 1; i < count; ++i) {
    const std::wstring_view argument = arguments[i];
    if (argument == L"--regional" && i + 3 < count) {
      setup.regional = {u16(arguments[i + 1]), u16(arguments[i + 2]), u16(arguments[i + 3])};
      i += 3;
    } else if (argument == L"--exists" && i + 1 < count) {
      setup.existing.push_back(u16(arguments[++i]));
    }
  }
  LocalFree(arguments);
  return setup;
}

std::wstring answerTestRequest(MainWindow& window, const TestPlatform& platform,
                               const StandInStarter& starter, std::wstring_view request) {
  const std::size_t blank = request.find(L' ');
  const std::wstring_view verb = request.substr(0, blank);
  const std::u16string argument =
      blank == request.npos ? std::u16string() : u16(request.substr(blank + 1));
  view::ViewModel& view = window.viewModel();
  const view::Inspection inspection(view);
  const auto pages = window.windowData().pages;
  if (verb == L"hwnd") return hex(controlNamed(window, argument));
  if (verb == L"known") {
    for (const auto& part : namedParts(window)) {
      if (part.second == argument) return L"1";
    }
    return L"0";
  }
  if (verb == L"name") {
    const HWND control = reinterpret_cast<HWND>(
        static_cast<UINT_PTR>(std::wcstoull(wide(argument).c_str(), nullptr, 16)));
    return wide(nameOf(window, control));
  }
  if (verb == L"base") {
    bool known = false;
    const std::optional<double> value = inspection.base(argument, known);
    if (!known) return L"unknown";
    return value ? number(*value) : L"unset";
  }
  if (verb == L"beeps") return std::to_wstring(platform.beeps());
  if (verb == L"numlock") return std::to_wstring(platform.numLocks());
  if (verb == L"marked") {
    std::wstring names;
    for (int box = 0; box < view.boxCount(); ++box) {
      if (!inspection.marked(box)) continue;
      if (!names.empty()) names += L' ';
      names += wide(view.nameOf(box));
    }
    return names;
  }
  if (verb == L"field") return view.boxOf(argument) ? L"1" : L"0";
  if (verb == L"page") return wide(pages[static_cast<std::size_t>(window.currentPage())]->caption);
  if (verb == L"dialog") {
    if (platform.openDialog() == nullptr) return L"";
    return platform.dialogName() + L" " + hex(platform.openDialog());
  }
  if (verb == L"cycle") {
    // The fields of the page in front, in the keyboard order.
    std::wstring names;
    for (const FieldLayout& field : pages[static_cast<std::size_t>(window.currentPage())]->fields) {
      if (!names.empty()) names += L' ';
      names += wide(field.name);
    }
    return names;
  }
  if (verb == L"tabrect") {
    // The tab of the page with this caption, on the screen: "left top right bottom".
    for (std::size_t i = 0; i < pages.size(); ++i) {
      if (pages[i]->caption != argument) continue;
      RECT place = window.tabStrip().tabRect(static_cast<int>(i));
      MapWindowPoints(window.tabStrip().handle(), nullptr, reinterpret_cast<POINT*>(&place), 2);
      return std::to_wstring(place.left) + L" " + std::to_wstring(place.top) + L" " +
             std::to_wstring(place.right) + L" " + std::to_wstring(place.bottom);
    }
    return L"";
  }
  if (verb == L"dpichange") {
    // "DPI LEFT TOP": the window is told, as a move to a screen of that DPI tells it, with the
    // system's suggested place at LEFT, TOP (its size as the system would scale it).
    int dpi = 0;
    int left = 0;
    int top = 0;
    if (std::swscanf(wide(argument).c_str(), L"%d %d %d", &dpi, &left, &top) != 3 || dpi <= 0)
      return L"";
    RECT now{};
    GetWindowRect(window.handle(), &now);
    const int oldDpi = static_cast<int>(dpiOf(window.handle()));
    RECT suggested{left, top, left + MulDiv(now.right - now.left, dpi, oldDpi),
                   top + MulDiv(now.bottom - now.top, dpi, oldDpi)};
    SendMessageW(window.handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                 reinterpret_cast<LPARAM>(&suggested));
    return L"1";
  }
  if (verb == L"started") return wide(starter.lastStarted());
  if (verb == L"menutext") {
    const auto menus = window.windowData().menus;
    for (std::size_t i = 0; i < menus.size(); ++i) {
      wchar_t text[128] = {};
      if (menus[i].name == argument) {
        GetMenuStringW(window.menuBar(), static_cast<UINT>(i), text, 128, MF_BYPOSITION);
      } else if (menus[i].commandName == argument) {
        GetMenuStringW(window.menuBar(), static_cast<UINT>(window.commandId(menus[i].command)),
                       text, 128, MF_BYCOMMAND);
      } else {
        continue;
      }
      return text;
    }
    return L"?";
  }
  if (verb == L"menu" || verb == L"enabled") {
    // A menu or a menu command by caption ("menu": its menu's place on the menu bar) or by
    // name ("enabled").
    const auto menus = window.windowData().menus;
    for (std::size_t i = 0; i < menus.size(); ++i) {
      const view::MenuLayout& menu = menus[i];
      const int id = window.commandId(menu.command);
      if (verb == L"menu" && menu.commandCaption == argument) return std::to_wstring(i);
      if (verb != L"enabled") continue;
      UINT state = 0;
      if (menu.name == argument || menu.caption == argument) {
        state = GetMenuState(window.menuBar(), static_cast<UINT>(i), MF_BYPOSITION);
      } else if (menu.commandName == argument || menu.commandCaption == argument) {
        state = GetMenuState(window.menuBar(), static_cast<UINT>(id), MF_BYCOMMAND);
      } else {
        continue;
      }
      if (state == static_cast<UINT>(-1)) return L"?";
      return (state & (MF_DISABLED | MF_GRAYED)) != 0 ? L"0" : L"1";
    }
    return L"?";
  }
  if (verb == L"busy") {
    // Input or posted messages waiting in the window's queue.
    return HIWORD(GetQueueStatus(QS_INPUT | QS_POSTMESSAGE | QS_PAINT)) != 0 ? L"1" : L"0";
  }
  return L"?";
}

TestChannel::TestChannel(MainWindow& window, const TestPlatform& platform,
                         const StandInStarter& starter)
    : window_(window), platform_(platform), starter_(starter) {
  SetWindowSubclass(window.handle(), proc, kChannelSubclass, reinterpret_cast<DWORD_PTR>(this));
}

TestChannel::~TestChannel() {
  // The system removes it itself when the window is destroyed.
  if (IsWindow(window_.handle())) RemoveWindowSubclass(window_.handle(), proc, kChannelSubclass);
}

LRESULT CALLBACK TestChannel::proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                   UINT_PTR, DWORD_PTR data) {
  const auto* request = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
  if (message != WM_COPYDATA || request == nullptr || request->dwData != kTestRequest)
    return DefSubclassProc(window, message, wParam, lParam);
  auto* self = reinterpret_cast<TestChannel*>(data);
  std::wstring answer = answerTestRequest(
      self->window_, self->platform_, self->starter_,
      {static_cast<const wchar_t*>(request->lpData), request->cbData / sizeof(wchar_t)});
  COPYDATASTRUCT reply{kTestAnswer, static_cast<DWORD>(answer.size() * sizeof(wchar_t)),
                       answer.data()};
  SendMessageW(reinterpret_cast<HWND>(wParam), WM_COPYDATA, reinterpret_cast<WPARAM>(window),
               reinterpret_cast<LPARAM>(&reply));
  return TRUE;
}

}  // namespace mudatron::windows
