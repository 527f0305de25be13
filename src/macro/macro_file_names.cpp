// The names of the macros in a macro file, for name completion: the macro
// file index's, so that a large file is scanned once for a state of it, in
// blocks, and not read line by line at every Tab.
#include "macro/macro_file_names.h"

#include "macro/macro_index.h"
#include "macro/macro_store.h"
#include "support/dos_files.h"

namespace macro {

void file_macro_names(const char* file, std::vector<std::string>& names) {
    if (file == nullptr || file[0] == 0) return;
    dos::TextFile* text = open_macro_file(file);
    if (text == nullptr) return;
    mindex_names(text, names);
    dos::text_close(text);
}

} // namespace macro
