// libFuzzer entry for the text form's reader (built by make fuzz).
#include "tests/fuzz/textform_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return yako::fuzz::TextForm(data, size);
}
