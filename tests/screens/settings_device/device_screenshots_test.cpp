// Pictures of the device-information and push-token screens, light and dark,
// at the widths where their looks change, and the shared picture itself.
#include "device_fixture.h"
#include "support/screenshot.h"

namespace {

struct DeviceLook {
  int width;
  bool dark;
};

class DeviceScreenshots : public DeviceScreensTest, public ::testing::WithParamInterface<DeviceLook> {
 protected:
  QString name(const char* what) const {
    return QStringLiteral("device_%1_%2_%3")
        .arg(QString::fromLatin1(what))
        .arg(GetParam().width)
        .arg(GetParam().dark ? QStringLiteral("dark") : QStringLiteral("light"));
  }
  void shoot(const char* what) {
    QTest::qWait(30);
    QCoreApplication::processEvents();
    sign_in_steps::restPointer(navigator);
    EXPECT_TRUE(isAPicture(saveScreenshot(navigator, name(what)))) << what;
  }
};

}  // namespace

TEST_P(DeviceScreenshots, TheDeviceInformationAndItsPicture) {
  useTheme(GetParam().dark);
  ManualClock clock;
  openDeviceInfo({GetParam().width, 800});
  shoot("info");
  tap(deviceInfo->shareButton());
  ASSERT_NE(shownDialog<ShareOptionsSheet>(), nullptr);
  shoot("share_options");
  navigator->remove(shownDialog<ShareOptionsSheet>());

  QImage picture;
  fakes.shareSheet->whileSharing = [&picture](const platform::ShareRequest& request) {
    picture = QImage(request.files.value(0));
  };
  startDetached(deviceInfo->shareAsScreenshot(), QStringLiteral("screenshot"));
  QCoreApplication::processEvents();
  clock.advance(300ms);
  ASSERT_TRUE(waitUntil([&] { return shares->count() == 1; }));
  ASSERT_FALSE(picture.isNull());
  const QString folder = saveScreenshot(navigator, name("info"))->path.section(u'/', 0, -2);
  EXPECT_TRUE(picture.scaledToWidth(GetParam().width).save(folder + u'/' + name("picture") + QStringLiteral(".png")));
}

TEST_P(DeviceScreenshots, ThePushTokenScreen) {
  useTheme(GetParam().dark);
  openNotification({GetParam().width, 800});
  shoot("push_token_none");
  store->setString(preference_keys::fcmToken,
                   QStringLiteral("eXaMpLe-tOkEn:APA91bH8kLqz3_9YwRk2vXy7Tt0bQwErTyUiOpAsDfGhJkLzXcVbNm"));
  tap(pushToken->refreshButton());
  ASSERT_TRUE(waitUntil([&] { return tokenLoads->count() == 2; }));
  shoot("push_token");
}

INSTANTIATE_TEST_SUITE_P(Widths, DeviceScreenshots,
                         ::testing::Values(DeviceLook{359, false}, DeviceLook{375, true}, DeviceLook{600, false},
                                           DeviceLook{1024, true}, DeviceLook{1600, false}, DeviceLook{359, true},
                                           DeviceLook{375, false}, DeviceLook{600, true}, DeviceLook{1024, false},
                                           DeviceLook{1600, true}));
