// 56h: renames a file (or moves it within its drive).
#pragma once

namespace dos {

// Both names go through translate_path. Returns 0, or a DOS error code
// (2 no such file, 3 no such path, 5 access denied, 17 not the same drive).
int rename_file(const char* old_name, const char* new_name);

} // namespace dos
