// e2e_runner --self-test: the runner's escapes, key names, case reader,
// terminal model and difference marks on a table of built-in examples, then
// whole cases against the fake shell (sync, timeouts, hang-up, process
// groups, descriptors, pipes, exit statuses), each expected to pass or to
// fail in a stated way.
#pragma once

#include <string>

namespace e2e {

// Returns 0 when every check holds; prints each one that does not.
int self_test_main(const std::string& self_path);

} // namespace e2e
