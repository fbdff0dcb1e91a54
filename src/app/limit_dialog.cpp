#include "limit_dialog.h"

#include <QKeyEvent>
#include <QPushButton>

#include "look.h"
#include "page_view.h"
#include "qt_platform.h"

namespace mudatron::app {

LimitDialog::LimitDialog(const DialogLayout& layout, QWidget* owner)
    : QDialog(owner, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint) {
  setObjectName(toQString(layout.name));
  look::fixWindow(this);
  setWindowTitle(toQString(layout.caption));
  resize(px(layout.clientWidth), px(layout.clientHeight));
  QStringList messages;
  for (const LabelLayout& label : layout.labels) {
    makeLabel(label, this);
    messages << toQString(label.caption);
  }
  setAccessibleDescription(messages.join(u' '));  // read out when the dialog opens
  auto* button = new QPushButton(toQString(layout.button.caption), this);
  button->setObjectName(toQString(layout.button.name));
  button->setGeometry(px(layout.button.place));
  button->setAutoDefault(true);  // Enter presses the focused button, as Space does
  button->setDefault(false);
  connect(button, &QPushButton::clicked, this, &QDialog::accept);
  button->setFocus(Qt::OtherFocusReason);
}

void LimitDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    event->accept();  // no cancel button: Esc does nothing
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace mudatron::app
