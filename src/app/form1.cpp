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

constexpr Rect kClientArea{276, 672, 8064, 5520};
constexpr Rect kTabControl{0, 0, 8055, 5295};
constexpr Rect kHintStrip{0, 5340, 8055, 195};
constexpr int kTabsPerRow = 4;

constexpr QColor kHintFill(192, 255, 255);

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

Form1::Form1(QtPlatform& platform, QWidget* parent)
    : QMainWindow(parent), platform_(platform), model_(platform) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Mudatron de Unidades ZELMORA."));
  setAttribute(Qt::WA_DeleteOnClose, false);
  look::fixWindow(this);

  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("client"));
  setCentralWidget(client);

  QStringList captions;
  for (const PageLayout* page : pages::MainModel::layouts()) captions << toQString(page->caption);
  tabs_ = new TabControl(captions, kTabsPerRow, client);
  tabs_->setObjectName(QStringLiteral("SSTab1"));
  tabs_->setGeometry(px(kTabControl));
  tabs_->installEventFilter(this);

  pageFields_.resize(static_cast<std::size_t>(tabs_->count()));
  connect(tabs_, &TabControl::pageAboutToShow, this,
          [this](int index) { shielded("showing a page", [&] { ensurePage(index); }); });
  ensurePage(pages::MainModel::kFirstPage);
  tabs_->setCurrentIndex(pages::MainModel::kFirstPage);

  hint_ = new QLabel(QStringLiteral("ESCRIBA  PUNTO COMO SEPARADOR DECIMAL"), client);
  hint_->setObjectName(QStringLiteral("Label40"));
  hint_->setGeometry(px(kHintStrip));
  hint_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  hint_->setAutoFillBackground(true);
  QPalette palette = hint_->palette();
  palette.setColor(QPalette::Window, kHintFill);
  hint_->setPalette(palette);
  look::setTextOn(hint_, kHintFill);
  hint_->setFont(look::hintFont());

  buildMenus();

  // The client area stands at its place whatever the frame; resizing moves nothing inside.
  const QSize clientSize(px(kClientArea.width), px(kClientArea.height));
  client->setMinimumSize(clientSize);
  // A top-level widget's geometry excludes the window frame: the menu bar stands above the
  // client area, which keeps its place on the screen.
  const int menuHeight = menuBar()->sizeHint().height();
  setGeometry(px(kClientArea.x), px(kClientArea.y) - menuHeight, clientSize.width(),
              clientSize.height() + menuHeight);

  platform_.setMainWindow(this, [this] { refreshViews(); });
  tabs_->setFocus(Qt::OtherFocusReason);
  shownFocus_ = model_.form().focusRevision();
}

Form1::~Form1() { platform_.setMainWindow(nullptr, {}); }

void Form1::buildMenus() {
  struct Command {
    const char* menu;
    const char* menuCaption;
    const char* command;
    const char* commandCaption;
    void (Form1::*run)();
  };
  static const std::array<Command, 4> kCommands{{
      {"Archivo", "Archivo", "Salir", "Salir", &Form1::salir},
      {"Calculadora", "Calculadora", "CalculadoraW", "Calculadora de Windows",
       &Form1::calculadoraW},
      {"Productos", "Productos", "Catalogo_de_Productos", "Catálogo de Productos",
       &Form1::catalogoDeProductos},
      {"Ayuda", "Ayuda", "Acerca_de", "Acerca_de", &Form1::acercaDe},
  }};
  for (const Command& command : kCommands) {
    QMenu* menu = menuBar()->addMenu(QString::fromUtf8(command.menuCaption));
    menu->setObjectName(QString::fromUtf8(command.menu));
    look::fixWindow(menu);  // a popup of its own, which inherits nothing from the window
    menu->menuAction()->setObjectName(QString::fromUtf8(command.menu));
    QAction* action = menu->addAction(QString::fromUtf8(command.commandCaption));
    action->setObjectName(QString::fromUtf8(command.command));
    if (command.run != nullptr) {
      connect(action, &QAction::triggered, this, [this, run = command.run, name = command.command] {
        shielded(name, [&] { (this->*run)(); });
      });
    }
  }
  // The menus have no access keys; F10 opens the menu bar from the keyboard, as desktops do.
  auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
  connect(menuKey, &QShortcut::activated, this,
          [this] { menuBar()->setActiveAction(menuBar()->actions().constFirst()); });
}

void Form1::salir() { close(); }

bool Form1::startProgram(std::uint64_t (ProgramStarter::*command)(), const QString& title) {
  const InputHold::Scope handler(hold_);
  try {
    return (platform_.programStarter().*command)() != 0;
  } catch (const RunError& error) {
    reportFailedStart(error.number(), title);
    return false;
  }
}

