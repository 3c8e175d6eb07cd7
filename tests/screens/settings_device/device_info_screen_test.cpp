// The device-information screen: its states, copying and sharing.
#include "device_fixture.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QTextDocument>

#include "desktop/clipboard.h"
#include "files/private_temp_folder.h"
#include "look/notice_kind.h"
#include "support/file_size_limit.h"
#include "support/popup_menu_entries.h"
#include "support/qt_printers.h"
#include "widgets/snack_bar.h"

// Drives the device-information screen from gathering to copying and sharing, and reads the
// outcome from the fake clipboard, the fake share sheet and the notice. Most tests open the screen
// through the fixture, act on it, and wait on the shares spy when a share is involved. Taking a
// picture pauses on a clock that the tests move by hand: the task is started, events are processed
// so that it reaches the pause, and only then is the clock advanced. The last test covers selected
// text on both this screen and the push-token screen.
TEST_F(DeviceScreensTest, TheFactsAreShownByCategoryWithTheActionsOnceGathered) {
  openDeviceInfo();
  EXPECT_EQ(deviceInfo->state(), DeviceInfo::State::Ready);
  EXPECT_EQ(deviceInfo->bar()->titleLabel()->text(), QStringLiteral("Device Information"));
  EXPECT_TRUE(deviceInfo->copyAllButton()->isVisible());
  EXPECT_TRUE(deviceInfo->shareButton()->isVisible());
  QStringList titles;
  // The full text is read because these labels may show a shortened one when space is tight.
  for (auto* title : deviceInfo->sheet()->findChildren<ElidingLabel*>(QStringLiteral("deviceInfoCategoryTitle")))
    titles.append(title->fullText());
  EXPECT_EQ(titles, (QStringList{"Device Identity", "System & OS", "Display", "Memory & Storage", "Network", "App Info",
                                 "Other"}));
  EXPECT_EQ(deviceInfo->sheet()->rows().size(), 23);
  // This is the fixture's default window size, so the metrics come from the window the screen is
  // in.
  EXPECT_EQ(deviceInfo->deviceInfo()->value(QStringLiteral("Resolution (dp)")), QStringLiteral("420 \u00D7 800"));
}

TEST_F(DeviceScreensTest, AFailedGatheringSaysSoWithoutActions) {
  fakes.deviceInformation->detailsFail = true;
  // The fixture's wait ends here too, as gatheringFinished is also sent after a failure.
  openDeviceInfo();
  EXPECT_EQ(deviceInfo->state(), DeviceInfo::State::Failed);
  EXPECT_TRUE(deviceInfo->failureText()->isVisible());
  EXPECT_EQ(deviceInfo->failureText()->text(), QStringLiteral("Unable to fetch device info"));
  EXPECT_FALSE(deviceInfo->copyAllButton()->isVisible());
  EXPECT_FALSE(deviceInfo->shareButton()->isVisible());
}

TEST_F(DeviceScreensTest, WithoutAMachineIdOnlyItsRowIsUnavailable) {
  // As the real source fails for an empty /etc/machine-id: it throws.
  fakes.deviceInformation->machineIdentifier.clear();
  openDeviceInfo();
  EXPECT_EQ(deviceInfo->state(), DeviceInfo::State::Ready);
  EXPECT_EQ(deviceInfo->deviceInfo()->value(QStringLiteral("Universal Device ID")), QStringLiteral("Unavailable"));
  EXPECT_EQ(deviceInfo->deviceInfo()->value(QStringLiteral("Computer Name")), QStringLiteral("test-computer"));
  // The count is the same as with an identifier: the row stays and only its value changes.
  EXPECT_EQ(deviceInfo->sheet()->rows().size(), 23);
}

