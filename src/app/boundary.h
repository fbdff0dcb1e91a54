#pragma once

// Where Qt meets the program: the handlers Qt calls, and the parts a window expects to find.

#include <QDebug>
#include <QObject>
#include <QString>
#include <exception>

#include "fields/form.h"

class QLineEdit;

namespace mudatron::app {

// Runs `handler` for Qt, which calls it from its event loop. Qt is not exception-safe: an
// exception through its event loop ends the program. Whatever the handler throws ends the
// handling there, as any error in a field's handling ends it (a run-time error the handlers
// raise is already caught inside them; anything else is a fault of the program, and is
// written to the log as one).
template <typename Handler>
void shielded(const char* where, Handler&& handler) noexcept {
  try {
    handler();
  } catch (const std::exception& error) {
    qWarning("%s: the handling ended on an exception: %s", where, error.what());
  } catch (...) {
    qWarning("%s: the handling ended on an exception", where);
  }
}

// A part the window's own building put there and cannot do without. Missing, it is a fault in
// that building: the program stops at once with a message naming the part, in every build.
[[noreturn]] void missingPart(const char* what, const QString& name);

template <typename Child>
Child& requiredChild(const QObject& parent, const QString& name) {
  Child* child = parent.findChild<Child*>(name);
  if (child == nullptr) missingPart("child widget", name);
  return *child;
}

// The model's box a field widget is a view of, found by the widget's object name.
TextBox& boxFor(Form& form, const QString& name);

// A line edit takes the box's MaxLength: the most characters the user may type. A MaxLength
// of 0 (or less) is no limit in the model, where QLineEdit would take no character at all.
void limitLength(QLineEdit& edit, const TextBox& box);

}  // namespace mudatron::app
