/*
 * Plays one scenario on a real Qt window: runScenario gives a driver to the player, which calls it
 * for each action and check, and returns the player's outcome. start has to come first, because it
 * creates the platform, the simulated starter and the form that the other methods use. Actions
 * send events and then let the event loop settle, so that a check sees their effect. A dialog runs
 * its own loop inside an action, so it reaches the player through a callback that start installs.
 * What goes wrong in there is kept in trouble_ until the player asks for it.
 */
#include "scenario_runner.h"

#include "view/window.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>
#include <stdexcept>
#include <utility>

#include "app/form1.h"
#include "app/tab_control.h"
#include "app/testing/observed_platform.h"
#include "app/testing/simulated_starter.h"

namespace mudatron::scenario {

namespace {

using app::toQString;
using app::toU16;

QString q(const std::string& text) { return QString::fromStdString(text); }

QStringList qList(const std::vector<std::string>& list) {
  QStringList result;
  for (const std::string& each : list) result << q(each);
  return result;
}

// The Qt key and modifiers of a key that a scenario names.
std::pair<Qt::Key, Qt::KeyboardModifiers> qtKey(const NamedKey& named) {
  // Qt calls the main keyboard's key Key_Return; its Key_Enter is the one on the keypad. Each Key
  // needs a row here, or it is sent as Key_unknown.
  static constexpr std::pair<Key, Qt::Key> kKeys[] = {
      {Key::kBackspace, Qt::Key_Backspace},
      {Key::kDelete, Qt::Key_Delete},
      {Key::kLeft, Qt::Key_Left},
      {Key::kRight, Qt::Key_Right},
      {Key::kUp, Qt::Key_Up},
      {Key::kDown, Qt::Key_Down},
      {Key::kHome, Qt::Key_Home},
      {Key::kEnd, Qt::Key_End},
      {Key::kEnter, Qt::Key_Return},
      {Key::kEscape, Qt::Key_Escape},
      {Key::kSpace, Qt::Key_Space},
      {Key::kTab, Qt::Key_Tab},
      {Key::kA, Qt::Key_A},
      {Key::kX, Qt::Key_X},
      {Key::kV, Qt::Key_V},
      {Key::kZ, Qt::Key_Z},
  };
  Qt::Key key = Qt::Key_unknown;
  for (const auto& [ours, qt] : kKeys) {
    if (ours == named.key) key = qt;
  }
  Qt::KeyboardModifiers modifiers = Qt::NoModifier;
  if (named.ctrl) modifiers |= Qt::ControlModifier;
  if (named.shift) modifiers |= Qt::ShiftModifier;
  return {key, modifiers};
}

// Scenarios name captions as they are read on screen, so `&File` is compared as `File`. The
// caption is taken by value, which leaves the widget's own text alone.
QString withoutMnemonic(QString caption) { return caption.remove(u'&'); }

// The object name wins over the kind of object. A message box without a name is called `msgbox`,
// any other unnamed object goes by its class name, and a null pointer, as when no widget has the
// focus, gives `nothing`.
std::string nameOf(const QObject* object) {
  if (object == nullptr) return "nothing";
  if (!object->objectName().isEmpty()) return object->objectName().toStdString();
  if (qobject_cast<const QMessageBox*>(object) != nullptr) return "msgbox";
  return object->metaObject()->className();
}

// The key a keyboard sends for one typed character: a letter as its capital's key, any other
// character as its own code, which is how Qt numbers keys beyond ASCII.
Qt::Key keyOf(char32_t character) { return Qt::Key(QChar::toUpper(character)); }

// A dialog of the Qt window, answered as the player says.
class QtDialog final : public OpenDialog {
 public:
  explicit QtDialog(QDialog& dialog) : dialog_(dialog) {}
  std::string name() const override { return nameOf(&dialog_); }
  // The title comes first, even when it is empty, then the labels, the buttons without their
  // mnemonics and, for a message box, its own text on top of what its labels gave.
  std::vector<std::string> texts() const override {
    std::vector<std::string> texts{dialog_.windowTitle().toStdString()};
    for (const QLabel* label : dialog_.findChildren<QLabel*>()) {
      texts.push_back(label->text().toStdString());
    }
    for (const QAbstractButton* button : dialog_.findChildren<QAbstractButton*>()) {
      texts.push_back(withoutMnemonic(button->text()).toStdString());
    }
    if (const auto* box = qobject_cast<const QMessageBox*>(&dialog_)) {
      texts.push_back(box->text().toStdString());
    }
    return texts;
  }
  bool answer(Answer how) override;
  bool isOpen() const override { return dialog_.isVisible(); }

