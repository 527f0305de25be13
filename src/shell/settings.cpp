// The start-up settings and the option table that fills them. The macro
// file name starts as "macros.hob"; -m, and later mfile, replace it. Each
// name is fixed, when it is set, to the directory current then: a relative
// name typed at start means the file in the start directory however often
// the user changes directory afterwards.
#include "shell/settings.h"

#include <cstring>

#include "shell/keyword.h"
#include "support/dos_files.h"
#include "support/dos_parent_env.h"
#include "support/options.h"

namespace shell {
namespace {

constexpr const char default_macro_file[] = "macros.hob";
constexpr int16_t default_lname_bytes = 2048;

uint16_t permanent = 0;
int16_t lname_bytes = default_lname_bytes; // read as unsigned: "-l-1" means 65535
uint16_t ibm = 0;
char macro_file_store[macro_file_size] = "macros.hob";
uint16_t no_redirect = 0;
// Where the macro file name is opened; set with the name.
std::string macro_path = default_macro_file;
bool macro_file_given = false; // -m was on the command line

void note_macro_file(void*) {
    macro_file_given = true;
}

// In this order, the order of the listing of legal options.
const support::OptionRow option_table[] = {
    {support::option_word('p', support::OptSwitch), &permanent, "permanent mode", nullptr, 0},
    {support::option_word('l', support::OptNumber), &lname_bytes, "logical name space allocation",
     nullptr, 0},
    {support::option_word('i', support::OptSwitch), &ibm, "Use IBM keyboard and screen", nullptr,
     0},
    {support::option_word('m', support::OptTextCopy), macro_file_store, "macro file name",
     note_macro_file, macro_file_size},
    {support::option_word('r', support::OptSwitch), &no_redirect,
     "disable internal i/o redirection", nullptr, 0},
};

bool is_file(const char* name) {
    unsigned mode = 0;
    return dos::file_mode(name, &mode) == 0 && (mode & 0x4000) == 0;
}

// A host path as the macro file name shows it: whole when it fits the
// store, else ".../" and the last components that fit (the path itself is
// what is opened).
std::string shown_name(const std::string& path) {
    if (path.size() < macro_file_size) return path;
    size_t start = path.size() - (macro_file_size - 1 - 4);
    size_t boundary = path.find('/', start - 1);
    if (boundary != std::string::npos && boundary + 1 < path.size()) start = boundary + 1;
    return ".../" + path.substr(start);
}

// Without -m: macros.hob here, else the user's own one, else none.
void choose_default_macro_file() {
    if (is_file(default_macro_file)) {
        set_macro_file(default_macro_file);
        return;
    }
    std::string user = dos::user_config_path("hob/macros.hob");
    if (!user.empty() && is_file(user.c_str())) {
        set_macro_file(shown_name(user).c_str(), user);
        return;
    }
    set_macro_file("", "");
}

} // namespace

void parse_settings(int argc, char** argv) {
    macro_file_given = false;
    support::parse_options(argc, argv, option_table, sizeof option_table / sizeof option_table[0]);
    if (macro_file_given) {
        macro_path = fixed_file_name(macro_file_store);
    } else {
        choose_default_macro_file();
    }
}

bool permanent_mode() {
    return permanent != 0;
}
uint16_t lname_space() {
    return static_cast<uint16_t>(lname_bytes);
}
void set_lname_space(uint16_t size) {
    lname_bytes = static_cast<int16_t>(size);
}
bool ibm_option() {
    return ibm != 0;
}
bool no_redirection() {
    return no_redirect != 0;
}
const char* macro_file() {
    return macro_file_store;
}
const char* macro_file_path() {
    return macro_path.c_str();
}

bool set_macro_file(const char* name, const std::string& path) {
    if (std::strlen(name) >= sizeof macro_file_store) return false;
    copy_bounded(macro_file_store, sizeof macro_file_store, name);
    macro_path = name[0] == 0 ? std::string() : path;
    return true;
}

bool set_macro_file(const char* name) {
    return set_macro_file(name, fixed_file_name(name));
}

std::string fixed_file_name(const char* name) {
    std::string full;
    if (name[0] == 0 || dos::full_name(name, full) != 0) return name;
    return full;
}

void settings_reset() {
    permanent = 0;
    lname_bytes = default_lname_bytes;
    ibm = 0;
    set_macro_file(default_macro_file);
    no_redirect = 0;
}

} // namespace shell
