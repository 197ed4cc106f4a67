#include "tests/support/freshstore.h"

#include "store/hostcfg.h"
#include "store/image.h"
#include "store/save.h"

namespace yako::test {

namespace {
// The backups the program keeps when not told otherwise, as it starts.
const int kStartingBackupCount = backupcount;
}  // namespace

void ResetStore() {
  ResetImage();
  config = configtype{};
  environment.clear();
  backupcount = kStartingBackupCount;
  lengthsave = SaveResult{};
  leavesave = SaveResult{};
}

}  // namespace yako::test
