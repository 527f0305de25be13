// Start-up of the DOS service layer: the program entry calls dos::init first.
#pragma once

namespace dos {

// Builds the simulated memory (program segment prefix, parent environment,
// control block chain, list of lists) from the host's arguments and
// environment, maps the drives, and takes over the terminal when handle 0 is
// one. Must run before any other service.
void init(int argc, char** argv, char** envp);

} // namespace dos
