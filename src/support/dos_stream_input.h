// Layer-private: handle 0 read as a host text stream, when it is a file or
// a pipe rather than a terminal (07h and 0Ch of dos_input.cpp).
#pragma once

#include <cstddef>

namespace dos::stream {

// Forgets every byte held and the state of the line (the layer's start).
void reset();
// Handle 0 may refer to another file now: what was held for the file it
// referred to before is dropped (stdin_sync has moved that file's position
// back already), and the new file's kind is found.
void handle0_changed();
// The next byte for 07h: LF and CR LF each as one CR. At the end of input it
// ends the program, or gives the CR that ends the line being read (see
// dos_input.cpp); asking is set while a question's key (0Ch) is read.
int next_byte(bool asking);
// True when a byte can be had without waiting.
bool ready();
// The bytes next_byte would give next, in order: the first as next_byte
// gives it (it may wait), then as many as are held already, through the
// first CR and at most size (at least 1). Returns the count.
size_t next_run(char* data, size_t size, bool asking);
// True when handle 0 refers to another file than at start (a redirection).
bool redirected();
// Moves the position of handle 0 back to just after the last byte
// delivered, over what a file was read ahead.
void sync();
// Before a child starts: sync, and a LF still owed to a CR the shell took
// belongs to the child now.
void prepare_for_child();

} // namespace dos::stream
