// The macro commands: def, redef, undef, loadm, showm, mfile. Each is a
// built-in handler: word count and word vector.
//
// def refuses a name of more than 8 characters (code 2002) and a text that
// would not fit a command line (code 2005); mfile refuses a name that would
// not fit the 65 characters of the macro file store (code 2006) and keeps
// the old one.
#pragma once

namespace macro {

void def_cmd(int count, char** words);
void redef_cmd(int count, char** words);
void undef_cmd(int count, char** words);
void loadm_cmd(int count, char** words);
void showm_cmd(int count, char** words);
void mfile_cmd(int count, char** words);

} // namespace macro
