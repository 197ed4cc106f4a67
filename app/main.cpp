// The editor's entry point.
#include "platform/files.h"
#include "app/entry.h"

int main(int argc, char** argv) {
  platform::fail_oversized_writes();
  return yako::yako_main(argc, argv);
}
