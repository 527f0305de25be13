// e2e_runner: runs the transcript cases against the real shell.
//
//   e2e_runner [--hob PATH] [--hob-test PATH] [--probe PATH] [-j N] [--filter TEXT] [--keep]
//              FILE|DIR...
//   e2e_runner --self-test
//
// Every case of every *.t file (a directory gives its *.t files in name
// order) runs N at a time; each failing case is reported as it is known, in
// file order, and the run ends with "N passed, N failed". The exit status is
// 0 only when nothing failed.
#include <algorithm>
#include <atomic>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "case_file.h"
#include "case_run.h"
#include "child_process.h"
#include "fake_shell.h"
#include "host_files.h"
#include "self_test.h"

namespace e2e {

namespace {

// Turns the command line into a list of cases, runs them on several threads and reports the
// outcome as text and exit status. main picks the fake shell, the self-test or runner_main, which
// fills Options and then calls load_cases and run_all in turn. The run directory is made before
// loading, because each file is parsed with a context that holds its path, and is dealt with after
// the workers have been joined. A jobs value of 0 means that run_all chooses the number of
// threads. Status 2 stands for a run that could not start, 1 for failed cases or none at all.
struct Options {
    std::string hob;
    std::string hob_test;
    std::string probe;
    unsigned jobs = 0;
    std::string filter;
    bool keep = false;
    std::vector<std::string> inputs;
};

// 16 MiB, or 16777216 bytes. One file above this makes load_cases fail as a whole.
constexpr size_t case_file_limit = 16 << 20;

void usage() {
    std::fputs("usage: e2e_runner [--hob PATH] [--hob-test PATH] [--probe PATH] [-j N] "
               "[--filter TEXT] [--keep] FILE|DIR...\n       e2e_runner --self-test\n",
               stderr);
}

std::string directory_of(const std::string& path) {
    size_t slash = path.rfind('/');
    // A path directly under the root gives an empty string, which still works for the callers,
    // since they append a part that starts with a slash.
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

// An absolute path: the shell starts in its case directory, so a relative
// one would name something else there.
std::string absolute(const std::string& path) {
    char resolved[PATH_MAX];
    // realpath needs the file to exist. For a missing one the path is only joined to the current
    // directory, with links and ".." left as they are.
    if (realpath(path.c_str(), resolved) != nullptr) return resolved;
    if (!path.empty() && path.front() == '/') return path;
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd) == nullptr) return path;
    return std::string(cwd) + "/" + path;
}

bool parse_options(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) return false;
            // Advancing i here keeps the loop from reading the value as an option of its own. The
            // next word is taken even when it starts with a dash.
            into = argv[++i];
            return true;
        };
        std::string jobs;
        if (arg == "--hob") {
            if (!value(options.hob)) return false;
        } else if (arg == "--hob-test") {
            if (!value(options.hob_test)) return false;
        } else if (arg == "--probe") {
            if (!value(options.probe)) return false;
        } else if (arg == "--filter") {
            if (!value(options.filter)) return false;
        } else if (arg == "--keep") {
            options.keep = true;
        } else if (arg == "-j") {
            if (!value(jobs)) return false;
            char* end = nullptr;
            long n = std::strtol(jobs.c_str(), &end, 10);
            // "4x" is refused because end stops at the x. An empty value parses as 0 and fails the
            // range test.
            if (*end != '\0' || n < 1 || n > 256) return false;
            options.jobs = static_cast<unsigned>(n);
        } else if (!arg.empty() && arg[0] == '-') {
            // An input whose name starts with a dash has to be given as "./-name".
            return false;
        } else {
            options.inputs.push_back(arg);
        }
    }
    return !options.inputs.empty();
}

bool selected(const Case& test, const std::string& filter) {
    if (filter.empty()) return true;
    // Without a slash rfind returns npos, and adding 1 wraps it to 0, so the whole name is used.
    // The filter is thus matched against the file name and not its directories.
    std::string base = test.file.substr(test.file.rfind('/') + 1);
    return test.name.find(filter) != std::string::npos || base.find(filter) != std::string::npos;
}

bool load_cases(const Options& options, const CaseContext& context, std::vector<Case>& cases) {
    std::vector<std::string> files;
    for (const std::string& input : options.inputs) {
        if (is_directory(input)) {
            std::vector<std::string> found = case_files_in(input);
            files.insert(files.end(), found.begin(), found.end());
        } else if (path_exists(input)) {
            files.push_back(input);
        } else {
            std::fprintf(stderr, "e2e_runner: %s: no such file or directory\n", input.c_str());
            return false;
        }
    }
    // Numbering runs on across the files and counts parsed cases before the filter is applied, so
    // a case has the same index with and without --filter.
    int index = 1;
    for (const std::string& file : files) {
        std::string text, error;
        bool cut = false;
        // A cut file is refused, since parsing only its beginning would silently lose cases.
        if (!read_file(file, text, case_file_limit, cut, error) || cut) {
            std::fprintf(stderr, "e2e_runner: %s\n",
                         cut ? (file + ": too large").c_str() : error.c_str());
            return false;
        }
        std::vector<Case> parsed = parse_cases(file, text, context, index);
        index += static_cast<int>(parsed.size());
        for (Case& test : parsed)
            if (selected(test, options.filter)) cases.push_back(std::move(test));
    }
    return true;
}