 private:
  QDialog& dialog_;
};

// False means only that there was no button to click. True says that the answer was sent, not that
// it closed the dialog; isOpen tells that.
bool QtDialog::answer(Answer how) {
  // Keys go to the widget that has the focus inside the dialog, as they would from a keyboard, and
  // to the dialog itself when none has it.
  QWidget* focus = dialog_.focusWidget() != nullptr ? dialog_.focusWidget() : &dialog_;
  switch (how) {
    case Answer::kButton: {
      QAbstractButton* button = nullptr;
      // A message box is asked for its own buttons. Any other dialog gives the first push button
      // among its children, which need not be the one placed first on the screen.
      if (auto* box = qobject_cast<QMessageBox*>(&dialog_); box && !box->buttons().isEmpty()) {
        button = box->buttons().front();
      } else if (const QList<QPushButton*> buttons = dialog_.findChildren<QPushButton*>();
                 !buttons.isEmpty()) {
        button = buttons.front();
      }
      if (button == nullptr) return false;
      QTest::mouseClick(button, Qt::LeftButton);
      break;
    }
    case Answer::kEnter:
      QTest::keyClick(focus, Qt::Key_Return);
      break;
    case Answer::kSpace:
      QTest::keyClick(focus, Qt::Key_Space);
      break;
    case Answer::kEscape:
      QTest::keyClick(focus, Qt::Key_Escape);
      break;
    case Answer::kCloseBox:
      // Goes through the dialog's close event, as its close box does, so the dialog may still
      // refuse.
      dialog_.close();
      break;
  }
  return true;
}

// The Qt window as the scenario player drives it: real key presses and mouse clicks through
// QTest, state read from the widgets and, for what no widget shows, from the model, the
// observed platform and the simulated program starter.
class QtDriver final : public Driver {
 public:
  explicit QtDriver(QString shots) : shots_(std::move(shots)) {}
  // The form was built on the platform, so it has to go first. Objects left to deleteLater are
  // then deleted here, since no event loop may run before the next scenario starts.
  ~QtDriver() override {
    form_.reset();
    platform_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  QtDriver(const QtDriver&) = delete;
  QtDriver& operator=(const QtDriver&) = delete;

  void start(const Scenario& scenario, DialogWatch& dialogs) override;
  void press(const NamedKey& key) override;
  void typeCharacter(char32_t character) override;
  void focus(const std::string& name) override;
  void click(const std::string& name) override;
  void select(int start, int length) override;
  void paste(const std::string& text) override;
  void choosePage(const std::string& caption) override;
  void chooseMenu(const std::string& caption) override;
  // Forgets the picture of an earlier dialog, so that a shot adds a dialog picture only when the
  // current action opened one.
  void newAction() override { dialogShot_ = QImage(); }
  void shot(const std::string& name) override;

  // Closing the window may only hide it while form_ still holds the object, so visibility decides;
  // before start there is no form at all.
  bool windowOpen() const override { return form_ != nullptr && form_->isVisible(); }
  bool knowsControl(const std::string& name) override { return find(q(name)) != nullptr; }
  // An unknown name throws a Failure instead of giving false. Qt counts the parents in both tests,
  // so a control on a page that is not in front is not shown.
  bool shown(const std::string& name) override {
    const QWidget* widget = control(q(name));
    return widget->isVisible() && widget->isEnabled();
  }
  ControlText text(const std::string& name) override;
  std::string focusName() override { return nameOf(QApplication::focusWidget()); }
  std::optional<FocusedField> focusedField() override;
  // Asks the form's model and not the widgets, so a control that is no field gives false here
  // although knowsControl finds it.
  bool knowsField(const std::string& name) override {
    return form_->inspection().form().find(toU16(q(name))) != nullptr;
  }
  std::vector<std::string> markedFields() override;
  BaseValue base(const std::string& name) override;
  bool knowsPage(const std::string& caption) override {
    return form_->tabControl()->indexOf(q(caption)) >= 0;
  }
  std::string pageInFront() override {
    const app::TabControl* tabs = form_->tabControl();
    return tabs->caption(tabs->currentIndex()).toStdString();
  }
  int beeps() override { return platform_->beeps(); }
  int numLocks() override { return platform_->numLocks(); }
  std::optional<bool> commandEnabled(const std::string& caption) override;
  std::optional<bool> enabled(const std::string& name) override;
  std::string lastStarted() override { return simulated_->lastStarted().toStdString(); }
  // Hands the message over once and clears it, so that the same trouble is not reported again for
  // a later action.
  std::string trouble() override { return std::exchange(trouble_, {}); }

 private:
  void settle();
  QWidget* find(const QString& name) const;
  QWidget* control(const QString& name) const;
  QWidget* keyTarget() const;
  void press(Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text);
  QAction* menuCommand(const QString& caption) const;

  void opened(QDialog& dialog);
  void lookForStrayDialog();

  // Empty when no pictures are wanted; then neither windows nor dialogs are grabbed.
  QString shots_;
  // Belongs to the caller of start and has to outlive every dialog, because opened calls it from
  // inside their loops.
  DialogWatch* dialogs_ = nullptr;
  std::unique_ptr<app::ObservedPlatform> platform_;
  std::unique_ptr<app::Form1> form_;

  QImage dialogShot_;  // the last dialog opened by the current action
  // Set while the player deals with a dialog, so that the watchdog leaves it alone. As a QPointer
  // it becomes null by itself if the dialog is deleted.
  QPointer<QDialog> answering_;
  // The modal window that the last watchdog tick found without an answer; only one still there at
  // the next tick is closed.
  QPointer<QWidget> strayDialog_;
  QTimer watchdog_;
  // Programs are started by this simulation, never for real: the system that the scenario's
  // `exists` or `platform` lines describe, or one with nothing in it.
  app::SimulatedProgramStarter* simulated_ = nullptr;
  std::string trouble_;  // something that went wrong inside an event handler
};

// The order matters: the regional format, the dialog callbacks and the simulated starter are in
// place before the form is built and shown, so whatever the form does while it opens already goes
// through them.
void QtDriver::start(const Scenario& scenario, DialogWatch& dialogs) {
  dialogs_ = &dialogs;
  platform_ = std::make_unique<app::ObservedPlatform>(Regional{
      toU16(q(scenario.decimal)), toU16(q(scenario.grouping)), toU16(q(scenario.currency))});
  platform_->setModalObserver({
      [this](QDialog& dialog) { opened(dialog); },
      [this](QDialog&) { answering_ = nullptr; },
  });
  // A scenario without `exists` or `platform` lines gets Windows with nothing listed, so no
  // scenario can ever start a program of the machine it runs on.
  app::SimulatedSystem system;
  // The `exists` list is passed on for any platform, but the lists below count only after
  // `platform linux`. Otherwise the other members of the system keep their defaults.
  system.existing = qList(scenario.exists);
  if (scenario.platform == "linux") {
    system.system = app::StartingSystem::kDesktop;
    system.found = qList(scenario.found);
    system.failing = qList(scenario.failing);
    system.pdfApplication = scenario.pdfApplication;
    // A bare name such as `inicio.pdf` is placed in the catalogue folder, while a full path is
    // kept as it is.
    for (const QString& document : qList(scenario.documents)) {
      system.files << (QDir::isAbsolutePath(document)
                           ? document
                           : QDir(system.catalogueFolder).filePath(document));
    }
  }
  auto starter = std::make_unique<app::SimulatedProgramStarter>(std::move(system));
  // Taken before the starter is moved into the platform, which owns it from then on; lastStarted
  // reads through this pointer.
  simulated_ = starter.get();
  platform_->setProgramStarter(std::move(starter));
  form_ = std::make_unique<app::Form1>(*platform_, *view::windowNamed(scenario.window));
  form_->show();
  // The offscreen platform activates no window by itself on every Qt version; key events and
  // focus changes need an active window.
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
  QApplication::setActiveWindow(form_.get());
#else
  form_->activateWindow();
#endif
  if (!QTest::qWaitForWindowActive(form_.get())) {
    throw Failure("the main window did not become active");
  }
  settle();

  // Started last, so the watchdog does not tick while the window is still being opened. The timer
  // is a member, so its connection cannot outlive the driver that the lambda uses.
  watchdog_.setInterval(1000);
  QObject::connect(&watchdog_, &QTimer::timeout, &watchdog_, [this] { lookForStrayDialog(); });
  watchdog_.start();
}

// Handling one event may post others, as a focus change does, so a second round picks up what the
// first one left. The fixed count keeps a window that goes on posting events from holding the
// player here.
void QtDriver::settle() {
  for (int i = 0; i < 2; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
}

QWidget* QtDriver::find(const QString& name) const {
  // findChildren searches below the form and would miss the form itself.
  if (name == form_->objectName()) return form_.get();
  QList<QWidget*> found = form_->findChildren<QWidget*>(name);
  // A page's controls exist once the page has been shown; a check may look at them before.
  if (found.isEmpty() && form_->buildPageOf(name)) found = form_->findChildren<QWidget*>(name);
  if (found.isEmpty()) return nullptr;
  // With two controls of one name the scenario could act on the wrong one, so this fails instead
  // of choosing.
  if (found.size() > 1) throw Failure("more than one control is named " + name.toStdString());
  return found.front();
}

// For the methods that cannot go on without the control. Those that report an unknown name in
// their own way call find, which gives null.
QWidget* QtDriver::control(const QString& name) const {
  QWidget* widget = find(name);
  if (widget == nullptr) throw Failure(unknownControl(name.toStdString()));
  return widget;
}

// The focused widget may be in a dialog as well as in the main window. A closed main window fails
// first, even if some other widget could take the key.
QWidget* QtDriver::keyTarget() const {
  if (!windowOpen()) throw Failure(windowClosed());
  QWidget* target = QApplication::focusWidget();
  if (target == nullptr) target = QApplication::activeWindow();
  if (target == nullptr) throw Failure("no window is active to take the key");
  return target;
}

// The text travels with the event on its own, so characters that have no key in Qt's list can
// still be typed.
void QtDriver::press(Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text) {
  QTest::sendKeyEvent(QTest::Click, keyTarget(), key, text, modifiers);
  settle();
}

void QtDriver::press(const NamedKey& named) {
  // Keyboards make Qt report Shift+Tab as Key_Backtab, and going back through the fields depends
  // on that key. With Ctrl held as well, the key goes through the table like the others.
  if (named.key == Key::kTab && named.shift && !named.ctrl) {
    press(Qt::Key_Backtab, Qt::ShiftModifier, QString());
    return;
  }
  const auto [key, modifiers] = qtKey(named);
  QTest::keyClick(keyTarget(), key, modifiers);
  settle();
}

void QtDriver::typeCharacter(char32_t character) {
  // Typing `a` sends the key A with the text `a`, and `€` sends the key code 0x20AC with the text
  // `€`. No Shift is sent for a capital: the text alone tells `A` from `a`.
  press(keyOf(character), Qt::NoModifier, QString::fromUcs4(&character, 1));
}

QAction* QtDriver::menuCommand(const QString& caption) const {
  QList<QAction*> menus;
  for (QMenu* menu : form_->findChildren<QMenu*>()) menus << menu->menuAction();
  for (QAction* action : form_->findChildren<QAction*>()) {
    // A menu's own entry is an action too; skipping it keeps a menu's title from being taken for a
    // command.
    if (menus.contains(action)) continue;
    if (action->objectName() == caption || withoutMnemonic(action->text()) == caption) {
      return action;
    }
  }
  return nullptr;
}

void QtDriver::shot(const std::string& name) {
  // Without a directory the command does nothing, so the same scenario also runs where no pictures
  // are wanted.
  if (shots_.isEmpty()) return;
  const QDir directory(shots_);
  if (!form_->grab().save(directory.filePath(q(name) + QStringLiteral(".png")))) {
    throw Failure("cannot write " + name + ".png in " + shots_.toStdString());
  }
  // `shot a` writes a.png and, if the current action opened a dialog, a-dialog.png with the last
  // one.
  if (!dialogShot_.isNull() &&
      !dialogShot_.save(directory.filePath(q(name) + QStringLiteral("-dialog.png")))) {
    throw Failure("cannot write " + name + "-dialog.png in " + shots_.toStdString());
  }
}

void QtDriver::focus(const std::string& name) {
  QWidget* widget = control(q(name));
  // setFocus works on a widget whatever its focus policy says, so a control that a user could not
  // reach has to be refused here.
  if (widget->focusPolicy() == Qt::NoFocus) throw Failure(name + " cannot take the focus");
  // The reason matters: a line edit reached with Tab selects its whole text, as it does for a
  // user.
  widget->setFocus(Qt::TabFocusReason);
  settle();
}

void QtDriver::click(const std::string& name) {
  QWidget* widget = control(q(name));
  QPoint place = widget->rect().center();
  if (qobject_cast<QLineEdit*>(widget) != nullptr) {
    place.setX(widget->width() - 4);  // right of the text: the caret goes to its end
  } else if (widget == form_->tabControl()) {
    // The middle of the whole control may lie on another tab or on none. Clicking the tab in front
    // gives the control its click without changing the page.
    place = form_->tabControl()->tabRect(form_->tabControl()->currentIndex()).center();
  }
  QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, place);
  settle();
}

// With a selection the position is where it starts, not the caret: in `12345`, selecting 3
// characters from 1 puts the caret at 4, but this reports 1 and 3. Without one it is the caret and
// length 0. Positions and sizes count UTF-16 units.
std::optional<FocusedField> QtDriver::focusedField() {
  const auto* edit = qobject_cast<const QLineEdit*>(QApplication::focusWidget());
  if (edit == nullptr) return std::nullopt;
  const bool selected = edit->hasSelectedText();
  return FocusedField{edit->objectName().toStdString(), static_cast<int>(edit->text().size()),
                      selected ? edit->selectionStart() : edit->cursorPosition(),
                      selected ? static_cast<int>(edit->selectionLength()) : 0};
}

void QtDriver::select(int start, int length) {
  auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  if (edit == nullptr) throw Failure("select: the focus is on no field");
  if (length > 0) {
    edit->setSelection(start, length);
  } else {
    // Length 0 means a bare caret, so any old selection is dropped before the caret is placed.
    edit->deselect();
    edit->setCursorPosition(start);
  }
  settle();
}

// The text goes through the application's clipboard and a real Ctrl+V, so the field treats it as
// any paste. It stays on the clipboard afterwards, where a later `Ctrl+V` finds it.
void QtDriver::paste(const std::string& text) {
  QGuiApplication::clipboard()->setText(q(text));
  QTest::keyClick(keyTarget(), Qt::Key_V, Qt::ControlModifier);
  settle();
}

// The caption has to be one that knowsPage accepts; for another the index is negative and there is
// no tab to click.
void QtDriver::choosePage(const std::string& caption) {
  app::TabControl* tabs = form_->tabControl();
  const int index = tabs->indexOf(q(caption));
  QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(index).center());
  settle();
}

void QtDriver::chooseMenu(const std::string& caption) {
  // Triggers the action directly, without opening its menu. The caption has to name a command, one
  // for which commandEnabled gives a value.
  menuCommand(q(caption))->trigger();
  settle();
}

// A command counts as enabled only if the menu it belongs to is enabled too, because otherwise a
// user could not reach it. Compare enabled, which looks at the action's own state alone: for an
// enabled command in a disabled menu this gives false and enabled gives true.
std::optional<bool> QtDriver::commandEnabled(const std::string& caption) {
  const QAction* action = menuCommand(q(caption));
  if (action == nullptr) return std::nullopt;
  const auto* menu = qobject_cast<const QMenu*>(action->parent());
  return action->isEnabled() && (menu == nullptr || menu->menuAction()->isEnabled());
}

std::optional<bool> QtDriver::enabled(const std::string& name) {
  const QString wanted = q(name);
  const QAction* action = nullptr;
  // Menus are tried before commands, by object name or by title, so a name that fits both is taken
  // as the menu.
  for (const QMenu* menu : form_->findChildren<QMenu*>()) {
    if (menu->objectName() == wanted || withoutMnemonic(menu->title()) == wanted) {
      action = menu->menuAction();
    }
  }
  if (action == nullptr) action = menuCommand(wanted);
  if (action == nullptr) return std::nullopt;
  return action->isEnabled();
}

// An unknown control and one without text are results here, not failures, so that the player can
// word the message. Captions keep their mnemonics: a button `&OK` gives `&OK`, unlike in the texts
// of a dialog.
ControlText QtDriver::text(const std::string& name) {
  const QWidget* widget = find(q(name));
  if (widget == nullptr) return {ControlText::Kind::kUnknown, {}};
  QString got;
  if (widget == form_.get()) {
    got = form_->windowTitle();
  } else if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
    got = edit->text();
  } else if (const auto* label = qobject_cast<const QLabel*>(widget)) {
    got = label->text();
  } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
    got = button->text();
  } else if (const auto* menu = qobject_cast<const QMenu*>(widget)) {
    got = menu->title();
  } else {
    return {ControlText::Kind::kNoText, {}};
  }
  return {ControlText::Kind::kText, got.toStdString()};
}

