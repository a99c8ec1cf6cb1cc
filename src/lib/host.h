// Builds and runs the application: services, the one window, the event loop,
// and the orderly end (player stopped, stores saved).
#pragma once

namespace ondeo {

// Runs the program; returns the process exit status. A second start while
// one runs brings the running window to the front and returns at once.
int run_host(int argc, char** argv);

}  // namespace ondeo