void Form1::reportFailedStart(int error, const QString& title) {
  // Every failed start is reported, a missing folder as much as a missing file.
  platform_.messageBox(errorDescription(error), title);
}

void Form1::calculadoraW() {
  QMenu* menu = menuBar()->findChild<QMenu*>(QStringLiteral("Calculadora"));
  const bool started =
      startProgram(&ProgramStarter::startCalculator, QStringLiteral("Calculadora no disponible"));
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
    auto report = [this, error] {
      reportFailedStart(error, QStringLiteral("Catalogo de productos no disponible"));
    };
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
  const PageLayout& layout = *pages::MainModel::layouts()[static_cast<std::size_t>(index)];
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
  const auto layouts = pages::MainModel::layouts();
  for (std::size_t index = 0; index < layouts.size(); ++index) {
    const PageLayout& page = *layouts[index];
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
  TextBox* box = &boxFor(model_.form(), edit->objectName());
  limitLength(*edit, *box);
  edit->installEventFilter(this);
  views_.push_back({edit, box});  // refreshViews() shows the box's text, caret and selection
  const std::size_t index = views_.size() - 1;
  connect(edit, &QLineEdit::textEdited, this, [this, index](const QString& text) {
    const InputHold::Scope handler(hold_);
    FieldView& view = views_[index];
    const int start =
        view.edit->hasSelectedText() ? view.edit->selectionStart() : view.edit->cursorPosition();
    const int length = view.edit->hasSelectedText() ? view.edit->selectionLength() : 0;
    shielded("typing in a field", [&] { view.box->edit(toU16(text), start, length); });
    refreshViews();
  });
  auto follow = [this, index] { copySelection(views_[index]); };
  connect(edit, &QLineEdit::cursorPositionChanged, this, follow);
  connect(edit, &QLineEdit::selectionChanged, this, follow);
}

void Form1::copySelection(FieldView& view) {
  if (view.shown != view.box->revision()) return;  // the model has news for this widget
  if (view.edit->hasSelectedText()) {
    view.box->setSelection(view.edit->selectionStart(), view.edit->selectionLength());
  } else {
    view.box->setSelection(view.edit->cursorPosition(), 0);
  }
  view.shown = view.box->revision();
}

Form1::FieldView* Form1::viewOf(const QObject* widget) {
  for (FieldView& view : views_) {
    if (view.edit == widget) return &view;
  }
  return nullptr;
}

QWidget* Form1::widgetOf(const TextBox* box) {
  if (box == nullptr) return tabs_;
  for (int attempt = 0; attempt < 2; ++attempt) {
    for (FieldView& view : views_) {
      if (view.box == box) return view.edit;
    }
    // The model moved the focus onto a page not built yet.
    if (!buildPageOf(toQString(box->name()))) break;
  }
  return tabs_;
}

void Form1::forgetUndoHistory(FieldView& view) {
  // A line edit keeps every keystroke for Ctrl+Z until its text is set again, and a field the
  // user types in is never set by the program while being typed in: without this, memory grows
  // with every key. Undo stays available for the keys of one visit to the field.
  QLineEdit* edit = view.edit;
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
  for (FieldView& view : views_) {
    if (view.shown == view.box->revision()) continue;
    const QSignalBlocker blocker(view.edit);
    const QString text = toQString(view.box->text());
    if (view.edit->text() != text) view.edit->setText(text);
    if (view.box->selLength() > 0) {
      view.edit->setSelection(view.box->selStart(), view.box->selLength());
    } else {
      view.edit->deselect();
      view.edit->setCursorPosition(view.box->selStart());
    }
    view.shown = view.box->revision();
  }
  if (shownFocus_ != model_.form().focusRevision()) {
    shownFocus_ = model_.form().focusRevision();
    QWidget* target = widgetOf(model_.form().focus());
    if (!target->hasFocus()) {
      followingModel_ = true;
      target->setFocus(Qt::OtherFocusReason);
      followingModel_ = false;
    }
  }
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    FieldView* view = viewOf(watched);
    if (view != nullptr && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
      forgetUndoHistory(*view);
  }
  if (event->type() == QEvent::FocusIn && !followingModel_) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    // Focus that comes back with an activated window, or from a menu, is not a move.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
        reason != Qt::MenuBarFocusReason) {
      const InputHold::Scope handler(hold_);
      FieldView* view = viewOf(watched);
      shielded("moving the focus",
               [&] { model_.form().setFocus(view != nullptr ? view->box : nullptr); });
      shownFocus_ = model_.form().focusRevision();
      refreshViews();
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace mudatron::app
