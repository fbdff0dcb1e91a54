#pragma once

#include <QDialog>
#include <functional>

#include "app/qt_platform.h"

// The platform as the scenario runner and the tests use it: it counts beeps and Num Lock
// presses, lets an observer answer each modal dialog, and starts no real program unless told
// to. It is no part of the program.

namespace mudatron::app {

class ObservedPlatform final : public QtPlatform {
 public:
  // Programs are started by a simulated Windows in which nothing is there, until a starter is
  // set.
  explicit ObservedPlatform(Regional regional);

  void beep() override;
  void pressNumLock() override;

  // Called once a modal dialog's loop is running (it may answer the dialog), and once the
  // dialog has closed, before the handler that opened it goes on.
  struct ModalObserver {
    std::function<void(QDialog&)> opened;
    std::function<void(QDialog&)> closed;
  };
  void setModalObserver(ModalObserver observer) { observer_ = std::move(observer); }

  int beeps() const { return beeps_; }
  int numLocks() const { return numLocks_; }

 protected:
  void execModal(QDialog& dialog) override;

 private:
  ModalObserver observer_;
  int beeps_ = 0;
  int numLocks_ = 0;
};

}  // namespace mudatron::app
