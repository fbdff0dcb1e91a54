#include "form1.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QShortcut>
#include <algorithm>
#include <array>
#include <memory>

#include "about_box.h"
#include "boundary.h"
#include "fields/run_error.h"
#include "look.h"
#include "page_view.h"
#include "tab_control.h"
#include "tab_control_accessible.h"

namespace mudatron::app {

namespace {

void logFault(std::string_view message) {
  qWarning("%.*s", static_cast<int>(message.size()), message.data());
}

}  // namespace

void Form1::setUpApplication() {
  installTabControlAccessibility();  // before the first tab control exists
  QApplication::setApplicationName(QStringLiteral("Mudatron"));
  QApplication::setApplicationVersion(QStringLiteral(MUDATRON_VERSION));
  QApplication::setOrganizationName(QStringLiteral("ZELMORA"));
  QApplication::setDesktopFileName(QStringLiteral("es.zelmora.Mudatron"));
  QApplication::setWindowIcon(QIcon(readPng(QStringLiteral(":/mudatron/mudatron.png"))));
  look::loadFonts();
  QApplication::setFont(look::dialogFont());
}

Form1::Form1(QtPlatform& platform, const view::Window& window, QWidget* parent)
    : QMainWindow(parent), platform_(platform), window_(window), view_(window, platform, logFault) {
  setObjectName(toQString(window.layout.name));
  setWindowTitle(toQString(window.layout.caption));
  setAttribute(Qt::WA_DeleteOnClose, false);
  look::fixWindow(this);

  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("client"));
  setCentralWidget(client);

  QStringList captions;
  for (const PageLayout* page : window.pages) captions << toQString(page->caption);
  const view::TabControlLayout& tabControl = window.tabControl;
  tabs_ = new TabControl(captions, tabControl.tabsPerRow, client);
  tabs_->setObjectName(toQString(tabControl.name));
  tabs_->setAccessibleName(toQString(tabControl.accessibleName));
  tabs_->setGeometry(px(tabControl.place));
  tabs_->installEventFilter(this);

  fields_.assign(static_cast<std::size_t>(view_.boxCount()), nullptr);
  pageFields_.resize(static_cast<std::size_t>(tabs_->count()));
  connect(tabs_, &TabControl::pageAboutToShow, this,
          [this](int index) { view_.guarded("showing a page", [&] { ensurePage(index); }); });

  const view::StripLayout& strip = window.hintStrip;
  const QColor fill = toQColor(strip.fill);
  hint_ = new QLabel(toQString(strip.label.caption), client);
  hint_->setObjectName(toQString(strip.label.name));
  hint_->setGeometry(px(strip.label.place));
  hint_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  hint_->setAutoFillBackground(true);
  QPalette palette = hint_->palette();
  palette.setColor(QPalette::Window, fill);
  hint_->setPalette(palette);
  look::setTextOn(hint_, fill);
  hint_->setFont(look::hintFont());

  buildMenus();

  // The client area stands at its place whatever the frame; resizing moves nothing inside.
  const Rect& area = window.layout.clientArea;
  const QSize clientSize(px(area.width), px(area.height));
  client->setMinimumSize(clientSize);
  // A top-level widget's geometry excludes the window frame: the menu bar stands above the
  // client area, which keeps its place on the screen.
  const int menuHeight = menuBar()->sizeHint().height();
  setGeometry(px(area.x), px(area.y) - menuHeight, clientSize.width(),
              clientSize.height() + menuHeight);

  platform_.setMainWindow(this, [this] { refreshViews(); });
  follow(view_.start());
  refreshViews();
}

Form1::~Form1() { platform_.setMainWindow(nullptr, {}); }

void Form1::buildMenus() {
  for (const view::MenuLayout& entry : window_.menus) {
    QMenu* menu = menuBar()->addMenu(toQString(entry.caption));
    menu->setObjectName(toQString(entry.name));
    look::fixWindow(menu);  // a popup of its own, which inherits nothing from the window
    menu->menuAction()->setObjectName(toQString(entry.name));
    QAction* action = menu->addAction(toQString(entry.commandCaption));
    action->setObjectName(toQString(entry.commandName));
    connect(action, &QAction::triggered, this, [this, command = entry.command] {
      view_.guarded("a menu command", [&] { run(command); });
    });
  }
  // The menus have no access keys; F10 opens the menu bar from the keyboard, as desktops do.
  auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
  connect(menuKey, &QShortcut::activated, this,
          [this] { menuBar()->setActiveAction(menuBar()->actions().constFirst()); });
}

