#pragma once

#include <QDialog>

#include "pages/layout.h"

namespace mudatron::app {

// A page's limit dialog: caption "Error", its messages, and the button "Aceptar" that closes
// it. The button is neither default nor cancel button, so Esc does nothing; Enter or Space on
// the focused button and the close box close it.
class LimitDialog final : public QDialog {
 public:
  LimitDialog(const DialogLayout& layout, QWidget* owner);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace mudatron::app
