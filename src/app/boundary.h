#pragma once

// Where Qt meets the program: the handlers Qt calls, and the parts a window expects to find.

#include <QDebug>
#include <QObject>
#include <QString>

#include "view/view_model.h"

class QLineEdit;

namespace mudatron::app {

// A part the window's own building put there and cannot do without. Missing, it is a fault in
// that building: the program stops at once with a message naming the part, in every build.
[[noreturn]] void missingPart(const char* what, const QString& name);

template <typename Child>
Child& requiredChild(const QObject& parent, const QString& name) {
  Child* child = parent.findChild<Child*>(name);
  if (child == nullptr) missingPart("child widget", name);
  return *child;
}

// The number of the box a field widget is a view of, found by the widget's object name.
int boxFor(const view::ViewModel& view, const QString& name);

// A line edit takes the box's MaxLength (view::ViewModel::maxLength): the most characters the
// user may type. 0 is no limit, where QLineEdit would take no character at all.
void limitLength(QLineEdit& edit, int maxLength);

}  // namespace mudatron::app
