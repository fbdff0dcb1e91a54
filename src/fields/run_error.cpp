#include "run_error.h"

#include <cmath>

namespace mudatron {

// The descriptions the Spanish runtime gives these numbers (UTF-8), shown as message prompts.
const char* RunError::what() const noexcept {
  switch (number_) {
    case kOverflow:
      return "Desbordamiento";
    case kDivisionByZero:
      return "División por cero";
    case kTypeMismatch:
      return "No coinciden los tipos";
    case kFileNotFound:
      return "No se encontró el archivo";
    case kPathNotFound:
      return "No se encontró la ruta de acceso";
    default:
      return "Error definido por la aplicación o el objeto";
  }
}

double checked(double value) {
  if (!std::isfinite(value)) throw RunError(RunError::kOverflow);
  return value;
}

double divide(double dividend, double divisor) {
  if (divisor == 0) throw RunError(RunError::kDivisionByZero);
  return checked(dividend / divisor);
}

}  // namespace mudatron