// Runs the cases on a few threads and prints each failure in case order as
// soon as every case before it is done.
int run_all(const std::vector<Case>& cases, const Options& options) {
    unsigned jobs = options.jobs;
    // hardware_concurrency may return 0 when the number is unknown, which clamp raises to 1; 12
    // processors give 8 jobs.
    if (jobs == 0) jobs = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    // There are never more threads than cases. runner_main calls this only with a non-empty list,
    // so at least one worker starts.
    jobs = std::min<unsigned>(jobs, static_cast<unsigned>(cases.size()));
    std::vector<std::optional<CaseResult>> results(cases.size());
    std::atomic<size_t> next{0};
    std::mutex print_mutex;
    size_t next_print = 0, passed = 0, failed = 0;
    RunOptions run_options{options.keep};

    auto worker = [&] {
        while (true) {
            // fetch_add hands each index to exactly one worker, so no case runs twice. An index
            // past the end tells the worker to stop.
            size_t i = next.fetch_add(1);
            if (i >= cases.size()) return;
            CaseResult result = run_case(cases[i], run_options);
            // The lock is taken only after run_case has returned, so the cases themselves run in
            // parallel. It guards results, next_print, both counters and the output.
            std::lock_guard<std::mutex> lock(print_mutex);
            results[i] = std::move(result);
            // Prints the unbroken run of finished cases. If case 2 ends first it is only stored;
            // when case 0 ends, 0 is handled and the loop stops at 1; when 1 ends, both 1 and 2
            // follow.
            while (next_print < cases.size() && results[next_print]) {
                const Case& test = cases[next_print];
                const CaseResult& done = *results[next_print];
                if (done.passed) {
                    ++passed;
                } else {
                    ++failed;
                    std::printf("FAIL %s:%d: %s\n%s\n", test.file.c_str(), test.line,
                                test.name.c_str(), done.report.c_str());
                }
                // Frees the report early. It has to come after the printing, because done refers
                // into this entry.
                results[next_print].reset();
                ++next_print;
            }
            std::fflush(stdout);
        }
    };
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < jobs; ++t) threads.emplace_back(worker);
    // After the joins no worker is left, so the counters can be read without the lock.
    for (std::thread& thread : threads) thread.join();
    std::printf("%zu passed, %zu failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}

int runner_main(int argc, char** argv) {
    Options options;
    if (!parse_options(argc, argv, options)) {
        usage();
        return 2;
    }
    std::string self = own_path(argv[0]);
    // The defaults depend on where the runner itself lies, not on the current directory: a runner
    // in /b/tests looks for /b/tests/../hob.
    if (options.hob.empty()) options.hob = directory_of(self) + "/../hob";
    if (options.hob_test.empty()) options.hob_test = directory_of(self) + "/../hob_test";
    if (options.probe.empty()) options.probe = directory_of(self) + "/hob_probe";
    process_setup();
    std::string error;
    std::string run_dir = make_run_dir(error);
    if (run_dir.empty()) {
        std::fprintf(stderr, "e2e_runner: %s\n", error.c_str());
        return 2;
    }
    CaseContext context{run_dir, absolute(options.hob), absolute(options.probe),
                        absolute(options.hob_test)};
    std::vector<Case> cases;
    int status = 2;
    if (!load_cases(options, context, cases)) {
        status = 2;
    } else if (cases.empty()) {
        // An empty selection counts as a failure, so a mistyped filter does not pass for a
        // successful run.
        std::fputs("e2e_runner: no cases to run\n", stderr);
        std::puts("0 passed, 0 failed");
        status = 1;
    } else {
        status = run_all(cases, options);
    }
    if (options.keep)
        std::printf("case directories kept under %s\n", run_dir.c_str());
    else
        remove_tree(run_dir);
    // Waits for adopted children for at most about 20 rounds of 10 ms. The workers have ended by
    // now, so no case is still waiting for a status.
    reap_orphans();
    return status;
}

} // namespace

} // namespace e2e

int main(int argc, char** argv) {
    // This mode accepts further arguments, hence the test for at least 2. --self-test must stand
    // alone; with anything beside it, it reaches parse_options and is refused as an unknown
    // option.
    if (argc >= 2 && std::strcmp(argv[1], "--fake-shell") == 0)
        return e2e::fake_shell_main(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], "--self-test") == 0)
        return e2e::self_test_main(e2e::own_path(argv[0]));
    return e2e::runner_main(argc, argv);
}
