// Start-up (first cut).
#include "shell/startup.h"

#include "support/dos_exec.h"

namespace shell {

int start(int, char**) { dos::terminate(0); }

} // namespace shell
