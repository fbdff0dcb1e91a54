#include "qt_platform.h"

#include <QApplication>
#include <QDialog>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>

#include "limit_dialog.h"
#include "look.h"
#include "view/window.h"

namespace mudatron::app {

QString toQString(std::u16string_view text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

std::u16string toU16(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

Regional QtPlatform::systemRegional() {
  const QLocale locale = QLocale::system();
  return {toU16(locale.decimalPoint()), toU16(locale.groupSeparator()),
          toU16(locale.currencySymbol(QLocale::CurrencySymbol))};
}

namespace {

// The window needs a format it can read and show numbers in: an unfit one gives way to the
// point and the comma, and the log says why.
Regional fit(Regional regional) {
  switch (faultOf(regional)) {
    case RegionalFault::kNone:
      return regional;
    case RegionalFault::kNoDecimalSeparator:
      qWarning("the regional format has no decimal separator: numbers use \".\" and \",\"");
      break;
    case RegionalFault::kSameSeparators:
      qWarning(
          "the regional format's decimal and grouping separators are the same (\"%s\"): "
          "numbers use \".\" and \",\"",
          qUtf8Printable(toQString(regional.decimal)));
      break;
  }
  return fitOrPoint(regional);
}

}  // namespace

QtPlatform::QtPlatform() : regional_(fit(systemRegional())) {}

QtPlatform::QtPlatform(Regional regional) : regional_(fit(std::move(regional))) {}

void QtPlatform::setMainWindow(QWidget* window, std::function<void()> refreshViews) {
  mainWindow_ = window;
  refreshViews_ = std::move(refreshViews);
}

void QtPlatform::beep() { QApplication::beep(); }

// The input repair's Num Lock press goes to the program's emulated keyboard: the real
// keyboard's state never changes.
void QtPlatform::pressNumLock() {}

void QtPlatform::showDialog(const DialogLayout& layout) {
  LimitDialog dialog(layout, layout.ownedByMainWindow ? mainWindow_ : nullptr);
  runModal(dialog);
}

void QtPlatform::messageBox(const QString& prompt, const QString& title) {
  QMessageBox box(QMessageBox::NoIcon, title, prompt, QMessageBox::NoButton, mainWindow_);
  box.setObjectName(QStringLiteral("msgbox"));
  look::fixWindow(&box);
  QPushButton* ok = box.addButton(toQString(view::kAcceptCaption), QMessageBox::AcceptRole);
  box.setDefaultButton(ok);
  box.setEscapeButton(ok);
  runModal(box);
}

void QtPlatform::runModal(QDialog& dialog) {
  if (refreshViews_) refreshViews_();
  dialog.setWindowModality(Qt::ApplicationModal);
  execModal(dialog);
  if (mainWindow_ != nullptr && mainWindow_->isVisible()) {
    // Some platforms leave no window active when a dialog closes, and a widget of an inactive
    // window cannot take the focus: activate the main window before the handler goes on.
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
    QApplication::setActiveWindow(mainWindow_);
#else
    mainWindow_->activateWindow();
    QCoreApplication::processEvents();
#endif
  }
}

void QtPlatform::execModal(QDialog& dialog) { dialog.exec(); }

}  // namespace mudatron::app
