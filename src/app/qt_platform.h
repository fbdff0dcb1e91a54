#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "fields/platform.h"
#include "program_starter.h"

class QDialog;
class QWidget;

namespace mudatron::app {

// The platform the model runs on, made of Qt: the system beep, modal dialogs over the main
// window, the regional number format, and an emulated keyboard for Num Lock.
class QtPlatform : public Platform {
 public:
  // The regional format of the user's locale.
  QtPlatform();
  explicit QtPlatform(Regional regional);
  ~QtPlatform() override = default;
  QtPlatform(const QtPlatform&) = delete;
  QtPlatform& operator=(const QtPlatform&) = delete;

  void beep() override;
  void showDialog(const DialogLayout& dialog) override;
  void pressNumLock() override;
  const Regional& regional() const override { return regional_; }

  // The main window: owner of owned dialogs, and brought up to date before any dialog opens.
  void setMainWindow(QWidget* window, std::function<void()> refreshViews);

  // Runs a dialog modally over the main window, as every dialog of the program is run: the
  // views are brought up to date first, and afterwards the main window is active again so the
  // focus can return to it.
  void runModal(QDialog& dialog);

  // Starting other programs: real ones unless replaced (scenarios and tests simulate them).
  void setProgramStarter(std::unique_ptr<ProgramStarter> starter) { starter_ = std::move(starter); }
  ProgramStarter& programStarter() { return *starter_; }

  // A modal message box with one "Aceptar" button, named "msgbox".
  void messageBox(const QString& prompt, const QString& title);

  static Regional systemRegional();

 protected:
  // Runs the dialog's own modal loop until it closes.
  virtual void execModal(QDialog& dialog);

 private:
  Regional regional_;
  QWidget* mainWindow_ = nullptr;
  std::function<void()> refreshViews_;
  std::unique_ptr<ProgramStarter> starter_ = std::make_unique<SystemProgramStarter>();
};

QString toQString(std::u16string_view text);
std::u16string toU16(const QString& text);

}  // namespace mudatron::app