TEST_F(DeviceScreensTest, ALongValueWrapsInItsColumnAndASelectionOfItCopiesItExactly) {
  openDeviceInfo({375, 800});
  auto* value = deviceInfo->sheet()->rows().at(0)->findChild<WrappingText*>(QStringLiteral("deviceInfoValue"));
  ASSERT_NE(value, nullptr);
  // The identifier is 32 characters without a space, so wrapping has to break inside it.
  const QString id = fakes.deviceInformation->machineIdentifier;
  EXPECT_EQ(value->text(), id);
  // More than one and a half line heights means at least two lines; the next check shows that no
  // line runs wider than the column, give or take a pixel.
  EXPECT_GT(value->heightForWidth(value->width()), 1.5 * value->fontMetrics().lineSpacing());
  EXPECT_LE(value->document()->idealWidth(), value->viewport()->width() + 1);
  // The wrapping must not add line breaks to what is copied.
  EXPECT_EQ(selectedAndCopied(value), id);
}

TEST_F(DeviceScreensTest, ARowOrTheWholeReportIsCopiedWithAGreenNotice) {
  ManualClock clock;
  openDeviceInfo();
  tap(deviceInfo->copyAllButton());
  const QString report = fakes.clipboard->text();
  EXPECT_TRUE(report.startsWith(QStringLiteral("\U0001F4F1 Device Information\n")));
  EXPECT_TRUE(report.contains(QStringLiteral("\n[Other]\nUser Name: tester\n")));
  EXPECT_TRUE(
      report.endsWith(QStringLiteral("[App Info]\nApp Name: Tavelo Chat\nApp Version: 1.0.0\n"
                                     "App Build Number: 1\nPackage Name: tavelo_chat\n\n[Other]\n"
                                     "User Name: tester\n")));
  EXPECT_EQ(notice(), QStringLiteral("All device info copied to clipboard"));
  EXPECT_EQ(noticeColourShown(), noticeColour(NoticeKind::Confirmation));
  // The first notice is cleared, so the one checked below can only come from the row.
  SnackBarMessenger::of(deviceInfo)->clear();

  // The second row is "Computer Name"; a held press copies it.
  QWidget* row = deviceInfo->sheet()->rows().at(1);
  QTest::mousePress(row, Qt::LeftButton, {}, QPoint(5, 5));
  // The clock is moved while the button is still down, which makes the press a long one without
  // any real waiting.
  clock.advance(LongPressWatch::kHold);
  QTest::mouseRelease(row, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(fakes.clipboard->text(), QStringLiteral("Computer Name: test-computer"));
  EXPECT_EQ(notice(), QStringLiteral("Copied Computer Name to clipboard"));
  // A short click copies nothing; a right click does.
  fakes.clipboard->setText({});
  QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(fakes.clipboard->text(), QString());
  QTest::mouseClick(deviceInfo->sheet()->rows().at(0), Qt::RightButton, {}, QPoint(5, 5));
  EXPECT_TRUE(fakes.clipboard->text().startsWith(QStringLiteral("Universal Device ID: ")));
}

TEST_F(DeviceScreensTest, SharingAsTextHandsTheReportOn) {
  openDeviceInfo();
  tap(deviceInfo->shareButton());
  ShareOptionsSheet* options = shownDialog<ShareOptionsSheet>();
  ASSERT_NE(options, nullptr);
  tap(options->textButton());
  // The share runs on after the tap, so the sheet may be read only once it has reported its end.
  ASSERT_TRUE(waitUntil([&] { return shares->count() == 1; }));
  ASSERT_EQ(fakes.shareSheet->shared.size(), 1);
  EXPECT_EQ(fakes.shareSheet->shared.front().subject, QStringLiteral("Device Information"));
  // Copying gives a second copy of the report, which must match the shared text exactly.
  tap(deviceInfo->copyAllButton());
  EXPECT_EQ(fakes.shareSheet->shared.front().text, fakes.clipboard->text());
  EXPECT_TRUE(fakes.shareSheet->shared.front().text.contains(QStringLiteral("[Network]\nConnection Type: WiFi\n")));
  EXPECT_TRUE(fakes.shareSheet->shared.front().files.isEmpty());
}

TEST_F(DeviceScreensTest, ThePictureIsSharedFromAPrivateFolderAndKeptForWhatTheSheetHandedOn) {
  ManualClock clock;
  openDeviceInfo({400, 800});
  // "Copy" and "Open folder" hand the path on; it is used once the sheet has closed.
  std::optional<bool> existedAfterClosing;
  // The callback writes to a local by reference, so that local has to outlive the share. The
  // optional tells "not called yet" apart from "the file was gone".
  fakes.shareSheet->afterClosing = [&existedAfterClosing](const platform::ShareRequest& request) {
    existedAfterClosing = QFileInfo::exists(request.files.value(0));
  };
  startDetached(deviceInfo->shareAsScreenshot(), QStringLiteral("screenshot"));
  // Lets the task reach its pause; the clock is advanced only after that.
  QCoreApplication::processEvents();
  clock.advance(300ms);
  // The end of the share and the callback are waited for together, so the test relies on no order
  // between them.
  ASSERT_TRUE(waitUntil([&] { return shares->count() == 1 && existedAfterClosing.has_value(); }));
  ASSERT_EQ(fakes.shareSheet->shared.size(), 1);
  const platform::ShareRequest request = fakes.shareSheet->shared.front();
  EXPECT_EQ(request.subject, QStringLiteral("Device Information"));
  EXPECT_TRUE(request.text.isEmpty());
  ASSERT_EQ(request.files.size(), 1);
  const QString path = request.files.front();
  EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("device_info.png"));
  EXPECT_TRUE(path.startsWith(PrivateTempFolder::instance().path().value()));
  // Not directly in the shared temporary directory, but in a folder below it or elsewhere.
  EXPECT_NE(QFileInfo(path).absolutePath(), QDir::tempPath());
  EXPECT_TRUE(*existedAfterClosing);
  // Also once the screen has gone: only the application's end removes it.
  navigator->remove(deviceInfo);
  QCoreApplication::processEvents();
  EXPECT_TRUE(QFileInfo::exists(path));
  // Clearing is what removes the picture, as the check before it still found the file.
  PrivateTempFolder::instance().clear();
  EXPECT_FALSE(QFileInfo::exists(path));
  EXPECT_EQ(notice(), QString());
}

