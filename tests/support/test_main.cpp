// The main of every test program: an offscreen QApplication, a private data
// folder, and then the tests.
#include <gtest/gtest.h>
#include <QApplication>
#include <QTemporaryDir>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Tests never touch the user's own preference file or cached pictures.
  QTemporaryDir dataHome;
  QTemporaryDir cacheHome;
  if (qEnvironmentVariableIsEmpty("TAVELO_TEST_KEEP_DATA_HOME")) qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
  qputenv("XDG_CACHE_HOME", cacheHome.path().toUtf8());

  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tavelo Chat"));
  QApplication::setOrganizationName(QStringLiteral("Brevantis Solutions"));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
