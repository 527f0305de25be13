// The built-in command table: 21 names and their handlers, in order, and the
// common complaint.
#pragma once

namespace builtin {

// Every handler takes the word count (at least 1) and the word vector.
using Handler = void (*)(int count, char** words);

// 1-based position of the built-in command line begins with, or 0.
int builtin_lookup(const char* line);
void run_builtin(int position, int count, char** words);
// The name at a 1-based position of the table, nullptr past its end.
const char* builtin_name(int position);

// Code 3001 and "I beg your pardon." (or the value of the logical name e$$).
void complain();

} // namespace builtin
