/*
 * Passes the command line to tollivan::main and returns its result.
 */
#include "run/run.h"

int main(int argc, char **argv) { return tollivan::main(argc, argv); }
