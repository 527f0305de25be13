// The parent environment: the host's environment put in DOS form and order.
#include "support/dos_parent_env.h"

#include <cstdlib>
#include <string_view>
#include <vector>

namespace dos {
namespace {

// The variables a child is most likely to need, so that they survive when a
// long host environment does not fit. A name ending in '*' is a prefix.
constexpr std::string_view first_names[] = {
    "COMSPEC", "PATH", "HOME", "TERM", "USER", "LOGNAME", "SHELL", "LANG", "LC_*", "TZ", "PWD",
};

constexpr std::string_view test_prefix = "HOB_TEST_";

std::string_view name_of(std::string_view entry) {
    return entry.substr(0, entry.find('='));
}

bool name_matches(std::string_view name, std::string_view pattern) {
    if (!pattern.empty() && pattern.back() == '*') {
        return name.substr(0, pattern.size() - 1) == pattern.substr(0, pattern.size() - 1);
    }
    return name == pattern;
}

// Host entries that may be handed on, in host order.
std::vector<std::string_view> usable_entries(const char* const* envp) {
    std::vector<std::string_view> entries;
    for (size_t i = 0; envp && envp[i]; ++i) {
        std::string_view entry = envp[i];
        size_t equals = entry.find('=');
        if (equals == std::string_view::npos || equals == 0) continue;
        if (entry.substr(0, test_prefix.size()) == test_prefix) continue;
        entries.push_back(entry);
    }
    return entries;
}

std::string_view value_of(const std::vector<std::string_view>& entries, std::string_view name) {
    for (std::string_view entry : entries) {
        if (name_of(entry) == name) return entry.substr(name.size() + 1);
    }
    return {};
}

// Appends entry and its NUL when that still leaves room for the final NUL;
// otherwise notes its name.
void append_whole(std::string& block, std::string_view entry, size_t limit,
                  std::vector<std::string>* left_out) {
    if (block.size() + entry.size() + 2 > limit) {
        if (left_out != nullptr) left_out->emplace_back(name_of(entry));
        return;
    }
    block.append(entry);
    block.push_back('\0');
}

} // namespace

// A relative or empty XDG_CONFIG_HOME is not to be used, as the XDG base
// directory rules say.
std::string user_config_path(const char* relative) {
    std::string path;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    if (config != nullptr && config[0] == '/') {
        path = config;
    } else if (home != nullptr && home[0] == '/') {
        path = home;
        if (path.back() != '/') path += '/';
        path += ".config";
    } else {
        return path;
    }
    if (path.back() != '/') path += '/';
    path += relative;
    return path;
}

std::string build_parent_environment(const char* const* envp, size_t limit,
                                     std::vector<std::string>* left_out) {
    std::string block;
    if (limit == 0) return block;
    std::vector<std::string_view> entries = usable_entries(envp);
    std::vector<bool> placed(entries.size(), false);

    bool has_comspec = false;
    for (std::string_view entry : entries) has_comspec |= name_of(entry) == "COMSPEC";
    if (!has_comspec) {
        // A DOS start-up always names its command processor; the host's is
        // the user's login shell.
        std::string_view shell = value_of(entries, "SHELL");
        std::string comspec = "COMSPEC=";
        comspec.append(shell.empty() ? std::string_view("/bin/sh") : shell);
        append_whole(block, comspec, limit, left_out);
    }
    for (std::string_view pattern : first_names) {
        for (size_t i = 0; i < entries.size(); ++i) {
            if (placed[i] || !name_matches(name_of(entries[i]), pattern)) continue;
            placed[i] = true;
            append_whole(block, entries[i], limit, left_out);
        }
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!placed[i]) append_whole(block, entries[i], limit, left_out);
    }
    block.push_back('\0');
    return block;
}

} // namespace dos
