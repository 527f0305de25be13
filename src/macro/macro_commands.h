// The macro commands: def, redef, undef, loadm, showm, mfile. Each is a
// built-in handler: word count and word vector.
#pragma once

namespace macro {

void def_cmd(int count, char** words);
void redef_cmd(int count, char** words);
void undef_cmd(int count, char** words);
void loadm_cmd(int count, char** words);
void showm_cmd(int count, char** words);
void mfile_cmd(int count, char** words);

} // namespace macro
