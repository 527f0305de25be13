// The environment DOS hands the shell at start, built from the host's.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace dos {

// Room of the parent environment, its final NUL included: DOS's own limit
// of an environment.
constexpr size_t parent_env_limit = 32768;

// The host environment in DOS format: NAME=VALUE strings, each ended by a
// NUL, then one more NUL; never longer than limit bytes. COMSPEC is added when
// the host has none (the user's SHELL, else /bin/sh); COMSPEC, PATH, HOME,
// TERM, USER, LOGNAME, SHELL, LANG, LC_*, TZ and PWD come first, then the rest
// in host order. Entries whose name begins with HOB_TEST_ (test seams) and
// entries without a name are left out; an entry that does not fit is left out
// whole, never cut, and its name added to left_out when that is given.
std::string build_parent_environment(const char* const* envp, size_t limit = parent_env_limit,
                                     std::vector<std::string>* left_out = nullptr);

// The host path of the user's own configuration file relative (for example
// "hob/macros.hob"): below $XDG_CONFIG_HOME when that is an absolute path,
// else below $HOME/.config; empty when the host names neither.
std::string user_config_path(const char* relative);

} // namespace dos
