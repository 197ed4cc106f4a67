// libFuzzer entry for the hostcfg reader (built by make fuzz).
#include "tests/fuzz/targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return yako::fuzz::HostConfig(data, size);
}
