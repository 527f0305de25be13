// The start-up settings and the option table that fills them. The macro
// file name starts as "macros.hob"; -m, and later mfile, replace it. Each
// name is fixed, when it is set, to the directory current then: a relative
// name typed at start means the file in the start directory however often
// the user changes directory afterwards.
#include "shell/settings.h"

#include <cstring>

#include "shell/keyword.h"
#include "support/dos_files.h"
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

// In this order, the order of the listing of legal options.
const support::OptionRow option_table[] = {
    {support::option_word('p', support::OptSwitch), &permanent, "permanent mode", nullptr, 0},
    {support::option_word('l', support::OptNumber), &lname_bytes, "logical name space allocation",
     nullptr, 0},
    {support::option_word('i', support::OptSwitch), &ibm, "Use IBM keyboard and screen", nullptr,
     0},
    {support::option_word('m', support::OptTextCopy), macro_file_store, "macro file name", nullptr,
     macro_file_size},
    {support::option_word('r', support::OptSwitch), &no_redirect,
     "disable internal i/o redirection", nullptr, 0},
};

} // namespace

void parse_settings(int argc, char** argv) {
    support::parse_options(argc, argv, option_table, sizeof option_table / sizeof option_table[0]);
    macro_path = fixed_file_name(macro_file_store);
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
