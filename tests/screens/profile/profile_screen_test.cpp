// The own profile: its load, marks, copying, the picture change and the editor's round trip.
#include <QContextMenuEvent>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include "platform/preferences.h"
#include "profile/picture_source_sheet.h"
#include "profile/profile_edit_field.h"
#include "profile/profile_field_row.h"
#include "profile/profile_screen.h"
#include "profile/update_profile.h"
#include "profile_fixture.h"
#include "widgets/profile_picture_circle.h"

using namespace std::chrono_literals;

namespace {

// Works on a ProfileScreen pushed onto the fixture's navigator. The picture files live in a
// temporary directory that is removed together with the test object.
class OwnProfileTest : public ProfileTest {
 protected:
  // With `finish` false the page is returned without waiting for its load, for tests that act
  // while the request is still open.
  ProfileScreen* openOwn(bool finish = true) {
    auto* screen = open(new ProfileScreen);
    if (finish) {
      EXPECT_TRUE(waitUntil([&] { return !screen->isLoading(); }));
    }
    return screen;
  }
  static QString valueOf(ProfileScreen* screen, const QString& label) {
    ProfileFieldRow* row = screen->row(label);
    return row ? row->value() : QStringLiteral("<none>");
  }
  static profile_rules::Mark markOf(ProfileScreen* screen, const QString& label) { return screen->row(label)->mark(); }
  // A picture file on disk for the picker to hand over.
  QString pictureFile(const QString& name, const QByteArray& bytes) {
    const QString path = m_files.filePath(name);
    // The local QFile closes when the function returns, which flushes the bytes to disk before the
    // picker hands the path over.
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }
  // A picture the backend accepts. The refused "huge.png" starts with the same bytes, so its size
  // is what sets it apart.
  static QByteArray png() {
    return QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==");
  }
  // Hands the file to the fake picker and returns once the upload has ended, whether it was
  // accepted or refused. The spy has to exist before the pick starts, or a quick end would be
  // missed. A failed ASSERT leaves only this helper, and the calling test goes on.
  void pick(ProfileScreen* screen, const QString& path) {
    fakes.filePicker->image = path;
    QSignalSpy ended(screen, &ProfileScreen::uploadFinished);
    startDetached(screen->pickImage(PictureSource::Gallery), QStringLiteral("pick"));
    ASSERT_TRUE(waitUntil([&] { return ended.count() == 1; }));
  }

 private:
  QTemporaryDir m_files;
};

}  // namespace

TEST_F(OwnProfileTest, ShowsEveryFieldWithTheMarksOfTheStoredFlags) {
  // The flag is stored under the user's id and before the page opens, so the first load already
  // sees it. The email flag stays unset, which is why that row warns below.
  store->setBool(QStringLiteral("isPhoneVerified.") + userId, true);
  ProfileScreen* screen = openOwn();
  EXPECT_EQ(valueOf(screen, "Name"), "Asha Rao");
  EXPECT_EQ(valueOf(screen, "Phone"), "9876543210");
  EXPECT_EQ(valueOf(screen, "Email"), "asha.rao@example.com");
  EXPECT_EQ(valueOf(screen, "User ID"), userId);
  EXPECT_EQ(valueOf(screen, "About"), "Building chat apps");
  EXPECT_EQ(valueOf(screen, "Company Name"), "Tavelo Labs");
  EXPECT_EQ(valueOf(screen, "Designation"), "Engineer");
  EXPECT_EQ(markOf(screen, "Phone"), profile_rules::Mark::Verified);
  EXPECT_EQ(markOf(screen, "Email"), profile_rules::Mark::Warning);
  EXPECT_EQ(screen->row("Email")->markButton()->toolTip(), "Not Verified. Tap to verify.");
  EXPECT_EQ(markOf(screen, "Name"), profile_rules::Mark::None);
  // The fixture gives the user no picture, so the circle falls back to the person icon.
  EXPECT_TRUE(screen->picture()->showsPersonIcon());
  EXPECT_EQ(sentTo(QStringLiteral("/api/user/getprofile")).size(), 1u);
  EXPECT_TRUE(log.anyContains(QStringLiteral("Raw profile response: ")));
}

