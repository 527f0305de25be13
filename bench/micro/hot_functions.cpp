// The functions that the macro-line and output profiles show on top, timed
// one by one with Google Benchmark against the shell's own library. run.sh
// builds and runs this when the library is installed; the environment block
// is built from the process's own environment, so run it under the bench
// environment (as run.sh does) for figures that match the whole-shell runs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "builtin/command_table.h"
#include "names/environment.h"
#include "names/logical_names.h"
#include "shell/keyword.h"
#include "shell/words.h"
#include "support/dos_init.h"

namespace {

constexpr size_t line_size = 134;

// The body lines of the loop macro of run.sh, after argument substitution.
constexpr const char* loop_lines[] = {"eset N=", "eset N=xx", "write xx\\n",
                                      "?^equ xx xxxx goto top"};

void copy_line(char* dst, const char* src) {
    std::snprintf(dst, line_size, "%s", src);
}

// env_get of a variable set last (the loop's N: at the end of the block) and
// of one that is not set (PROMPT, looked up at every prompt).
void env_get_set_last(benchmark::State& state) {
    char name[8] = "N";
    names::env_set(name, "xxx");
    for (auto _ : state) {
        std::strcpy(name, "N");
        benchmark::DoNotOptimize(names::env_get(name));
    }
    state.counters["block_bytes"] =
        static_cast<double>(names::env_get(name) + 4 - names::env_first());
}
BENCHMARK(env_get_set_last);

void env_get_absent(benchmark::State& state) {
    char name[8];
    for (auto _ : state) {
        std::strcpy(name, "PROMPT");
        benchmark::DoNotOptimize(names::env_get(name));
    }
}
BENCHMARK(env_get_absent);

// lname_expand of the loop's lines with 0 or 100 names (an001, bn002, ...
// as in run.sh), none of which matches.
void lname_expand_loop_lines(benchmark::State& state) {
    names::lname_reset();
    names::lname_init(2048);
    const char letters[] = "abcdefghijklmnopqrstuvwxyz";
    for (int i = 1; i <= state.range(0); ++i) {
        char name[16], value[16];
        std::snprintf(name, sizeof name, "%cn%03d", letters[(i - 1) % 26], i);
        std::snprintf(value, sizeof value, "value%03d", i);
        names::lname_define(name, value);
    }
    char line[line_size];
    for (auto _ : state) {
        for (const char* text : loop_lines) {
            copy_line(line, text);
            benchmark::DoNotOptimize(names::lname_expand(line));
        }
    }
    state.SetItemsProcessed(state.iterations() * 4);
}
BENCHMARK(lname_expand_loop_lines)->Arg(0)->Arg(100);

// The keyword span of a line, and the word span over a 98-character text
// with the expansion's delimiters.
void span_copy_keyword(benchmark::State& state) {
    char keyword[30];
    for (auto _ : state) {
        benchmark::DoNotOptimize(shell::span_copy("?^equ xx xxxx goto top", keyword, sizeof keyword,
                                                  shell::keyword_delims));
    }
}
BENCHMARK(span_copy_keyword);

void span_copy_long_word(benchmark::State& state) {
    const std::string text(98, 'x');
    char word[66];
    for (auto _ : state) {
        benchmark::DoNotOptimize(shell::span_copy(text.c_str(), word, sizeof word, " \t/\\<>|-+"));
    }
}
BENCHMARK(span_copy_long_word);

// subst_args of the loop's test line: one environment reference.
void subst_args_env_reference(benchmark::State& state) {
    char call[line_size] = "loop";
    char* words[20];
    shell::split_words(call, words, 20);
    char name[8] = "N";
    names::env_set(name, "xxx");
    char line[line_size];
    for (auto _ : state) {
        copy_line(line, "?^equ %N% xxxx goto top");
        shell::subst_args(line, words);
        benchmark::DoNotOptimize(line);
    }
}
BENCHMARK(subst_args_env_reference);

// The built-in table walk for a line that is no built-in (every statement
// line of a macro makes it, after the statements before it).
void builtin_lookup_miss(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(builtin::builtin_lookup("write xx\\n"));
}
BENCHMARK(builtin_lookup_miss);

} // namespace

int main(int argc, char** argv, char** envp) {
    char program[] = "hob";
    char* dos_argv[] = {program, nullptr};
    dos::init(1, dos_argv, envp);
    names::env_init();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
