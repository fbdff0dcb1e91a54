#include "boundary.h"

#include <QLineEdit>

#include "qt_platform.h"

namespace mudatron::app {

void missingPart(const char* what, const QString& name) {
  qFatal("Mudatron cannot start: no %s named \"%s\"", what, qUtf8Printable(name));
}

int boxFor(const view::ViewModel& view, const QString& name) {
  const std::optional<int> box = view.boxOf(toU16(name));
  if (!box) missingPart("box in the model for the field widget", name);
  return *box;
}

void limitLength(QLineEdit& edit, int maxLength) {
  // 32767 is QLineEdit's own default: as good as no limit for a single line.
  constexpr int kNoLimit = 32767;
  edit.setMaxLength(maxLength > 0 ? maxLength : kNoLimit);
}

}  // namespace mudatron::app
