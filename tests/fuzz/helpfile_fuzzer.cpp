// libFuzzer entry for the helpfile reader (built by make fuzz).
#include "tests/fuzz/targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return yako::fuzz::HelpFile(data, size);
}