void Form1::run(view::Command command) {
  switch (command) {
    case view::Command::kQuit:
      close();
      break;
    case view::Command::kCalculator:
      calculadoraW();
      break;
    case view::Command::kCatalogue:
      catalogoDeProductos();
      break;
    case view::Command::kAbout:
      acercaDe();
      break;
  }
}

bool Form1::startProgram(std::uint64_t (ProgramStarter::*start)(), view::Command command) {
  const InputHold::Scope handler(hold_);
  try {
    return (platform_.programStarter().*start)() != 0;
  } catch (const RunError& error) {
    reportFailedStart(error.number(), command);
    return false;
  }
}

void Form1::reportFailedStart(int error, view::Command command) {
  // Every failed start is reported, a missing folder as much as a missing file.
  platform_.messageBox(errorDescription(error), toQString(view::failureTitle(command)));
}

void Form1::calculadoraW() {
  QMenu* menu =
      menuBar()->findChild<QMenu*>(toQString(view::menuOf(view::Command::kCalculator).name));
  const bool started = startProgram(&ProgramStarter::startCalculator, view::Command::kCalculator);
  // A start that returned a task keeps the menu enabled; a failed start leaves it as it was.
  if (started && menu != nullptr) menu->menuAction()->setEnabled(true);
}

void Form1::catalogoDeProductos() {
  const InputHold::Scope handler(hold_);
  // The desktop may be asked whether it opens PDF documents; the window does not wait for its
  // answer. A failure known at once is reported by this command, one that comes later as soon
  // as no handler runs.
  auto inCommand = std::make_shared<bool>(true);
  platform_.programStarter().openCatalogue(this, [this, inCommand](int error) {
    if (error == 0) return;
    auto report = [this, error] { reportFailedStart(error, view::Command::kCatalogue); };
    if (*inCommand) {
      report();
    } else {
      hold_.whenIdle(report);
    }
  });
  *inCommand = false;
}

void Form1::acercaDe() {
  const InputHold::Scope handler(hold_);
  AboutBox about;  // no owner: created for this showing, destroyed when it closes
  platform_.runModal(about);
}

void Form1::ensurePage(int index) {
  std::optional<std::vector<QLineEdit*>>& fields = pageFields_.at(static_cast<std::size_t>(index));
  if (fields.has_value()) return;
  const PageLayout& layout = *window_.pages[static_cast<std::size_t>(index)];
  fields = buildPage(layout, tabs_->page(index));
  // The keyboard order runs from the tab control through the pages in index order: this
  // page's fields go after the last field of the nearest built page before it.
  QWidget* previous = tabs_;
  for (int before = index - 1; before >= 0; --before) {
    const auto& built = pageFields_[static_cast<std::size_t>(before)];
    if (built.has_value() && !built->empty()) {
      previous = built->back();
      break;
    }
  }
  for (QLineEdit* edit : *fields) {
    bindField(edit);
    QWidget::setTabOrder(previous, edit);
    previous = edit;
  }
  refreshViews();
}

bool Form1::buildPageOf(const QString& name) {
  const std::u16string wanted = toU16(name);
  for (std::size_t index = 0; index < window_.pages.size(); ++index) {
    const PageLayout& page = *window_.pages[index];
    const auto named = [&wanted](const auto& control) { return control.name == wanted; };
    if (std::ranges::any_of(page.fields, named) || std::ranges::any_of(page.labels, named) ||
        std::ranges::any_of(page.shapes, named) || std::ranges::any_of(page.lines, named) ||
        page.logo.name == wanted) {
      ensurePage(static_cast<int>(index));
      return true;
    }
  }
  return false;
}

