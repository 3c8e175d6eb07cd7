#pragma once

#include <QProcessEnvironment>

// The environment for a test program that starts itself again to run one case
// (`--gtest_filter`): this process's, without the sharding that CTest gave this
// run, which could otherwise leave that one case to another shard, and without
// the request for a results file, since the case is the parent's to report.
QProcessEnvironment childTestEnvironment();
