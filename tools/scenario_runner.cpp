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
#include <charconv>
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

// Thrown by a command that fails; the player adds the line.
struct Failure {
  QString message;
};

QString q(const std::string& text) { return QString::fromStdString(text); }

QStringList qList(const std::vector<std::string>& list) {
  QStringList result;
  for (const std::string& each : list) result << q(each);
  return result;
}

// The Qt key and modifiers of a key that a scenario names.
std::pair<Qt::Key, Qt::KeyboardModifiers> qtKey(const NamedKey& named) {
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

QString quoted(const QString& text) { return u'"' + text + u'"'; }

QString listOrNone(const QStringList& names) {
  return names.isEmpty() ? QStringLiteral("none") : names.join(u' ');
}

[[noreturn]] void fail(const QString& expected, const QString& got) {
  throw Failure{QStringLiteral("expected %1, got %2").arg(expected, got)};
}

// Base values are compared at 15 significant digits, as the program shows them.
double round15(double value) {
  char digits[64];
  const auto written =
      std::to_chars(digits, digits + sizeof digits, value, std::chars_format::scientific, 14);
  double rounded = value;
  std::from_chars(digits, written.ptr, rounded);
  return rounded;
}

QString shortest(double value) {
  char digits[64];
  const auto written = std::to_chars(digits, digits + sizeof digits, value);
  return QString::fromLatin1(digits, written.ptr - digits);
}

QString baseText(std::optional<double> value) {
  return value ? shortest(round15(*value)) : QStringLiteral("unset");
}

QString withoutMnemonic(QString caption) { return caption.remove(u'&'); }

QString nameOf(const QObject* object) {
  if (object == nullptr) return QStringLiteral("nothing");
  if (!object->objectName().isEmpty()) return object->objectName();
  if (qobject_cast<const QMessageBox*>(object) != nullptr) return QStringLiteral("msgbox");
  return QString::fromLatin1(object->metaObject()->className());
}

// The key a keyboard sends for one typed character: a letter as its capital's key, any other
// character as its own code, which is how Qt numbers keys beyond ASCII.
Qt::Key keyOf(char32_t character) { return Qt::Key(QChar::toUpper(character)); }

class Player {
 public:
  Player(const Scenario& scenario, QString shots) : scenario_(scenario), shots_(std::move(shots)) {}
  ~Player() {
    form_.reset();
    platform_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  Outcome play();

 private:
  void start();
  void settle();
  void perform(const Command& command);
  void check(const Command& command);

  QWidget* control(const QString& name) const;
  QWidget* keyTarget() const;
  QLineEdit* focusedField(const QString& what) const;
  void requireShown(const QWidget* widget, const QString& name) const;
  void press(Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text);
  QAction* menuCommand(const QString& caption) const;
  void saveShot(const QString& name);

  void opened(QDialog& dialog);
  void answer(QDialog& dialog);
  void lookForStrayDialog();

  const Scenario& scenario_;
  QString shots_;
  std::unique_ptr<app::ObservedPlatform> platform_;
  std::unique_ptr<app::Form1> form_;

  Answer answer_ = Answer::kButton;
  QStringList dialogs_;          // opened since the last `expect dialogs`
  QStringList lastDialogTexts_;  // what the last dialog showed
  bool anyDialog_ = false;
  QImage dialogShot_;  // the last dialog opened by the current action
  QPointer<QDialog> answering_;
  QPointer<QWidget> strayDialog_;
  QTimer watchdog_;
  // Programs are started by this simulation, never for real: the system that the scenario's
  // `exists` or `platform` lines describe, or one with nothing in it.
  app::SimulatedProgramStarter* simulated_ = nullptr;
  QString trouble_;  // something that went wrong inside an event handler
};

Outcome Player::play() {
  if (scenario_.malformed) {
    return {false, scenario_.malformed->line, q(scenario_.malformed->message)};
  }
  int line = scenario_.line;
  try {
    start();
    for (const Command& command : scenario_.commands) {
      line = command.line;
      if (command.op < Op::kExpectText) {
        perform(command);
      } else {
        check(command);
      }
      if (!trouble_.isEmpty()) return {false, line, trouble_};
    }
  } catch (const Failure& failure) {
    return {false, line, failure.message};
  } catch (const std::exception& error) {
    return {false, line, QStringLiteral("error: %1").arg(QString::fromLocal8Bit(error.what()))};
  }
  return {};
}

void Player::start() {
  platform_ = std::make_unique<app::ObservedPlatform>(Regional{
      toU16(q(scenario_.decimal)), toU16(q(scenario_.grouping)), toU16(q(scenario_.currency))});
  platform_->setModalObserver({
      [this](QDialog& dialog) { opened(dialog); },
      [this](QDialog&) { answering_ = nullptr; },
  });
  // A scenario without `exists` or `platform` lines gets Windows with nothing listed, so no
  // scenario can ever start a program of the machine it runs on.
  app::SimulatedSystem system;
  system.existing = qList(scenario_.exists);
  if (scenario_.platform == "linux") {
    system.system = app::StartingSystem::kDesktop;
    system.found = qList(scenario_.found);
    system.failing = qList(scenario_.failing);
    system.pdfApplication = scenario_.pdfApplication;
    for (const QString& document : qList(scenario_.documents)) {
      system.files << (QDir::isAbsolutePath(document)
                           ? document
                           : QDir(system.catalogueFolder).filePath(document));
    }
  }
  auto starter = std::make_unique<app::SimulatedProgramStarter>(std::move(system));
  simulated_ = starter.get();
  platform_->setProgramStarter(std::move(starter));
  form_ = std::make_unique<app::Form1>(*platform_, *view::windowNamed(scenario_.window));
  form_->show();
  // The offscreen platform activates no window by itself on every Qt version; key events and
  // focus changes need an active window.
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
  QApplication::setActiveWindow(form_.get());
#else
  form_->activateWindow();
#endif
  if (!QTest::qWaitForWindowActive(form_.get())) {
    throw Failure{QStringLiteral("the main window did not become active")};
  }
  settle();

  watchdog_.setInterval(1000);
  QObject::connect(&watchdog_, &QTimer::timeout, &watchdog_, [this] { lookForStrayDialog(); });
  watchdog_.start();
}

void Player::settle() {
  for (int i = 0; i < 2; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
}

QWidget* Player::control(const QString& name) const {
  if (name == form_->objectName()) return form_.get();
  QList<QWidget*> found = form_->findChildren<QWidget*>(name);
  // A page's controls exist once the page has been shown; a check may look at them before.
  if (found.isEmpty() && form_->buildPageOf(name)) found = form_->findChildren<QWidget*>(name);
  if (found.isEmpty()) throw Failure{QStringLiteral("unknown control %1").arg(name)};
  if (found.size() > 1)
    throw Failure{QStringLiteral("more than one control is named %1").arg(name)};
  return found.front();
}

void Player::requireShown(const QWidget* widget, const QString& name) const {
  if (!form_->isVisible()) throw Failure{QStringLiteral("the main window is closed")};
  if (!widget->isVisible() || !widget->isEnabled()) {
    throw Failure{QStringLiteral("%1 is not shown on the page in front").arg(name)};
  }
}

QWidget* Player::keyTarget() const {
  if (!form_->isVisible()) throw Failure{QStringLiteral("the main window is closed")};
  QWidget* target = QApplication::focusWidget();
  if (target == nullptr) target = QApplication::activeWindow();
  if (target == nullptr) throw Failure{QStringLiteral("no window is active to take the key")};
  return target;
}

QLineEdit* Player::focusedField(const QString& what) const {
  auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  if (edit == nullptr) {
    throw Failure{QStringLiteral("%1: the focus is on %2, not on a field")
                      .arg(what, nameOf(QApplication::focusWidget()))};
  }
  return edit;
}

void Player::press(Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text) {
  QTest::sendKeyEvent(QTest::Click, keyTarget(), key, text, modifiers);
  settle();
}

QAction* Player::menuCommand(const QString& caption) const {
  QList<QAction*> menus;
  for (QMenu* menu : form_->findChildren<QMenu*>()) menus << menu->menuAction();
  for (QAction* action : form_->findChildren<QAction*>()) {
    if (menus.contains(action)) continue;
    if (action->objectName() == caption || withoutMnemonic(action->text()) == caption) {
      return action;
    }
  }
  throw Failure{QStringLiteral("unknown menu command %1").arg(caption)};
}

void Player::saveShot(const QString& name) {
  if (shots_.isEmpty()) return;
  const QDir directory(shots_);
  if (!form_->grab().save(directory.filePath(name + QStringLiteral(".png")))) {
    throw Failure{QStringLiteral("cannot write %1.png in %2").arg(name, shots_)};
  }
  if (!dialogShot_.isNull() &&
      !dialogShot_.save(directory.filePath(name + QStringLiteral("-dialog.png")))) {
    throw Failure{QStringLiteral("cannot write %1-dialog.png in %2").arg(name, shots_)};
  }
}

void Player::perform(const Command& command) {
  const QString name = q(command.name);
  const QString text = q(command.text);
  if (command.op != Op::kShot && command.op != Op::kAnswer) dialogShot_ = QImage();
  switch (command.op) {
    case Op::kTab:
    case Op::kBacktab:
      for (int i = 0; i < command.count; ++i) {
        if (command.op == Op::kTab) {
          press(Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
        } else {
          press(Qt::Key_Backtab, Qt::ShiftModifier, QString());
        }
      }
      break;
    case Op::kFocus: {
      QWidget* widget = control(name);
      requireShown(widget, name);
      if (widget->focusPolicy() == Qt::NoFocus) {
        throw Failure{QStringLiteral("%1 cannot take the focus").arg(name)};
      }
      widget->setFocus(Qt::TabFocusReason);
      settle();
      break;
    }
    case Op::kClick: {
      QWidget* widget = control(name);
      requireShown(widget, name);
      QPoint place = widget->rect().center();
      if (qobject_cast<QLineEdit*>(widget) != nullptr) {
        place.setX(widget->width() - 4);  // right of the text: the caret goes to its end
      } else if (widget == form_->tabControl()) {
        place = form_->tabControl()->tabRect(form_->tabControl()->currentIndex()).center();
      }
      QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, place);
      settle();
      break;
    }
    case Op::kType: {
      for (const char32_t character : text.toUcs4()) {
        press(keyOf(character), Qt::NoModifier, QString::fromUcs4(&character, 1));
      }
      break;
    }
    case Op::kKey: {
      const auto [key, modifiers] = qtKey(*namedKey(command.name));
      for (int i = 0; i < command.count; ++i) {
        QTest::keyClick(keyTarget(), key, modifiers);
        settle();
      }
      break;
    }
    case Op::kSelect: {
      QLineEdit* edit = focusedField(QStringLiteral("select"));
      const int size = static_cast<int>(edit->text().size());
      if (command.count > size || command.count + command.length > size) {
        throw Failure{QStringLiteral("select %1 %2: %3 holds %4 characters")
                          .arg(command.count)
                          .arg(command.length)
                          .arg(edit->objectName())
                          .arg(size)};
      }
      if (command.length > 0) {
        edit->setSelection(command.count, command.length);
      } else {
        edit->deselect();
        edit->setCursorPosition(command.count);
      }
      settle();
      break;
    }
    case Op::kPaste:
      QGuiApplication::clipboard()->setText(text);
      QTest::keyClick(keyTarget(), Qt::Key_V, Qt::ControlModifier);
      settle();
      break;
    case Op::kPage: {
      app::TabControl* tabs = form_->tabControl();
      const int index = tabs->indexOf(text);
      if (index < 0) throw Failure{QStringLiteral("unknown page %1").arg(text)};
      requireShown(tabs, tabs->objectName());
      QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(index).center());
      settle();
      break;
    }
    case Op::kMenu: {
      QAction* action = menuCommand(text);
      if (!form_->isVisible()) throw Failure{QStringLiteral("the main window is closed")};
      const auto* menu = qobject_cast<const QMenu*>(action->parent());
      if (!action->isEnabled() || (menu != nullptr && !menu->menuAction()->isEnabled())) {
        throw Failure{QStringLiteral("the menu command %1 is disabled").arg(text)};
      }
      action->trigger();
      settle();
      break;
    }
    case Op::kAnswer:
      answer_ = command.answer;
      break;
    case Op::kShot:
      saveShot(name);
      break;
    default:
      break;
  }
}

void Player::check(const Command& command) {
  const QString name = q(command.name);
  const QString text = q(command.text);
  const QStringList names = qList(command.names);
  switch (command.op) {
    case Op::kExpectText: {
      const QWidget* widget = control(name);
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
        throw Failure{QStringLiteral("%1 shows no text").arg(name)};
      }
      if (got != text) fail(name + u' ' + quoted(text), quoted(got));
      break;
    }
    case Op::kExpectFocus: {
      control(name);  // a name that is no control is a mistake in the file
      const QString got = nameOf(QApplication::focusWidget());
      if (got != name) fail(QStringLiteral("focus ") + name, got);
      break;
    }
    case Op::kExpectMarked: {
      view::Inspection inspection = form_->inspection();
      Form& model = inspection.form();
      QStringList expected;
      for (const QString& name : names) {
        if (model.find(toU16(name)) == nullptr) {
          throw Failure{QStringLiteral("unknown field %1").arg(name)};
        }
        expected << name;
      }
      QStringList got;
      for (const TextBox& box : model.boxes()) {
        if (box.marked()) got << toQString(box.name());
      }
      expected.sort();
      got.sort();
      if (got != expected) fail(QStringLiteral("marked ") + listOrNone(expected), listOrNone(got));
      break;
    }
    case Op::kExpectSelection: {
      const QString expected =
          QStringLiteral("selection %1 %2").arg(command.count).arg(command.length);
      auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
      if (edit == nullptr) {
        fail(expected, QStringLiteral("the focus on %1").arg(nameOf(QApplication::focusWidget())));
      }
      const bool selected = edit->hasSelectedText();
      const int start = selected ? edit->selectionStart() : edit->cursorPosition();
      const int length = selected ? static_cast<int>(edit->selectionLength()) : 0;
      if (start != command.count || length != command.length) {
        fail(expected,
             QStringLiteral("%1 %2 in %3").arg(start).arg(length).arg(edit->objectName()));
      }
      break;
    }
    case Op::kExpectBase: {
      std::optional<double> got;
      try {
        got = form_->inspection().model().base(toU16(name));
      } catch (const std::out_of_range&) {
        throw Failure{QStringLiteral("unknown base value %1").arg(name)};
      }
      const bool same = got.has_value() == command.value.has_value() &&
                        (!got || round15(*got) == round15(*command.value));
      if (!same) {
        fail(QStringLiteral("base %1 %2").arg(name, baseText(command.value)), baseText(got));
      }
      break;
    }
    case Op::kExpectPage: {
      const app::TabControl* tabs = form_->tabControl();
      if (tabs->indexOf(text) < 0) {
        throw Failure{QStringLiteral("unknown page %1").arg(text)};
      }
      const QString got = tabs->caption(tabs->currentIndex());
      if (got != text) fail(QStringLiteral("page ") + text, got);
      break;
    }
    case Op::kExpectDialogs: {
      const QStringList got = std::exchange(dialogs_, {});
      if (got != names) {
        fail(QStringLiteral("dialogs ") + listOrNone(names), listOrNone(got));
      }
      break;
    }
    case Op::kExpectDialogText: {
      const QString expected = QStringLiteral("dialog-text ") + quoted(text);
      if (!anyDialog_) fail(expected, QStringLiteral("no dialog"));
      if (!lastDialogTexts_.contains(text)) {
        QStringList shown;
        for (const QString& text : lastDialogTexts_) shown << quoted(text);
        fail(expected, shown.join(QStringLiteral(" | ")));
      }
      break;
    }
    case Op::kExpectBeeps:
    case Op::kExpectNumLock: {
      const bool beeps = command.op == Op::kExpectBeeps;
      const int got = beeps ? platform_->beeps() : platform_->numLocks();
      if (got != command.count) {
        fail(QStringLiteral("%1 %2").arg(beeps ? u"beeps" : u"numlock").arg(command.count),
             QString::number(got));
      }
      break;
    }
    case Op::kExpectEnabled: {
      const QAction* action = nullptr;
      for (const QMenu* menu : form_->findChildren<QMenu*>()) {
        if (menu->objectName() == name || withoutMnemonic(menu->title()) == name) {
          action = menu->menuAction();
        }
      }
      if (action == nullptr) action = menuCommand(name);
      if (action->isEnabled() != command.yes) {
        fail(QStringLiteral("enabled %1 %2").arg(name, command.yes ? u"yes" : u"no"),
             action->isEnabled() ? QStringLiteral("yes") : QStringLiteral("no"));
      }
      break;
    }
    case Op::kExpectStarted: {
      const QString started = simulated_->lastStarted();
      if (started != text) {
        fail(QStringLiteral("started ") + quoted(text), quoted(started));
      }
      break;
    }
    case Op::kExpectClosed:
      if (form_->isVisible()) fail(QStringLiteral("closed"), QStringLiteral("the window open"));
      break;
    default:
      break;
  }
}

// Runs inside the dialog's modal loop: notes what it shows, then answers it.
void Player::opened(QDialog& dialog) {
  try {
    answering_ = &dialog;
    anyDialog_ = true;
    lastDialogTexts_ = QStringList{dialog.windowTitle()};
    for (const QLabel* label : dialog.findChildren<QLabel*>()) lastDialogTexts_ << label->text();
    for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
      lastDialogTexts_ << withoutMnemonic(button->text());
    }
    if (const auto* box = qobject_cast<const QMessageBox*>(&dialog)) {
      lastDialogTexts_ << box->text();
    }
    if (!shots_.isEmpty()) dialogShot_ = dialog.grab().toImage();
    dialogs_ << nameOf(&dialog);

    answer(dialog);
    if (dialog.isVisible()) {
      dialogs_.back() += u'!';
      const Answer given = std::exchange(answer_, Answer::kButton);
      answer(dialog);
      answer_ = given;
    }
    if (dialog.isVisible()) {
      trouble_ =
          QStringLiteral("the dialog %1 does not close with its button").arg(nameOf(&dialog));
      dialog.reject();
    }
  } catch (const Failure& failure) {
    trouble_ = failure.message;
    dialog.reject();
  }
}

