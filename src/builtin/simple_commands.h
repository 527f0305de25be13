// The simple built-in commands.
#pragma once

namespace builtin {

void exit_cmd(int count, char** words);
void echo_cmd(int count, char** words);
void savdir_cmd(int count, char** words);
void restdir_cmd(int count, char** words);
void showdir_cmd(int count, char** words);
void cd_cmd(int count, char** words);
void cls_cmd(int count, char** words);
void help_cmd(int count, char** words);
void hfile_cmd(int count, char** words);
void ascii_cmd(int count, char** words);
void arena_cmd(int count, char** words);

// Back to the start-up state (for tests).
void simple_commands_reset();

} // namespace builtin
