/*
 * Hands the process arguments to yako_main and returns its result as exit status.
 */
#include "store/entry.h"

int main(int argc, char** argv) { return yako::yako_main(argc, argv); }
