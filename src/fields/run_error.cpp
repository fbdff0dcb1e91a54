#include "run_error.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace mudatron {

namespace {

struct Description {
  int number;
  std::string_view text;  // a literal, so its data() ends in a NUL
};

// clang-format off
constexpr std::array kDescriptions{
  Description{RunError::kInvalidCall,     "Llamada a procedimiento o argumento no válidos"},
  Description{RunError::kOverflow,        "Desbordamiento"},
  Description{RunError::kDivisionByZero,  "División por cero"},
  Description{RunError::kTypeMismatch,    "No coinciden los tipos"},
  Description{RunError::kFileNotFound,    "No se ha encontrado el archivo"},
  Description{RunError::kPathNotFound,    "No se ha encontrado la ruta de acceso"},
  Description{RunError::kNoApplication,   "No hay ninguna aplicación asociada con el archivo especificado para esta operación."},
};
// clang-format on

}  // namespace

std::string_view errorDescription(int number) {
  const auto* found = std::find_if(
      kDescriptions.begin(), kDescriptions.end(),
      [number](const Description& description) { return description.number == number; });
  return found == kDescriptions.end() ? std::string_view() : found->text;
}

const char* RunError::what() const noexcept {
  const std::string_view text = errorDescription(number_);
  return text.empty() ? "Error definido por la aplicación o el objeto" : text.data();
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
