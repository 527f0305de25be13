// The "?" computations: a test or an assignment, then the rest of the line
// runs or is dropped.
#pragma once

namespace compute {

// line is the pipeline's line store, count the number of words (at least 1)
// and words the vector split_words made of it. Leaves in line the text to
// run next: the rest of the line, or the empty text. Argument errors raise
// 4001 (fparse) to 4005 (first), an unknown name 4006; ?fbuild refuses a
// spec longer than 65 characters as an invalid argument (4002).
void compute(char* line, int count, char** words);

// The name (without its "?") of computation index, from 0; nullptr past the
// last.
const char* computation_name(int index);

} // namespace compute
