/*
 * Resets the store's globals one by one; state left out would carry into the next test.
 */
#include "tests/support/freshstore.h"

#include "store/hostcfg.h"
#include "store/image.h"
#include "screens/leavebox.h"
#include "store/save.h"

namespace yako::test {

void ResetStore() {
  ResetImage();
  config = configtype{};
  environment.clear();
  leftwithoutsaving = false;
}

}  // namespace yako::test
