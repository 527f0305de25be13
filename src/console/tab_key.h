// The Tab key of the line editor: name completion on the line being edited.
#pragma once

#include "console/completion.h"

namespace console {

// Completes the word before *pos in line (a line store of the editor) and
// shows the change; *pos follows. One candidate is completed, several give
// their longest common beginning, none rings the bell. again: the key before
// was a Tab that changed nothing, so this one lists the candidates below the
// line (asking first when they would fill more than the screen) and draws
// the prompt and the line again. Returns true when the line changed. Keys
// read from a file or pipe never complete: there Tab is refused, the bell.
bool tab_key(char* line, int* pos, bool again, CompleteFor purpose);

} // namespace console
