// The start-up settings and the option table that fills them. The macro
// file name starts as "macros.hob"; -m, and later mfile, replace it.
#include "shell/settings.h"

#include "shell/keyword.h"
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
char* macro_file() {
    return macro_file_store;
}

void settings_reset() {
    permanent = 0;
    lname_bytes = default_lname_bytes;
    ibm = 0;
    copy_bounded(macro_file_store, sizeof macro_file_store, default_macro_file);
    no_redirect = 0;
}

} // namespace shell