TEST_F(DeviceScreensTest, ThePictureIsThreePixelsPerPointOfTheWindowWidth) {
  ManualClock clock;
  openDeviceInfo({400, 800});
  QImage picture;
  fakes.shareSheet->afterClosing = [&picture](const platform::ShareRequest& request) {
    // The picture is loaded into memory inside the callback, so later checks do not need the file.
    picture = QImage(request.files.value(0));
  };
  startDetached(deviceInfo->shareAsScreenshot(), QStringLiteral("screenshot"));
  QCoreApplication::processEvents();
  clock.advance(300ms);
  ASSERT_TRUE(waitUntil([&] { return shares->count() == 1 && !picture.isNull(); }));
  // 400 points at three pixels each make 1200.
  EXPECT_EQ(picture.width(), 1200);
  EXPECT_GT(picture.height(), 600);
}

namespace {

// What the private temporary folder holds, its folders included.
QStringList privateTempEntries() {
  QStringList entries;
  QDirIterator it(PrivateTempFolder::instance().path().value(), QDir::AllEntries | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) entries.append(it.next());
  // A directory iterator promises no order, so the list is sorted to be comparable before and
  // after.
  entries.sort();
  return entries;
}

}  // namespace

TEST_F(DeviceScreensTest, APictureTheDiskRefusesIsNeitherSharedNorLeftBehind) {
  ManualClock clock;
  openDeviceInfo();
  // Taken after the screen has opened, so that only what the picture adds can make a difference.
  const QStringList before = privateTempEntries();
  FileSizeLimit disk;
  startDetached(deviceInfo->shareAsScreenshot(), QStringLiteral("screenshot"));
  QCoreApplication::processEvents();
  // Writes are refused for this one step only, so opening the screen and reading the folder are
  // not affected.
  disk.refuse();
  clock.advance(300ms);  // the picture is drawn and written in this step
  disk.allow();
  // shareFinished is sent for a failed share as well, with nothing having reached the sheet.
  ASSERT_TRUE(waitUntil([&] { return shares->count() == 1; }));
  EXPECT_TRUE(fakes.shareSheet->shared.isEmpty()) << "a short picture is never handed on";
  EXPECT_EQ(notice(), QStringLiteral("Screenshot failed: Exception: The picture could not be written"));
  // Folders are listed too, so an empty one left for the picture would also fail this.
  EXPECT_EQ(privateTempEntries(), before);
}

