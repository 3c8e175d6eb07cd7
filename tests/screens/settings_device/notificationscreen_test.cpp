// The push-token screen: where its token comes from, and copying it.
#include "device_fixture.h"

#include <cstdlib>

#include <QTextDocument>

#include "look/app_theme.h"
#include "platform/preference_keys.h"
#include "platform/preferences.h"
#include "support/qt_printers.h"
#include "widgets/wrapping_text.h"

namespace {

// How many pixels of `drawn` lie close to `colour`.
int pixelsNearColour(const QImage& drawn, const QColor& colour) {
  int count = 0;
  for (int y = 0; y < drawn.height(); ++y)
    for (int x = 0; x < drawn.width(); ++x) {
      const QColor pixel = drawn.pixelColor(x, y);
      const int distance = std::abs(pixel.red() - colour.red()) + std::abs(pixel.green() - colour.green()) +
                           std::abs(pixel.blue() - colour.blue());
      if (distance < 60) ++count;
    }
  return count;
}

}  // namespace

TEST_F(DeviceScreensTest, TheTokenComesFromThePlatformOrTheStoreWithItsLabel) {
  const struct {
    const char* name;
    bool appInitialised;
    std::optional<QString> platformToken;
    std::optional<QString> stored;
    std::optional<QString> storedCopy;
    std::optional<QString> shown;
    QString label;
  } cases[] = {
      {"no push app", false, std::nullopt, QStringLiteral("fcm-3"), std::nullopt, QStringLiteral("fcm-3"),
       Notificationscreen::kDesktopLabel},
      {"an empty stored token counts", false, std::nullopt, QString(), QStringLiteral("copy-4"), QString(),
       Notificationscreen::kDesktopLabel},
      // The usual desktop start: the core is initialised and the token request fails.
      {"stored, request failing", true, std::nullopt, QStringLiteral("fcm-1"), QStringLiteral("copy-1"),
       QStringLiteral("fcm-1"), Notificationscreen::kMobileLabel},
      {"copy only, request failing", true, std::nullopt, std::nullopt, QStringLiteral("copy-2"),
       QStringLiteral("copy-2"), Notificationscreen::kMobileLabel},
      {"nothing, request failing", true, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
       Notificationscreen::kMobileLabel},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    for (const QString& key : {preference_keys::fcmToken, preference_keys::myFcmToken}) store->remove(key);
    if (row.stored) store->setString(preference_keys::fcmToken, *row.stored);
    if (row.storedCopy) store->setString(preference_keys::myFcmToken, *row.storedCopy);
    if (row.appInitialised && !fakes.pushMessaging->defaultAppOptions())
      awaitTask(fakes.pushMessaging->initializeApp(config::pushOptions()));
    ASSERT_EQ(fakes.pushMessaging->defaultAppOptions().has_value(), row.appInitialised);
    openNotification();
    EXPECT_EQ(pushToken->fcmToken(), row.shown);
    EXPECT_EQ(pushToken->platformLabel(), row.label);
    EXPECT_EQ(pushToken->platformText()->text(), QStringLiteral("Platform: ") + row.label);
    EXPECT_EQ(pushToken->tokenTitle()->text(),
              row.shown ? QStringLiteral("Your FCM Token") : QStringLiteral("FCM Token Not Available"));
    EXPECT_EQ(pushToken->copyButton()->isVisible(), row.shown.has_value());
    EXPECT_EQ(pushToken->floatingCopyButton()->isVisible(), row.shown.has_value());
    EXPECT_TRUE(pushToken->refreshButton()->isVisible());
    navigator->remove(pushToken);
    QCoreApplication::processEvents();
  }
}

TEST_F(DeviceScreensTest, TheTokenIsCopiedFromAnyOfItsThreeControlsOnlyWhenThere) {
  ManualClock clock;
  openNotification();
  ASSERT_FALSE(pushToken->fcmToken());
  QTest::mousePress(pushToken->tokenCard(), Qt::LeftButton, {}, QPoint(10, 10));
  clock.advance(LongPressWatch::kHold);
  QTest::mouseRelease(pushToken->tokenCard(), Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(fakes.clipboard->text(), QString());
  EXPECT_EQ(notice(), QString());

  store->setString(preference_keys::fcmToken, QStringLiteral("token-xyz"));
  tap(pushToken->refreshButton());
  ASSERT_TRUE(waitUntil([&] { return tokenLoads->count() == 2; }));
  EXPECT_EQ(pushToken->tokenText()->text(), QStringLiteral("token-xyz"));
  for (QWidget* control :
       {static_cast<QWidget*>(pushToken->copyButton()), static_cast<QWidget*>(pushToken->floatingCopyButton())}) {
    fakes.clipboard->setText({});
    tap(control);
    EXPECT_EQ(fakes.clipboard->text(), QStringLiteral("token-xyz"));
  }
  fakes.clipboard->setText({});
  QTest::mouseClick(pushToken->tokenCard(), Qt::RightButton, {}, QPoint(10, 10));
  EXPECT_EQ(fakes.clipboard->text(), QStringLiteral("token-xyz"));
  EXPECT_EQ(notice(), QStringLiteral("FCM Token copied to clipboard"));
  EXPECT_EQ(noticeColourShown(), noticeColour(NoticeKind::Information));
  EXPECT_FALSE(log.anyContains(QStringLiteral("token-xyz")));
}

TEST_F(DeviceScreensTest, ALongTokenWrapsAndASelectionOfItCopiesItExactly) {
  const QString token = QStringLiteral("eXaMpLe-tOkEn:APA91bH8kLqz3_9YwRk2vXy7Tt0bQwErTyUiOpAsDfGhJkLzXcVbNm");
  ASSERT_EQ(token.size(), 68);
  store->setString(preference_keys::fcmToken, token);
  openNotification({375, 800});
  WrappingText* shown = pushToken->tokenText();
  ASSERT_TRUE(shown->isVisible());
  EXPECT_EQ(shown->text(), token);
  // It breaks inside the token, within the card.
  EXPECT_GT(shown->heightForWidth(shown->width()), 1.5 * shown->fontMetrics().lineSpacing());
  EXPECT_LE(shown->document()->idealWidth(), shown->viewport()->width() + 1);
  EXPECT_GE(shown->height(), shown->heightForWidth(shown->width()));
  EXPECT_EQ(selectedAndCopied(shown), token);
}

TEST_F(DeviceScreensTest, ThePlatformPillIsBlueInBothThemes) {
  const QColor blue = AppTheme::blue();
  for (const bool dark : {false, true}) {
    SCOPED_TRACE(dark ? "dark" : "light");
    useTheme(!dark);
    openNotification();
    // Switched with the screen open, as the settings' theme switch does: the
    // appearance is polished again over the pill.
    useTheme(dark);
    QCoreApplication::processEvents();
    QLabel* pill = pushToken->platformText();
    // Setting the pill's own style sheet polishes it again, which puts back the
    // palette it had before the text style coloured it: unless the sheet names
    // the colour, the letters take the theme's text colour.
    EXPECT_EQ(pill->palette().color(QPalette::WindowText).name(), blue.name());
    // As drawn, over the page: grabbed on its own, the pill's 12 % tint has no
    // backdrop and reads as pure blue, while over the page it is a pale tint
    // far from the letters' blue.
    const QImage drawn = pushToken->grab(QRect(pill->mapTo(pushToken, QPoint()), pill->size())).toImage();
    EXPECT_GT(pixelsNearColour(drawn, blue), 50);
    navigator->remove(pushToken);
    QCoreApplication::processEvents();
  }
  useTheme(false);
}
