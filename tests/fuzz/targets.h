// The four readers driven by arbitrary bytes: CONFIG.SL2, YAKO.CFG,
// VOVEVID.ORE and the text form of YAKO.CFG (its target in textform_target.h,
// beside the store's headers it needs). Each returns 0 and aborts (through a failed check) when a
// property does not hold, so libFuzzer and the replay test both catch it.
#pragma once
#include <cstddef>
#include <cstdint>

namespace yako::fuzz {

int HostConfig(const uint8_t* data, size_t size);
int CfgFile(const uint8_t* data, size_t size);
int HelpFile(const uint8_t* data, size_t size);

}  // namespace yako::fuzz
