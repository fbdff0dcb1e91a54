#pragma once

#include <QMainWindow>
#include <cstdint>
#include <optional>
#include <vector>

#include "input_hold.h"
#include "pages/main_model.h"
#include "qt_platform.h"

class QLabel;
class QLineEdit;
class QMenu;

namespace mudatron::app {

class TabControl;

// The main window: the tab control with the seven pages, the hint strip and the menu bar.
// Every field is a view of its box in the model: the user's edits and focus moves go to the
// model, and the model's state comes back into the widgets after each event.
class Form1 final : public QMainWindow {
  Q_OBJECT

 public:
  explicit Form1(QtPlatform& platform, QWidget* parent = nullptr);
  ~Form1() override;

  // Fonts, icon and names that every window of the program shares.
  static void setUpApplication();

  pages::MainModel& model() { return model_; }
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
  // A revision no box reaches: the widget has not shown its box yet.
  static constexpr std::uint64_t kNeverShown = ~std::uint64_t{0};

  struct FieldView {
    QLineEdit* edit = nullptr;
    TextBox* box = nullptr;
    std::uint64_t shown = kNeverShown;  // the box revision the widget shows
  };

  void buildMenus();
  void ensurePage(int index);
  void bindField(QLineEdit* edit);
  void copySelection(FieldView& view);
  void forgetUndoHistory(FieldView& view);
  FieldView* viewOf(const QObject* widget);
  QWidget* widgetOf(const TextBox* box);

  void salir();
  void calculadoraW();
  void catalogoDeProductos();
  void acercaDe();
  // Runs a command of the program starter; a failed start is reported in a message box with
  // `title`. Returns whether the program started.
  bool startProgram(std::uint64_t (ProgramStarter::*command)(), const QString& title);
  void reportFailedStart(int error, const QString& title);

  QtPlatform& platform_;
  pages::MainModel model_;
  // The user's input waits while a handler of the model or of a menu command runs.
  InputHold hold_{this};
  TabControl* tabs_ = nullptr;
  QLabel* hint_ = nullptr;
  std::vector<FieldView> views_;
  // Per page, once built: its fields in keyboard order.
  std::vector<std::optional<std::vector<QLineEdit*>>> pageFields_;
  std::uint64_t shownFocus_ = 0;
  bool followingModel_ = false;  // a focus move made to follow the model, not the user
};

}  // namespace mudatron::app