TEST_F(OwnProfileTest, AProfileWithoutEmailShowsSetAboutWithTheWarning) {
  state().users.find(userId)->email = QString();
  // The flag says verified although there is no address. The row then holds the placeholder, and
  // that outweighs the flag.
  store->setBool(QStringLiteral("isEmailVerified.") + userId, true);
  ProfileScreen* screen = openOwn();
  EXPECT_EQ(valueOf(screen, "Email"), "Set About");
  EXPECT_EQ(markOf(screen, "Email"), profile_rules::Mark::Warning);
}

TEST_F(OwnProfileTest, ReturningFromTheVerificationReloadsTheMarks) {
  ProfileScreen* screen = openOwn();
  ASSERT_EQ(markOf(screen, "Email"), profile_rules::Mark::Warning);
  QTest::mouseClick(screen->row("Email")->markButton(), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return navigator->currentRouteName() == QStringLiteral("/verification"); }));
  // The flag changes while the verification page covers the profile, so the mark can only turn
  // through the reload on return.
  store->setBool(QStringLiteral("isEmailVerified.") + userId, true);
  // Created after the first load and before the pop, so a count of one means the reload on return
  // and nothing else.
  QSignalSpy loads(screen, &ProfileScreen::fetchFinished);
  navigator->pop();
  ASSERT_TRUE(waitUntil([&] { return loads.count() == 1; }));
  EXPECT_EQ(markOf(screen, "Email"), profile_rules::Mark::Verified);
  // One request from opening the page and one from coming back.
  EXPECT_EQ(sentTo(QStringLiteral("/api/user/getprofile")).size(), 2u);
}

TEST_F(OwnProfileTest, LongPressesCopyTheCopyableRowsOnly) {
  ProfileScreen* screen = openOwn();
  // A known text on the clipboard shows that the About row copied nothing; an empty clipboard
  // could not tell this from copying a blank.
  fakes.clipboard->setText(QStringLiteral("before"));
  QContextMenuEvent onAbout(QContextMenuEvent::Mouse, QPoint(5, 5), screen->row("About")->mapToGlobal(QPoint(5, 5)));
  QCoreApplication::sendEvent(screen->row("About"), &onAbout);
  EXPECT_EQ(fakes.clipboard->text(), "before");
  // Held down long enough on the label, or a context click: the desktop's long press.
  QWidget* label = screen->row("User ID")->findChild<QLabel*>();
  // The press goes to the label inside the row, and the button stays down while `waitUntil` polls.
  // The copy must therefore come from holding, not from the release.
  QTest::mousePress(label, Qt::LeftButton, {}, QPoint(3, 3));
  ASSERT_TRUE(waitUntil([&] { return fakes.clipboard->text() == userId; }));
  QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_EQ(notice(), success(QStringLiteral("Text Copied to Clipboard")));
  // `notice()` carries just the text and the colour, so the duration has to be read from the
  // notice object itself.
  ASSERT_NE(noticeShown(), nullptr);
  EXPECT_EQ(noticeShown()->duration, 2s);
  // The first notice has to go before the next copy. Otherwise the second one would wait behind
  // it, and the check below would still read the old text.
  dismissNotices();

  QTest::mouseClick(screen->copyButton(), Qt::LeftButton);
  EXPECT_EQ(fakes.clipboard->text(),
            "Name: Asha Rao\nPhone: 9876543210\nEmail: asha.rao@example.com\n"
            "Company Name: Tavelo Labs\nDesignation: Engineer");
  EXPECT_EQ(notice(), success(QStringLiteral("Details Copied to Clipboard")));
}

TEST_F(OwnProfileTest, EditingBeforeTheFirstLoadOnlyAsksToWait) {
  // The answer is held back for five seconds of the manual clock, so the load stays open until the
  // test advances it.
  backend().injectFault(QStringLiteral("/api/user/getprofile"), fake::Fault::delayed(5s));
  ProfileScreen* screen = openOwn(false);
  QTest::mouseClick(screen->editButton(), Qt::LeftButton);
  EXPECT_EQ(notice(), warning(QStringLiteral("Please wait for profile to load...")));
  // No editor was pushed: without a loaded profile its fields would have nothing to start from.
  EXPECT_EQ(navigator->topPage(), screen);
  // Releases the held answer so that the load ends within the test and not during the teardown.
  clock.advance(5s);
  EXPECT_TRUE(waitUntil([&] { return !screen->isLoading(); }));
}

