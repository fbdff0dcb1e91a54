// The converter's window through the view model, as a face drives it: see view_fuzz.h.

#include "view_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return mudatron::fuzz::playOnView(mudatron::view::converterWindow(), data, size);
}
