// DOS error codes as text.
#pragma once

namespace launch {

// "MSDOS error:  <text>" for code, code 1006.
int dos_error(int code);
// The same with tail behind the text, code 1007.
int dos_error_tail(int code, const char* tail);

} // namespace launch
