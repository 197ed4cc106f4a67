// libFuzzer entry for the cfgfile reader (built by make fuzz).
#include "tests/fuzz/targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return yako::fuzz::CfgFile(data, size);
}