void Form1::bindField(QLineEdit* edit) {
  // Each page's layout is checked against its ring where the page is defined; a field widget
  // without a model box is a fault in the window's own building, which stops the program.
  const int box = boxFor(view_, edit->objectName());
  limitLength(*edit, view_.maxLength(box));
  edit->installEventFilter(this);
  fields_[static_cast<std::size_t>(box)] = edit;
  view_.bind(box);  // refreshViews() shows the box's text, caret and selection
  connect(edit, &QLineEdit::textEdited, this, [this, edit, box](const QString& text) {
    const InputHold::Scope handler(hold_);
    const int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    const int length = edit->hasSelectedText() ? edit->selectionLength() : 0;
    view_.edit(box, toU16(text), {start, length});
    refreshViews();
  });
  auto follow = [this, box] { copySelection(box); };
  connect(edit, &QLineEdit::cursorPositionChanged, this, follow);
  connect(edit, &QLineEdit::selectionChanged, this, follow);
}

void Form1::copySelection(int box) {
  const QLineEdit* edit = fields_[static_cast<std::size_t>(box)];
  // Ignored by the view model while it has news for this widget.
  if (edit->hasSelectedText()) {
    view_.select(box, {edit->selectionStart(), edit->selectionLength()});
  } else {
    view_.select(box, {edit->cursorPosition(), 0});
  }
}

std::optional<int> Form1::boxOf(const QObject* widget) const {
  for (std::size_t box = 0; box < fields_.size(); ++box) {
    if (fields_[box] == widget) return static_cast<int>(box);
  }
  return std::nullopt;
}

QWidget* Form1::widgetOf(view::Control control) {
  if (control.isTabControl()) return tabs_;
  QWidget* widget = fields_.at(static_cast<std::size_t>(*control.box));
  return widget != nullptr ? widget : tabs_;
}

void Form1::follow(const view::FocusMove& move) {
  // The page first (which builds it), then the focus onto its widget.
  if (move.page) {
    ensurePage(*move.page);
    if (*move.page != tabs_->currentIndex()) tabs_->setCurrentIndex(*move.page);
  }
  QWidget* target = widgetOf(move.to);
  if (!target->hasFocus()) {
    followingModel_ = true;
    target->setFocus(Qt::OtherFocusReason);
    followingModel_ = false;
  }
}

void Form1::forgetUndoHistory(QLineEdit* edit) {
  // A line edit keeps every keystroke for Ctrl+Z until its text is set again, and a field the
  // user types in is never set by the program while being typed in: without this, memory grows
  // with every key. Undo stays available for the keys of one visit to the field.
  if (!edit->isUndoAvailable() && !edit->isRedoAvailable()) return;
  const QSignalBlocker blocker(edit);
  const int cursor = edit->cursorPosition();
  const int selectionStart = edit->selectionStart();
  const int selectionLength = edit->selectionLength();
  edit->setText(edit->text());
  if (selectionLength > 0) {
    edit->setSelection(selectionStart, selectionLength);
  } else {
    edit->setCursorPosition(cursor);
  }
}

void Form1::refreshViews() {
  view_.takeChanges([this](const view::BoxState& state) {
    QLineEdit* edit = fields_[static_cast<std::size_t>(state.box)];
    const QSignalBlocker blocker(edit);
    const QString text = toQString(state.text);
    if (edit->text() != text) edit->setText(text);
    if (state.selection.length > 0) {
      edit->setSelection(state.selection.start, state.selection.length);
    } else {
      edit->deselect();
      edit->setCursorPosition(state.selection.start);
    }
  });
  if (const std::optional<view::FocusMove> move = view_.takeFocusMove()) follow(*move);
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    const std::optional<int> box = boxOf(watched);
    if (box && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
      forgetUndoHistory(fields_[static_cast<std::size_t>(*box)]);
  }
  if (event->type() == QEvent::FocusIn && !followingModel_) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    // Focus that comes back with an activated window, or from a menu, is not a move.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
        reason != Qt::MenuBarFocusReason) {
      const InputHold::Scope handler(hold_);
      const std::optional<int> box = boxOf(watched);
      view_.focus(box ? view::Control::field(*box) : view::Control::tabControl());
      refreshViews();
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace mudatron::app
