#pragma once

#include <exception>
#include <string_view>

namespace mudatron {

// A run-time error with the number the user's platform gives it. Readings, displays and
// rules raise it; the change handlers catch it in their error tail.
class RunError : public std::exception {
 public:
  static constexpr int kInvalidCall = 5;  // a program file that is there but will not start
  static constexpr int kOverflow = 6;
  static constexpr int kDivisionByZero = 11;
  static constexpr int kTypeMismatch = 13;
  static constexpr int kFileNotFound = 53;
  static constexpr int kPathNotFound = 76;
  static constexpr int kNoApplication = 1155;  // a document that no application opens

  explicit RunError(int number) noexcept : number_(number) {}
  int number() const noexcept { return number_; }
  const char* what() const noexcept override;

 private:
  int number_;
};

// The description the Spanish runtime gives a run-time error number (UTF-8), as a message box
// shows it; empty for a number this program never raises.
std::string_view errorDescription(int number);

// Raises kOverflow when `value` is an infinity or a NaN: a rule whose arithmetic left the
// double range. Returns `value` otherwise, so rules can be written as checked(a * b).
double checked(double value);

// A division in a rule: kDivisionByZero for a zero divisor, kOverflow for a result outside
// the double range.
double divide(double dividend, double divisor);

}  // namespace mudatron
