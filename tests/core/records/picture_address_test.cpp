/*
 * Checks how config::pictureAddress turns a picture value into an address: nothing for a blank
 * one, the value itself if it is absolute, and otherwise a path on the backend host. The fixture
 * sets the backend base URL before each test, since the joined addresses begin with it.
 */
#include <gtest/gtest.h>

#include <QUrl>

#include "config/app_config.h"
#include "support/qt_printers.h"

namespace {

class PictureAddressHost : public ::testing::Test {
 protected:
  void SetUp() override { config::overrideBackendBaseUrl(QStringLiteral("https://backend.test:8443")); }
  void TearDown() override { config::overrideBackendBaseUrl(QString()); }
};

struct PictureAddressCase {
  const char* value;
  const char* address;
};

}  // namespace

TEST_F(PictureAddressHost, NamesNoPictureForEmptyNullAndBlankValues) {
  // The word null counts as no picture, also with spaces around it.
  for (const char* value : {"", "null", "   ", " null "})
    EXPECT_EQ(config::pictureAddress(QString::fromUtf8(value)), "") << value;
  EXPECT_EQ(config::pictureAddress(std::optional<QString>()), "");
}

TEST_F(PictureAddressHost, KeepsAbsoluteAddressesAndJoinsPathsOnTheBackendHost) {
  // A slash is added only where the path has none in front, so both spellings of uploads/p.jpg
  // give one address.
  const PictureAddressCase cases[] = {
      {"https://cdn.example/p.jpg", "https://cdn.example/p.jpg"},
      {"HTTP://cdn.example/p.jpg", "HTTP://cdn.example/p.jpg"},
      {"/uploads/p.jpg", "https://backend.test:8443/uploads/p.jpg"},
      {"uploads/p.jpg", "https://backend.test:8443/uploads/p.jpg"},
      // Without the separator these would name another host.
      {"@evil.example/p.jpg", "https://backend.test:8443/@evil.example/p.jpg"},
      {".evil.example/p.jpg", "https://backend.test:8443/.evil.example/p.jpg"},
      {"//evil.example/p.jpg", "https://backend.test:8443//evil.example/p.jpg"},
  };
  for (const PictureAddressCase& c : cases) {
    const QString address = config::pictureAddress(QString::fromUtf8(c.value));
    EXPECT_EQ(address, QString::fromUtf8(c.address)) << c.value;
    // Absolute addresses keep their own host, so only the joined ones are checked for the
    // backend's.
    if (!QString::fromUtf8(c.value).startsWith(QLatin1String("http"), Qt::CaseInsensitive)) {
      EXPECT_EQ(QUrl(address).host(), "backend.test") << c.value;
    }
  }
}
