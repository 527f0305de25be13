// The prompt: PROMPT with its "$" codes, or "\nhob>".
#pragma once

namespace console {

void show_prompt();
// Prints text with its "$" codes expanded (also the `pwrite` statement).
void prompt_expand(const char* text);
// Replaces every blank of text by '0', in place.
void fill_zeros(char* text);

} // namespace console
