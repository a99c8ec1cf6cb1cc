/*
 * Program entry point: the host runs with the command-line arguments, and its result becomes the
 * exit status.
 */
#include "lib/host.h"

int main(int argc, char** argv) { return ondeo::run_host(argc, argv); }
