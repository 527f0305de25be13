// The "?" computations: a test or an assignment, then the rest of the line
// runs or is dropped.
#pragma once

namespace compute {

// line is the pipeline's line store, count the number of words (at least 1)
// and words the vector split_words made of it. Leaves in line the text to
// run next: the rest of the line, or the empty text.
void compute(char* line, int count, char** words);

} // namespace compute