TEST_F(OwnProfileTest, UnsuccessfulBrokenAndFailedLoadsSayWhyAndKeepThePreviousProfile) {
  ProfileScreen* screen = openOwn();
  // `what` names the case in failure output, `fault` is the backend's answer and `shown` is the
  // expected notice. The backend's own message is shown only when it is readable: "Profile locked"
  // and "Database down" pass through, while markup and a megabyte of text give way to the general
  // message.
  const struct {
    const char* what;
    fake::Fault fault;
    const char* shown;
  } cases[] = {
      {"refused", fake::Fault::answer(200, R"({"success":false,"message":"Profile locked"})"), "Profile locked"},
      {"refused without a message", fake::Fault::answer(200, R"({"success":false})"), "Failed to load profile"},
      {"a member of the wrong kind", fake::Fault::answer(200, R"({"success":true,"data":{"firstName":12}})"),
       "Failed to load profile"},
      // A blank profile would be shown, and could be saved over the real one.
      {"no data", fake::Fault::answer(200, R"({"success":true})"), "Failed to load profile"},
      {"empty data", fake::Fault::answer(200, R"({"success":true,"data":{}})"), "Failed to load profile"},
      {"an empty body", fake::Fault::answer(200, ""), "Failed to load profile"},
      {"not JSON", fake::Fault::malformedJson(), "Failed to load profile"},
      {"a list", fake::Fault::answer(200, "[1]"), "Failed to load profile"},
      {"a server error", fake::Fault::answer(500, R"({"success":false,"message":"Database down"})"), "Database down"},
      {"an error page", fake::Fault::answer(500, "<!DOCTYPE html><html>Bad gateway</html>"), "Failed to load profile"},
      {"a bare error page", fake::Fault::answer(500, "<html><body><h1>500 Internal Server Error</h1></body></html>"),
       "Failed to load profile"},
      {"an error page as the message",
       fake::Fault::answer(200, R"({"success":false,"message":"<html><body>Gateway Timeout</body></html>"})"),
       "Failed to load profile"},
      {"a refusal of a megabyte", fake::Fault::hugeMessage(1'000'000), "Failed to load profile"},
      {"a dropped connection", fake::Fault::dropConnection().always(),
       "The connection to the server was lost. Please try again."},
  };
  for (const auto& c : cases) {
    // Each case starts without the fault of the one before, so the answer it gets is its own.
    backend().clearFaults();
    backend().injectFault(QStringLiteral("/api/user/getprofile"), c.fault);
    // A fresh spy per case starts at zero, so a count of one belongs to this reload.
    QSignalSpy loads(screen, &ProfileScreen::fetchFinished);
    startDetached(screen->fetchProfile(), QStringLiteral("reload"));
    ASSERT_TRUE(waitUntil([&] { return loads.count() == 1; })) << c.what;
    EXPECT_FALSE(screen->isLoading()) << c.what;
    // The name still comes from the successful load at the start; a failed reload must not clear
    // or replace it.
    EXPECT_EQ(valueOf(screen, "Name"), "Asha Rao") << c.what;
    EXPECT_EQ(notice(), failure(QString::fromUtf8(c.shown))) << c.what;
    // Many cases expect the same text. Without this, a notice left over from the case before could
    // satisfy the check of the next one.
    dismissNotices();
  }
  // The last case drops every connection until its fault is removed.
  backend().clearFaults();
  // The profile kept is the real one: the editor opens on it.
  QTest::mouseClick(screen->editButton(), Qt::LeftButton);
  // The top page is read right after the click without waiting, so the editor has to be pushed
  // within the click itself.
  auto* editor = qobject_cast<UpdateProfile*>(navigator->topPage());
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->field(QStringLiteral("First Name"))->text(), QStringLiteral("Asha"));
}

