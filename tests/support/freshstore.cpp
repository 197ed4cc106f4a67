/*
 * Restores the in-memory store: the session through ResetSession, config to zeros, environment to
 * empty.
 */
#include "tests/support/freshstore.h"

#include "store/hostcfg.h"
#include "store/image.h"
#include "store/session.h"
#include "store/save.h"

namespace yako::test {

void ResetStore() {
  ResetSession();
  config = configtype{};
  environment.clear();
}

}  // namespace yako::test
