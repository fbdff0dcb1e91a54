// The main window's fields bound to the view model: the EDITs' edits, caret moves and focus go
// to the model, the boxes come back into the EDITs, the focus follows the model's moves, and
// Tab goes round the tab control and the fields of the page in front.

#include "main_window.h"

#include <commctrl.h>

#include <algorithm>

#include "text.h"
#include "window_parts.h"

namespace mudatron::windows {

// --- from the controls to the model ----------------------------------------------------------

LRESULT MainWindow::onPageCommand(HWND page, WPARAM wParam, LPARAM lParam) {
  const int box = static_cast<int>(LOWORD(wParam)) - kFirstFieldId;
  if (box < 0 || box >= static_cast<int>(fields_.size()))
    return DefWindowProcW(page, WM_COMMAND, wParam, lParam);
  if (HIWORD(wParam) == EN_CHANGE && !writing_) {
    edited(box);
  } else if (HIWORD(wParam) == EN_SETFOCUS) {
    focused(view::Control::field(box));
  }
  return 0;
}

LRESULT CALLBACK MainWindow::editProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam,
                                      UINT_PTR, DWORD_PTR data) {
  auto* self = reinterpret_cast<MainWindow*>(data);
  // Enter and Esc mean nothing in a field: the EDIT would only ring for them.
  if (message == WM_CHAR && (wParam == VK_RETURN || wParam == VK_ESCAPE)) return 0;
  // A result takes no typing, and says nothing of it (as in the Qt window): the characters go
  // nowhere, the control keys (Ctrl+C's among them) still reach the EDIT.
  if (message == WM_CHAR && (wParam >= L' ' || wParam == VK_BACK) &&
      (GetWindowLongPtrW(edit, GWL_STYLE) & ES_READONLY) != 0)
    return 0;
  // A click takes the focus first and then puts the caret where it points: the field's own
  // focus handling (which may select the text) comes before the click's caret.
  if ((message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) && GetFocus() != edit)
    SetFocus(edit);
  const LRESULT result = DefSubclassProc(edit, message, wParam, lParam);
  switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
      if (!self->writing_ && GetFocus() == edit) {
        if (const std::optional<int> box = self->boxOf(edit)) self->followCaret(*box);
      }
      break;
    case WM_MOUSEMOVE:
      if ((wParam & MK_LBUTTON) != 0 && !self->writing_ && GetFocus() == edit) {
        if (const std::optional<int> box = self->boxOf(edit)) self->followCaret(*box);
      }
      break;
    default:
      break;
  }
  return result;
}

void MainWindow::edited(int box) {
  Field& field = fields_[static_cast<std::size_t>(box)];
  const std::u16string text = windowText(field.edit);
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(field.edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  field.shownStart = start;
  field.shownEnd = end;
  view_.guarded("typing in a field", [&] {
    view_.edit(box, text, {static_cast<int>(start), static_cast<int>(end - start)});
  });
  refresh();
}

void MainWindow::followCaret(int box) {
  Field& field = fields_[static_cast<std::size_t>(box)];
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(field.edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  if (start == field.shownStart && end == field.shownEnd) return;
  field.shownStart = start;
  field.shownEnd = end;
  view_.guarded("moving the caret", [&] {
    view_.select(box, {static_cast<int>(start), static_cast<int>(end - start)});
  });
  refresh();
}

void MainWindow::focused(view::Control control) {
  restoreFocus_ = controlOf(control);
  if (followingModel_) return;
  view_.focus(control);
  refresh();
}

// --- from the model to the controls ----------------------------------------------------------

HWND MainWindow::controlOf(view::Control control) const {
  return control.isTabControl() ? tabs_ : fields_.at(static_cast<std::size_t>(*control.box)).edit;
}

void MainWindow::follow(const view::FocusMove& move) {
  HWND target = controlOf(move.to);
  restoreFocus_ = target;
  if (move.page) {
    if (*move.page != tabStrip_.current()) tabStrip_.select(*move.page);
    showPage(*move.page);
  }
  if (target != nullptr && GetFocus() != target) focusQuietly(target);
}

void MainWindow::focusQuietly(HWND control) {
  followingModel_ = true;
  SetFocus(control);
  followingModel_ = false;
}

void MainWindow::refresh() {
  writing_ = true;
  view_.takeChanges([this](const view::BoxState& state) {
    Field& field = fields_[static_cast<std::size_t>(state.box)];
    if (field.edit == nullptr) return;
    const int start = state.selection.start;
    const int end = start + state.selection.length;
    if (windowText(field.edit) != state.text) SetWindowTextW(field.edit, wide(state.text).c_str());
    SendMessageW(field.edit, EM_SETSEL, start, end);
    field.shownStart = static_cast<DWORD>(start);
    field.shownEnd = static_cast<DWORD>(end);
  });
  writing_ = false;
  // Under a dialog the focus waits: it moves once the dialog has closed.
  if (platform_.openDialog() != nullptr) return;
  if (const std::optional<view::FocusMove> move = view_.takeFocusMove()) follow(*move);
}

// --- the keyboard order ----------------------------------------------------------------------

bool MainWindow::preTranslate(const MSG& message) {
  if (message.message != WM_KEYDOWN || message.wParam != VK_TAB) return false;
  HWND focus = GetFocus();
  if (focus == nullptr || (focus != window_ && !IsChild(window_, focus))) return false;
  if (GetKeyState(VK_MENU) < 0) return false;
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  if (GetKeyState(VK_CONTROL) < 0) {
    if (focus != tabs_) return true;  // Ctrl+Tab switches pages from the tab control only
    const int count = static_cast<int>(pages_.size());
    tabStrip_.choose((tabStrip_.current() + (shift ? count - 1 : 1)) % count);
    return true;
  }
  moveFocus(shift);
  return true;
}

void MainWindow::moveFocus(bool backwards) {
  // The keyboard order: the tab control, then the fields of the page in front in their order.
  std::vector<HWND> order{tabs_};
  for (const FieldLayout& field : pageLayout(tabStrip_.current()).fields) {
    if (const std::optional<int> box = view_.boxOf(field.name))
      order.push_back(fields_[static_cast<std::size_t>(*box)].edit);
  }
  const auto at = std::find(order.begin(), order.end(), GetFocus());
  const int count = static_cast<int>(order.size());
  const int here = at == order.end() ? 0 : static_cast<int>(at - order.begin());
  const int next =
      at == order.end() && !backwards ? 0 : (here + (backwards ? count - 1 : 1)) % count;
  HWND target = order[static_cast<std::size_t>(next)];
  SetFocus(target);
  const std::optional<int> box = boxOf(target);
  if (box && GetFocus() == target) {
    // As the dialog manager does: a field reached with the keyboard is selected whole.
    SendMessageW(target, EM_SETSEL, 0, -1);
    followCaret(*box);
  }
}

// --- which control is which ------------------------------------------------------------------

std::optional<int> MainWindow::boxOf(HWND control) const {
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    if (fields_[i].edit == control && control != nullptr) return static_cast<int>(i);
  }
  return std::nullopt;
}

}  // namespace mudatron::windows
