// Installed names: keywords bound to program files, started directly.
#pragma once

namespace builtin {

constexpr int installed_slots = 100; // 99 names and the end entry

// 1-based position of the installed name line begins with, or 0.
int installed_lookup(const char* line);
const char* installed_name(int position);
const char* installed_path(int position);

void install_cmd(int count, char** words);
void showi_cmd(int count, char** words);

void installed_reset();

} // namespace builtin