TEST_F(OwnProfileTest, AFirstLoadThatFailsLeavesNothingToEdit) {
  // An answer that reports success but carries no data counts as a failed load, so no blank
  // profile is kept.
  backend().injectFault(QStringLiteral("/api/user/getprofile"), fake::Fault::answer(200, R"({"success":true})"));
  ProfileScreen* screen = openOwn();
  EXPECT_EQ(notice(), failure(QStringLiteral("Failed to load profile")));
  EXPECT_FALSE(screen->profile().has_value());
  dismissNotices();
  // Loading is over by now, yet the page still asks to wait: what decides is whether a profile is
  // held, not whether a request is running.
  QTest::mouseClick(screen->editButton(), Qt::LeftButton);
  EXPECT_EQ(navigator->topPage(), screen);
  EXPECT_EQ(notice(), warning(QStringLiteral("Please wait for profile to load...")));
}

TEST_F(OwnProfileTest, TheMarksAreTheSignedInAccountsOwn) {
  // Another account verified both on this computer; the plain keys still say so.
  store->setBool(QStringLiteral("isPhoneVerified.someone-else"), true);
  store->setBool(QStringLiteral("isEmailVerified.someone-else"), true);
  store->setBool(QStringLiteral("isPhoneVerified"), true);
  store->setBool(QStringLiteral("isEmailVerified"), true);
  // This is the one key that carries the signed-in user's id. Email turns verified through it,
  // while Phone keeps its warning although both the plain key and the other account's key are
  // true.
  store->setBool(QStringLiteral("isEmailVerified.") + userId, true);
  ProfileScreen* screen = openOwn();
  EXPECT_EQ(markOf(screen, "Phone"), profile_rules::Mark::Warning);
  EXPECT_EQ(markOf(screen, "Email"), profile_rules::Mark::Verified);
}

TEST_F(OwnProfileTest, ANewPictureIsShownAtOnceAndUploaded) {
  ProfileScreen* screen = openOwn();
  pick(screen, pictureFile(QStringLiteral("me.png"), png()));
  EXPECT_EQ(notice(), success(QStringLiteral("Profile image updated successfully")));
  ASSERT_EQ(sentTo(QStringLiteral("/api/user/upload-profile-image")).size(), 1u);
  // The picked file stays set after the upload has succeeded.
  EXPECT_TRUE(screen->pickedImage().has_value());
  EXPECT_TRUE(screen->picture()->hasPicture());
  const QString stored = state().users.find(userId)->profileThumbnail;
  EXPECT_TRUE(stored.startsWith(QStringLiteral("/files/profile/")));
  // The backend stores a path, and the page puts the base URL in front of it to get the address it
  // shows.
  EXPECT_EQ(screen->picture()->pictureUrl(), config::backendBaseUrl() + stored);
  // The second request is the reload that follows the upload and brings in the stored path.
  EXPECT_EQ(sentTo(QStringLiteral("/api/user/getprofile")).size(), 2u);
}

TEST_F(OwnProfileTest, RefusedUploadsKeepThePickedPictureAndSayWhy) {
  ProfileScreen* screen = openOwn();
  // The files fail in different ways: no content, content that is not a picture, and a picture
  // followed by 20,971,520 zero bytes, which takes it over the limit.
  const struct {
    QString name;
    QByteArray bytes;
  } files[] = {
      {QStringLiteral("empty.png"), QByteArray()},
      {QStringLiteral("notes.txt"), QByteArray("just text")},
      // Just over the 20 MiB the backend takes.
      {QStringLiteral("huge.png"), png() + QByteArray(20 * 1024 * 1024, '\0')},
  };
  for (const auto& file : files) {
    pick(screen, pictureFile(file.name, file.bytes));
    const Notice shown = notice();
    EXPECT_EQ(shown.colour, noticeColour(NoticeKind::Failure)) << file.name.toStdString() << " " << shown;
    EXPECT_FALSE(shown.text.isEmpty());
    // The page keeps the picked path even though the backend refused the file.
    EXPECT_TRUE(screen->pickedImage() && screen->pickedImage()->endsWith(file.name));
    dismissNotices();
  }
  EXPECT_TRUE(state().users.find(userId)->profileThumbnail.isEmpty());

  // A cancelled pick changes nothing.
  fakes.filePicker->image = std::nullopt;
  // Started directly and not through `pick`, which would wait for an upload to end. A request that
  // must not happen gives no signal, so the test waits briefly and then counts: the three uploads
  // are those of the refused files, which were all sent.
  startDetached(screen->pickImage(PictureSource::Gallery), QStringLiteral("pick"));
  QTest::qWait(20);
  EXPECT_EQ(sentTo(QStringLiteral("/api/user/upload-profile-image")).size(), 3u);
}

