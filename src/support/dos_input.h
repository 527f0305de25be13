// Console input (handle 0): hooks for the other console files of the layer.
#pragma once

namespace dos::input {

// Reads the test seam HOB_TEST_SYNC_FD and empties the read-ahead; after the
// terminal is taken over.
void init();
// Handle 0 may refer to another file now.
void handle0_changed();
// Discards type-ahead (0Ch): on the terminal, what the kernel and the layer
// hold; a file or pipe keeps its bytes.
void discard_typeahead();
// True when a byte can be had from handle 0 without waiting (0Bh's AL).
bool ready();

} // namespace dos::input
