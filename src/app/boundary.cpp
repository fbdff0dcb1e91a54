#include "boundary.h"

#include <QLineEdit>

#include "qt_platform.h"

namespace mudatron::app {

void missingPart(const char* what, const QString& name) {
  qFatal("Mudatron cannot start: no %s named \"%s\"", what, qUtf8Printable(name));
}

TextBox& boxFor(Form& form, const QString& name) {
  TextBox* box = form.find(toU16(name));
  if (box == nullptr) missingPart("box in the model for the field widget", name);
  return *box;
}

void limitLength(QLineEdit& edit, const TextBox& box) {
  // 32767 is QLineEdit's own default: as good as no limit for a single line.
  constexpr int kNoLimit = 32767;
  edit.setMaxLength(box.maxLength() > 0 ? box.maxLength() : kNoLimit);
}

}  // namespace mudatron::app