void Player::answer(QDialog& dialog) {
  QWidget* focus = dialog.focusWidget() != nullptr ? dialog.focusWidget() : &dialog;
  switch (answer_) {
    case Answer::kButton: {
      QAbstractButton* button = nullptr;
      if (auto* box = qobject_cast<QMessageBox*>(&dialog); box && !box->buttons().isEmpty()) {
        button = box->buttons().front();
      } else if (const QList<QPushButton*> buttons = dialog.findChildren<QPushButton*>();
                 !buttons.isEmpty()) {
        button = buttons.front();
      }
      if (button == nullptr) {
        throw Failure{QStringLiteral("the dialog %1 has no button").arg(nameOf(&dialog))};
      }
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
      dialog.close();
      break;
  }
}

// A modal window that did not open through the platform is never answered: rather than
// hang, close it after a second and fail the scenario.
void Player::lookForStrayDialog() {
  QWidget* modal = QApplication::activeModalWidget();
  if (modal == nullptr || modal == answering_) {
    strayDialog_ = nullptr;
    return;
  }
  if (modal != strayDialog_) {
    strayDialog_ = modal;  // it may still be about to be answered
    return;
  }
  trouble_ = QStringLiteral("the modal window %1 opened without being answered").arg(nameOf(modal));
  modal->close();
  if (auto* dialog = qobject_cast<QDialog*>(modal); dialog && dialog->isVisible()) {
    dialog->reject();
  }
}

}  // namespace

Outcome runScenario(const Scenario& scenario, const QString& shotsDirectory) {
  Player player(scenario, shotsDirectory);
  return player.play();
}

}  // namespace mudatron::scenario
