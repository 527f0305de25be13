// The macro line runner: runs an open macro's body, one execution level
// deeper, carrying out the goto and return its lines leave in the status word.
#pragma once

#include "macro/macro_store.h"

namespace shell {

// line is the calling line's store, words its word vector (20 slots), macro
// the open record; closes the macro when done.
void run_macro(char* line, char** words, macro::MacroRecord* macro);

} // namespace shell
