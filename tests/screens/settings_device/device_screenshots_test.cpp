// Pictures of the device-information and push-token screens, light and dark,
// at the widths where their looks change, and the shared picture itself.
#include "device_fixture.h"
#include "support/screen_looks.h"

namespace {

// Takes pictures of the device-information and push-token screens in each width and theme of the
// suite. The first test also runs a real share, to catch the picture the screen draws of itself
// and save it beside the others. Picture names come from one helper, so the screen shots and the
// shared picture follow the same pattern.
class DeviceScreenshots : public DeviceScreensTest, public ::testing::WithParamInterface<ScreenLook> {
 protected:
  QString name(const char* what) const { return screenLookShotName("device", what, GetParam()); }
  void shoot(const char* what) { shootScreenLook(navigator, name(what)); }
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
  // Closed without a choice, so no share has been counted when the wait below looks for the first
  // one.
  navigator->remove(shownDialog<ShareOptionsSheet>());

  QImage picture;
  fakes.shareSheet->afterClosing = [&picture](const platform::ShareRequest& request) {
    picture = QImage(request.files.value(0));
  };
  startDetached(deviceInfo->shareAsScreenshot(), QStringLiteral("screenshot"));
  QCoreApplication::processEvents();
  clock.advance(300ms);
  ASSERT_TRUE(waitUntil([&] { return shares->count() == 1 && !picture.isNull(); }));
  // Saving a shot gives its path; cutting the last part leaves the folder, as "a/b/info.png"
  // becomes "a/b".
  const QString folder = saveScreenshot(navigator, name("info"))->path.section(u'/', 0, -2);
  // The shared picture has three pixels per point, so it is brought back to the window's width:
  // 1200 becomes 400.
  EXPECT_TRUE(picture.scaledToWidth(GetParam().width).save(folder + u'/' + name("picture") + QStringLiteral(".png")));
}

TEST_P(DeviceScreenshots, ThePushTokenScreen) {
  useTheme(GetParam().dark);
  openNotification({GetParam().width, 800});
  shoot("push_token_none");
  store->setString(preference_keys::fcmToken,
                   QStringLiteral("eXaMpLe-tOkEn:APA91bH8kLqz3_9YwRk2vXy7Tt0bQwErTyUiOpAsDfGhJkLzXcVbNm"));
  tap(pushToken->refreshButton());
  // The first load came from opening the screen and the second from the refresh, which picks up
  // the stored token.
  ASSERT_TRUE(waitUntil([&] { return tokenLoads->count() == 2; }));
  shoot("push_token");
}

INSTANTIATE_TEST_SUITE_P(Widths, DeviceScreenshots, everyScreenLook(), screenLookName);
