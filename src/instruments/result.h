#pragma once

// What an instrument function gives back: a number, or the plain reason there is none. A
// temperature beyond a sensor's range or a reading that fits two temperatures is an answer a
// technician reads in the field, not an error of the program, so it is a value here.

namespace mudatron::instruments {

enum class Status {
  kOk,          // `value` holds the answer
  kOutOfRange,  // the input lies beyond the function's range
  kUndecided,   // more than one temperature gives this reading (type B below 50 ºC)
  kNoSpan,      // a range whose two ends are equal
};

struct Result {
  Status status = Status::kOk;
  double value = 0.0;  // meaningful only when status is kOk

  bool ok() const { return status == Status::kOk; }
  static Result of(double value) { return {Status::kOk, value}; }
  static Result none(Status why) { return {why, 0.0}; }
};

}  // namespace mudatron::instruments
