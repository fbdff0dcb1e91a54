// The instrument window (thermocouples, RTDs, the 4-20 mA loop) through the view model, as a
// face drives it: any edit, caret or focus move on its fields, results included. See
// view_fuzz.h for what every step checks.

#include "view_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return mudatron::fuzz::playOnView(mudatron::view::instrumentWindow(), data, size);
}
