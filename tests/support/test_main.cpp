// The main of every test program: an offscreen QApplication, a private data
// folder, and then the tests.
#include <gtest/gtest.h>

#include <string>

#include <QApplication>
#include <QTemporaryDir>

namespace {

// A suite named "<Area>Gallery" is a picture generator: it takes pictures of
// screens for a person to look at and asserts little a test does not. It
// runs only for scripts/screenshots.sh, which sets TAVELO_TAKE_PICTURES, and
// stays out of the suite and its count otherwise.
void leaveOutGalleriesUnlessAsked() {
  if (!qEnvironmentVariableIsEmpty("TAVELO_TAKE_PICTURES")) return;
  std::string filter = GTEST_FLAG_GET(filter);
  filter += filter.find('-') == std::string::npos ? "-*Gallery.*" : ":*Gallery.*";
  GTEST_FLAG_SET(filter, filter);
}

}  // namespace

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
  leaveOutGalleriesUnlessAsked();
  return RUN_ALL_TESTS();
}