std::vector<std::string> QtDriver::markedFields() {
  // Held in a variable for the whole loop, since a temporary at the head of a chain of calls in
  // the loop header would not be kept alive.
  view::Inspection inspection = form_->inspection();
  std::vector<std::string> marked;
  for (const TextBox& box : inspection.form().boxes()) {
    if (box.marked()) marked.push_back(toQString(box.name()).toStdString());
  }
  return marked;
}

// The first member says whether the model knows the field, which keeps an unknown field apart from
// a known one whose base is unset.
BaseValue QtDriver::base(const std::string& name) {
  try {
    return {true, form_->inspection().model().base(toU16(q(name)))};
  } catch (const std::out_of_range&) {
    return {false, std::nullopt};
  }
}

// Runs inside the dialog's modal loop: the player notes what it shows and answers it; a
// failure cannot leave the loop, so it closes the dialog and waits for the player.
void QtDriver::opened(QDialog& dialog) {
  // Set before anything else, because answering may run the event loop and let the watchdog tick
  // while this dialog is still open.
  answering_ = &dialog;
  // Grabbed before the answer, which may close the dialog. A later dialog of the same action
  // replaces the picture.
  if (!shots_.isEmpty()) dialogShot_ = dialog.grab().toImage();
  QtDialog open(dialog);
  try {
    dialogs_->opened(open);
  } catch (const Failure& failure) {
    trouble_ = failure.what();
    // Ends the modal loop, so that the action that opened the dialog can return and the player
    // gets to read the message.
    dialog.reject();
  }
}

