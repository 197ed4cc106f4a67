// Every test that reads or changes what the store holds in memory starts
// from how the program starts: the image, the host's configuration and the
// saves of this run. Tests then pass in any order and in one process.
#pragma once
#include <gtest/gtest.h>

namespace yako::test {

// The image at its starting values, nothing read, no host configuration, no
// directory given, no save done yet, the backups kept as by default.
void ResetStore();

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetStore(); }
};

}  // namespace yako::test
