#include "support/child_environment.h"

QProcessEnvironment childTestEnvironment() {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
  environment.remove(QStringLiteral("GTEST_SHARD_INDEX"));
  // Its one case is the parent's to report.
  environment.remove(QStringLiteral("GTEST_OUTPUT"));
  return environment;
}