// A modal window that did not open through the platform is never answered: rather than
// hang, close it after a second and fail the scenario.
void QtDriver::lookForStrayDialog() {
  QWidget* modal = QApplication::activeModalWidget();
  if (modal == nullptr || modal == answering_) {
    strayDialog_ = nullptr;
    return;
  }
  // It takes two ticks in a row on the same window: one opened at 0.3 s is noted at 1 s and closed
  // at 2 s. Another modal window in between starts the count again.
  if (modal != strayDialog_) {
    strayDialog_ = modal;  // it may still be about to be answered
    return;
  }
  trouble_ = "the modal window " + nameOf(modal) + " opened without being answered";
  modal->close();
  // A dialog may ignore the close event and stay open, and reject is the second way to end its
  // loop.
  if (auto* dialog = qobject_cast<QDialog*>(modal); dialog && dialog->isVisible()) {
    dialog->reject();
  }
}

}  // namespace

// Each scenario gets a new driver, and with it a new window, platform and simulated system, so
// nothing of these carries over. The driver is declared before the player that uses it and so
// outlives it.
Outcome runScenario(const Scenario& scenario, const QString& shotsDirectory) {
  QtDriver driver(shotsDirectory);
  ScenarioPlayer player(driver);
  return player.play(scenario);
}

}  // namespace mudatron::scenario
