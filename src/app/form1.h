#pragma once

#include <QMainWindow>
#include <cstdint>
#include <optional>
#include <vector>

#include "input_hold.h"
#include "qt_platform.h"
#include "view/view_model.h"
#include "view/window.h"

class QLabel;
class QLineEdit;
class QMenu;

namespace mudatron::app {

class TabControl;

// A window of pages (view/window.h; the converter's unless another is given): the tab control
// with its pages, the hint strip and the menu bar, as the window's data lays them out. Every field
// is a view of its box in the view model: the user's edits and focus moves go to it, and the boxes'
// state comes back into the widgets after each event.
class Form1 final : public QMainWindow {
  Q_OBJECT

 public:
  explicit Form1(QtPlatform& platform, const view::Window& window = view::converterWindow(),
                 QWidget* parent = nullptr);
  ~Form1() override;

  // Fonts, icon and names that every window of the program shares.
  static void setUpApplication();

  // For tests and the scenario runner: the model behind the window.
  view::Inspection inspection() { return view::Inspection(view_); }
  TabControl* tabControl() const { return tabs_; }
  QtPlatform& platform() { return platform_; }

  // Brings every widget up to date with the model: texts, carets, selections and the focus.
  void refreshViews();

  // A page's controls are built when the page is first shown; until then its fields live in
  // the model only. Builds the page of the control named `name` if it is not built yet, as
  // showing that page would; returns whether a page of the window holds such a control.
  bool buildPageOf(const QString& name);
  bool pageBuilt(int index) const {
    return pageFields_[static_cast<std::size_t>(index)].has_value();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildMenus();
  void run(view::Command command);
  void ensurePage(int index);
  void bindField(QLineEdit* edit);
  void copySelection(int box);
  void forgetUndoHistory(QLineEdit* edit);
  // The box a widget shows; none for the tab control or another widget.
  std::optional<int> boxOf(const QObject* widget) const;
  QWidget* widgetOf(view::Control control);
  // Brings the page of a focus move of the model's to the front and moves the focus there.
  void follow(const view::FocusMove& move);

  void calculadoraW();
  void catalogoDeProductos();
  void acercaDe();
  // Runs a command of the program starter; a failed start is reported in the command's failure
  // box. Returns whether the program started.
  bool startProgram(std::uint64_t (ProgramStarter::*start)(), view::Command command);
  void reportFailedStart(int error, view::Command command);

  QtPlatform& platform_;
  const view::Window& window_;
  view::ViewModel view_;
  // The user's input waits while a handler of the model or of a menu command runs.
  InputHold hold_{this};
  TabControl* tabs_ = nullptr;
  QLabel* hint_ = nullptr;
  // Per box, its widget once its page is built.
  std::vector<QLineEdit*> fields_;
  // Per page, once built: its fields in keyboard order.
  std::vector<std::optional<std::vector<QLineEdit*>>> pageFields_;
  bool followingModel_ = false;  // a focus move made to follow the model, not the user
};

}  // namespace mudatron::app