TEST_F(DeviceScreensTest, AFailedScreenshotSaysSoOnlyWhileTheScreenIsShown) {
  ManualClock clock;
  openDeviceInfo();
  fakes.shareSheet->fails = true;
  startDetached(deviceInfo->shareAsScreenshot(), QStringLiteral("screenshot"));
  QCoreApplication::processEvents();
  clock.advance(300ms);
  ASSERT_TRUE(waitUntil([&] { return shares->count() == 1; }));
  EXPECT_EQ(notice(), QStringLiteral("Screenshot failed: PlatformException(fake, no share sheet)"));
  // The second half expects no notice, so the one from the first half must go.
  SnackBarMessenger::of(deviceInfo)->clear();

  startDetached(deviceInfo->shareAsScreenshot(), QStringLiteral("screenshot"));
  QCoreApplication::processEvents();
  // The screen is removed while its task is still paused; the clock then wakes the task without a
  // screen to speak from.
  navigator->remove(deviceInfo);
  clock.advance(300ms);
  // A notice that must not appear cannot be waited for, so the task just gets a little real time
  // to end.
  QTest::qWait(20);
  EXPECT_EQ(SnackBarMessenger::of(navigator)->current(), nullptr);
}

// A device value and the push token, selected with the mouse, are copied with
// Ctrl+C, and a right-click on the selection opens the standard menu of a
// read-only text instead of copying the row or the token.
TEST_F(DeviceScreensTest, ASelectedValueOrTokenIsCopiedWithCtrlCOrTheStandardMenu) {
  // Stored before the loop, as the second round's screen reads it while opening.
  store->setString(preference_keys::fcmToken, QStringLiteral("token-xyz:APA91bH8kLqz3"));
  for (const bool token : {false, true}) {
    SCOPED_TRACE(token);
    WrappingText* text = nullptr;
    if (token) {
      openNotification();
      text = pushToken->tokenText();
    } else {
      openDeviceInfo();
      text = deviceInfo->sheet()->rows().at(1)->findChild<WrappingText*>(QStringLiteral("deviceInfoValue"));
    }
    ASSERT_NE(text, nullptr);
    selectWithTheMouse(text);
    EXPECT_EQ(text->window()->focusWidget(), text) << "the click put the keyboard there";
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(text, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), text->text());

    // This is the fake clipboard that copying a row or token writes to; the selected text went to
    // the system one. Emptied here, it shows whether the right-click also copied the row.
    fakes.clipboard->setText({});
    QStringList entries;
    // Set up before the click, so that it is ready when the menu opens.
    readNextPopupMenu(entries);
    const QPoint onText = text->cursorRect(QTextCursor(text->document())).center() + QPoint(2, 0);
    QTest::mouseClick(text->viewport(), Qt::RightButton, {}, onText);
    // A simulated click sends only press and release, so the request for the menu is sent by hand
    // at the same point.
    QContextMenuEvent menuAsked(QContextMenuEvent::Mouse, onText, text->viewport()->mapToGlobal(onText));
    QCoreApplication::sendEvent(text->viewport(), &menuAsked);
    QCoreApplication::processEvents();
    EXPECT_TRUE(entries.contains(QStringLiteral("Copy"))) << entries.join(u',').toStdString();
    EXPECT_EQ(fakes.clipboard->text(), QString()) << "the right-click on a selection copied the row";
    // Takes this round's screen away before the next round pushes its own.
    navigator->pop();
    QCoreApplication::processEvents();
  }
}