TEST_F(OwnProfileTest, TheSheetOffersGalleryAndCameraAndTheCameraDoesNothing) {
  ProfileScreen* screen = openOwn();
  // The picker has a usable file ready, so if the camera option did start a pick, an upload would
  // follow and the last check would catch it.
  fakes.filePicker->image = pictureFile(QStringLiteral("me.png"), png());
  QTest::mouseClick(screen->cameraButton(), Qt::LeftButton);
  PictureSourceSheet* sheet = nullptr;
  // The sheet is looked up again on each poll, and the lambda stores the pointer as soon as it is
  // found.
  ASSERT_TRUE(waitUntil([&] { return (sheet = navigator->findChild<PictureSourceSheet*>()) != nullptr; }));
  EXPECT_EQ(sheet->option(PictureSource::Gallery)->text(), "Choose from Gallery");
  EXPECT_EQ(sheet->option(PictureSource::Camera)->text(), "Take a Photo");
  QTest::mouseClick(sheet->option(PictureSource::Camera), Qt::LeftButton);
  QTest::qWait(30);
  // The picker's remembered quality and the list of uploads would both show a trace of a pick.
  EXPECT_EQ(fakes.filePicker->lastQuality, -1);
  EXPECT_TRUE(sentTo(QStringLiteral("/api/user/upload-profile-image")).empty());
}

TEST_F(OwnProfileTest, TheEditorSavesEveryFieldAndTheProfileReloads) {
  ProfileScreen* screen = openOwn();
  QTest::mouseClick(screen->editButton(), Qt::LeftButton);
  UpdateProfile* editor = nullptr;
  ASSERT_TRUE(waitUntil([&] { return (editor = qobject_cast<UpdateProfile*>(navigator->topPage())) != nullptr; }));
  EXPECT_EQ(editor->birthDateField()->text(), "14-Feb-1990");
  // The spaces around the name must be gone from the request and from the reloaded row.
  editor->field(QStringLiteral("First Name"))->setText(QStringLiteral("  Asha  "));
  editor->field(QStringLiteral("Last Name"))->setText(QStringLiteral("Rao-Menon"));
  editor->field(QStringLiteral("About"))->setText(QStringLiteral("Two\nlines"));
  editor->field(QStringLiteral("Company Name"))->setText(QStringLiteral("Brevantis"));
  editor->field(QStringLiteral("Designation"))->setText(QStringLiteral("Lead"));
  // Has to be in place before the save, because the reload starts as the editor closes.
  QSignalSpy loads(screen, &ProfileScreen::fetchFinished);
  QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
  // Both conditions are needed: the profile page on top means the editor has closed, and the
  // finished load means the rows hold the saved values.
  ASSERT_TRUE(waitUntil([&] { return navigator->topPage() == screen && loads.count() == 1; }));
  EXPECT_EQ(notice(), success(QStringLiteral("Profile updated successfully!")));

  const auto sent = sentTo(QStringLiteral("/api/user/updateprofile"));
  ASSERT_EQ(sent.size(), 1u);
  // The body is compared byte for byte, so the order of the keys counts too. In the raw string
  // `\n` is a backslash and a letter, the JSON escape for the line break typed into About. The
  // email and the mobile number were not edited but are sent along unchanged.
  EXPECT_EQ(sent.front().body,
            QStringLiteral(R"({"UserId":"%1","FirstName":"Asha","LastName":"Rao-Menon","BirthDate":"1990-02-14",)"
                           R"("About":"Two\nlines","CompanyName":"Brevantis","Designation":"Lead",)"
                           R"("Email":"asha.rao@example.com","MobileNo":"9876543210"})")
                .arg(userId)
                .toUtf8());
  // The rows are read after the reload, so they show what the backend stored and not what was
  // typed.
  EXPECT_EQ(valueOf(screen, "Name"), "Asha Rao-Menon");
  EXPECT_EQ(valueOf(screen, "Company Name"), "Brevantis");
}
