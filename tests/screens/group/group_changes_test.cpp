// Renaming, deleting and a new picture: what the service is sent, what the
// page shows and what the rest of the application is told, only once the
// service has accepted.
#include <QContextMenuEvent>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>

#include "group/group_name_dialog.h"
#include "groupinfo_fixture.h"
#include "hub/chat_metadata_event.h"
#include "look/app_icon.h"
#include "look/app_theme.h"
#include "look/root_appearance.h"
#include "profile/picture_source_sheet.h"
#include "support/sheet_rows.h"

namespace {

using fake::Fault;

// Sets up a group named Trek with one other member and offers the steps its tests share: renaming
// through the dialog, opening the picture sheet, and making files to choose from. The spy on the
// metadata stream is attached before the group is added, so whatever the page tells the rest of
// the application during a test is counted.
class ChangesTest : public GroupInfoTest {
 protected:
  void SetUp() override {
    GroupInfoTest::SetUp();
    // QSignalSpy keeps arguments as QVariant, so the event type is registered before the spy
    // connects.
    qRegisterMetaType<ChatMetadataEvent>();
    events = std::make_unique<QSignalSpy>(&ChatStreamService::instance(), &ChatStreamService::metadataStream);
    priya = addUser(QStringLiteral("Priya"), QStringLiteral("9876543211"), true);
    groupId = addGroup(QStringLiteral("Trek"), {priya});
  }
  // The outer at() picks the emission, the inner one its first argument. The index has to be below
  // events->count(), so the tests wait for the count first.
  ChatMetadataEvent eventAt(int index) const { return events->at(index).at(0).value<ChatMetadataEvent>(); }

  GroupNameDialog* openRename(GroupinfoScreen* screen) {
    tap(screen->editButton());
    return awaitDialog<GroupNameDialog>();
  }
  // Types `name` into the rename dialog and saves; returns once the page is usable again.
  void rename(GroupinfoScreen* screen, const QString& name) {
    GroupNameDialog* dialog = openRename(screen);
    ASSERT_NE(dialog, nullptr);
    dialog->nameField()->setText(name);
    tap(dialog->saveButton());
    // Waits for the dialog to go and for a notice to appear. An old notice would satisfy the
    // second half at once, so a test that renames repeatedly has to call clearNotices() in
    // between.
    ASSERT_TRUE(waitUntil([&] { return !navigator->isDialogOnTop() && !noticeOn(screen).isEmpty(); }));
  }
  // Writes a real picture, 32 by 32 in a single colour, and returns its path. The format is passed
  // apart from the name, so the contents do not depend on the extension.
  QString picture(const QString& name, const QByteArray& format, const QColor& colour = Qt::darkCyan) {
    const QString path = m_folder.filePath(name);
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(colour);
    image.save(path, format.constData());
    return path;
  }
  // Writes the bytes as they are, so a file can bear a picture's name without being one. The QFile
  // closes when it goes out of scope, and the contents are on disk by the time the path is used.
  QString fileOf(const QString& name, const QByteArray& bytes) {
    const QString path = m_folder.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
  }
  // Opens the picture sheet as a right-click on the header picture does.
  PictureSourceSheet* openPictureSheet(GroupinfoScreen* screen) {
    // The event carries one point twice, in the picture's own coordinates and in the screen's.
    QContextMenuEvent press(QContextMenuEvent::Mouse, QPoint(5, 5),
                            screen->header()->picture()->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(screen->header()->picture(), &press);
    return awaitDialog<PictureSourceSheet>();
  }
  // Chooses the gallery in the picture sheet opened from the header picture.
  void chooseGallery(GroupinfoScreen* screen) {
    PictureSourceSheet* sheet = openPictureSheet(screen);
    ASSERT_NE(sheet, nullptr);
    tap(sheet->option(PictureSource::Gallery));
  }

  std::unique_ptr<QSignalSpy> events;
  QString priya, groupId;

 private:
  // Removes the folder and the files made in it when the fixture is destroyed, so the paths hold
  // for the length of one test.
  QTemporaryDir m_folder;
};

}  // namespace

TEST_F(ChangesTest, ARenameSendsTheTrimmedNameAndTellsTheChatListOnce) {
  GroupinfoScreen* screen = openInfo(groupId);
  GroupNameDialog* dialog = openRename(screen);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->nameField()->text(), QStringLiteral("Trek"));
  EXPECT_EQ(dialog->focusWidget(), dialog->nameField());
  // A blank name never reaches the service.
  dialog->nameField()->setText(QStringLiteral("   "));
  tap(dialog->saveButton());
  EXPECT_EQ(dialog->validationText(), QStringLiteral("Group name cannot be empty"));
  EXPECT_EQ(shownDialog<GroupNameDialog>(), dialog);
  // Fills the field to exactly 50 characters and types one more. The size stays at 50, so the
  // fiftieth is still allowed and the next is refused.
  dialog->nameField()->setText(QString(50, QLatin1Char('n')));
  QTest::keyClicks(dialog->nameField(), QStringLiteral("x"));
  EXPECT_EQ(dialog->nameField()->text().size(), 50);
  tap(dialog->cancelButton());
  ASSERT_TRUE(waitUntil([this] { return !navigator->isDialogOnTop(); }));
  // Covers the blank name and the cancelled dialog together: neither led to a request.
  EXPECT_TRUE(sentTo(QStringLiteral("/api/group/ModifyGroupName")).empty());

  // Three traps in one name. The outer spaces must be trimmed; the ampersand must be escaped as
  // %26, or it would begin a new query parameter; and the tick must travel as its UTF-8 bytes,
  // %E2%9C%93.
  rename(screen, QStringLiteral("  Trek & Co ✓ "));
  const auto sent = sentTo(QStringLiteral("/api/group/ModifyGroupName"));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].query,
            QStringLiteral("GroupId=") + groupId + QStringLiteral("&GroupName=Trek%20%26%20Co%20%E2%9C%93"));
  EXPECT_TRUE(sent[0].body.isEmpty());
  EXPECT_EQ(noticeOn(screen), QStringLiteral("Group name updated"));
  EXPECT_EQ(screen->header()->title(), QStringLiteral("Trek & Co ✓"));
  EXPECT_EQ(group(groupId)->name, QStringLiteral("Trek & Co ✓"));
  // Waits for the event and holds the count at one when it is met. The event carries the trimmed
  // name, as the header and the service do.
  ASSERT_TRUE(waitUntil([this] { return events->count() == 1; }));
  EXPECT_EQ(eventAt(0), (ChatMetadataEvent{groupId, QStringLiteral("Trek & Co ✓"), ChatEvent::updated}));
  // The copied details carry the new name.
  tap(screen->copyButton());
  EXPECT_EQ(fakes.clipboard->text(), QStringLiteral("Group Name: Trek & Co ✓\nGroup ID: ") + groupId);
}

TEST_F(ChangesTest, ARefusedOrFailedRenameOrDeletionIsNeverShownAsDoneNorTold) {
  GroupinfoScreen* screen = openInfo(groupId);
  // Each row serves a rename and then a deletion. The notice is the service's own message or first
  // error where it gives one, and the general text where it gives none or one of 300,000
  // characters. A 200 without a success field counts as refused: success has to be stated.
  const struct {
    const char* name;
    Fault fault;
    const char* notice;
  } cases[] = {
      {"success false", Fault::answer(200, R"({"success":false,"message":"Name taken"})"), "Name taken"},
      {"no success at all", Fault::answer(200, R"({"message":"Queued"})"), "Queued"},
      {"success false without a message", Fault::answer(200, R"({"success":false})"), "Failed to update group name"},
      {"an error status", Fault::answer(500, R"({"success":false,"errors":["Database is down"]})"), "Database is down"},
      {"not an object", Fault::answer(200, R"(["ok"])"), "type error: the answer is not a JSON object"},
      {"a huge answer",
       Fault::answer(200, QByteArray(R"({"success":false,"message":")") + QByteArray(300000, 'x') + "\"}"),
       "Failed to update group name"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    // Injected anew in each round, just before the step that is to meet it.
    backend().injectFault(QStringLiteral("/api/group/ModifyGroupName"), row.fault);
    rename(screen, QStringLiteral("Renamed"));
    EXPECT_EQ(noticeOn(screen), QString::fromUtf8(row.notice));
    EXPECT_EQ(noticeColourOn(screen), noticeColour(NoticeKind::Failure));
    clearNotices(screen);
    // The title drawn in the header and the one the page holds are checked apart, since either
    // could take the new name too early.
    EXPECT_EQ(screen->header()->title(), QStringLiteral("Trek"));
    EXPECT_EQ(screen->currentGroupTitle(), QStringLiteral("Trek"));
  }
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    backend().injectFault(QStringLiteral("/api/group/DeleteChatGroup"), row.fault);
    tap(screen->deleteButton());
    auto* dialog = awaitDialog<CustomActionDialog>();
    ASSERT_NE(dialog, nullptr);
    tap(dialog->confirmButton());
    ASSERT_TRUE(waitUntil([&] { return !navigator->isDialogOnTop() && !noticeOn(screen).isEmpty(); }));
    // The table holds the rename's general text, which is swapped for the deletion's here.
    // Messages that come from the service are expected unchanged.
    const QString expected = QString::fromUtf8(row.notice) == QLatin1String("Failed to update group name")
                                 ? QStringLiteral("Failed to delete group")
                                 : QString::fromUtf8(row.notice);
    EXPECT_EQ(noticeOn(screen), expected);
    clearNotices(screen);
    // After a refusal the page stays open; leaving it would look like a finished deletion.
    EXPECT_EQ(navigator->topPage(), screen);
  }
  // Gives a late event the chance to arrive before the count is read, as there is nothing to wait
  // for when none is expected.
  QCoreApplication::processEvents();
  EXPECT_EQ(events->count(), 0);
  EXPECT_NE(group(groupId), nullptr);
  EXPECT_EQ(group(groupId)->name, QStringLiteral("Trek"));
}

TEST_F(ChangesTest, ADeletionAsksFirstTellsTheChatListAndReturnsToTheFirstPage) {
  // An extra page below the info page. With it, a depth of one after the deletion shows a return
  // to the first page and not just one step back.
  auto* conversation = new QLabel(QStringLiteral("conversation"));
  navigator->push(conversation);
  GroupinfoScreen* screen = openInfo(groupId);
  tap(screen->deleteButton());
  auto* dialog = awaitDialog<CustomActionDialog>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->messageLabel()->text(),
            QStringLiteral("Are you sure you want to delete the group \"Trek\"? This action cannot be undone."));
  // The title reads as a warning: a red delete-forever icon before "Delete Group" in bold red.
  const QColor red = QColor::fromRgba(0xFFE16B6B);
  EXPECT_TRUE(dialog->titleIcon()->isVisible());
  EXPECT_EQ(dialog->titleIcon()->symbol(), QStringLiteral("delete_forever"));
  EXPECT_EQ(dialog->titleIcon()->color(), red);
  EXPECT_EQ(dialog->titleLabel()->palette().color(QPalette::WindowText), red);
  EXPECT_EQ(dialog->titleLabel()->font().weight(), QFont::Bold);
  // Cancelling first shows that opening the question sends nothing.
  tap(dialog->cancelButton());
  ASSERT_TRUE(waitUntil([this] { return !navigator->isDialogOnTop(); }));
  EXPECT_TRUE(sentTo(QStringLiteral("/api/group/DeleteChatGroup")).empty());

  tap(screen->deleteButton());
  dialog = awaitDialog<CustomActionDialog>();
  tap(dialog->confirmButton());
  ASSERT_TRUE(waitUntil([this] { return navigator->depth() == 1; }));
  EXPECT_EQ(navigator->routeNames(), QStringList{QStringLiteral("/home")});
  // Read from the page now on top, because the info page that asked for the deletion has left the
  // stack.
  EXPECT_EQ(noticeOn(navigator->topPage()), QStringLiteral("Group deleted successfully"));
  ASSERT_TRUE(waitUntil([this] { return events->count() == 1; }));
  // A deletion is told without a name, whereas a rename carries the new one.
  EXPECT_EQ(eventAt(0), (ChatMetadataEvent{groupId, std::nullopt, ChatEvent::deleted}));
  EXPECT_EQ(group(groupId), nullptr);
}

TEST_F(ChangesTest, ANewPictureIsUploadedShownAsGivenAndTheMembersReloaded) {
  GroupinfoScreen* screen = openInfo(groupId, QStringLiteral("Trek"), QStringLiteral("null"));
  fakes.filePicker->image = picture(QStringLiteral("trek.png"), "PNG");
  // Opening the page may have loaded the members already, so the requests are counted beforehand
  // and exactly one more is expected after the upload.
  const int loads = int(sentTo(QStringLiteral("/api/group/members/") + groupId).size());
  chooseGallery(screen);
  ASSERT_TRUE(waitUntil([&] { return noticeOn(screen) == QStringLiteral("Group image updated"); }));
  const auto sent = sentTo(QStringLiteral("/api/group/upload-group-image"));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].query, QStringLiteral("groupid=") + groupId);
  EXPECT_FALSE(group(groupId)->image.isEmpty());
  EXPECT_EQ(int(sentTo(QStringLiteral("/api/group/members/") + groupId).size()), loads + 1);
  // The header shows the address exactly as the service gave it.
  EXPECT_EQ(screen->header()->picture()->pictureUrl(), screen->uploadedImageUrl().value_or(QString()));
  // A missing address becomes an empty string in the comparison above and would equal an empty
  // picture address. This line rules that out.
  EXPECT_TRUE(screen->header()->picture()->pictureUrl().startsWith(QStringLiteral("http")));
  // With the old notice gone, an empty notice below means that nothing new was said.
  clearNotices(screen);

  // The camera is not offered by this computer's picker: nothing happens.
  awaitTask(screen->pickImage(PictureSource::Camera));
  EXPECT_EQ(sentTo(QStringLiteral("/api/group/upload-group-image")).size(), 1u);
  EXPECT_EQ(noticeOn(screen), QString());
  // A cancelled picker does nothing either.
  fakes.filePicker->image.reset();
  // awaitTask() runs the choice to its end, so an upload would have been counted by the next line.
  awaitTask(screen->pickImage(PictureSource::Gallery));
  EXPECT_EQ(sentTo(QStringLiteral("/api/group/upload-group-image")).size(), 1u);
  EXPECT_EQ(noticeOn(screen), QString());
}

TEST_F(ChangesTest, ANewPictureAtTheSameAddressReplacesTheOldOneInTheHeader) {
  // Makes the service give the second upload the address of the first. A picture remembered by its
  // address alone would then go on showing the old colour.
  state().keepPictureAddresses = true;
  GroupinfoScreen* screen = openInfo(groupId, QStringLiteral("Trek"), QStringLiteral("null"));
  ProfilePictureCircle* circle = screen->header()->picture();
  // Samples the middle, which lies inside the circle, from a fresh grab at each call.
  const auto centreColour = [&] {
    return circle->grab().toImage().pixelColor(circle->width() / 2, circle->height() / 2);
  };
  fakes.filePicker->image = picture(QStringLiteral("red.png"), "PNG", Qt::red);
  chooseGallery(screen);
  ASSERT_TRUE(waitUntil([&] { return noticeOn(screen) == QStringLiteral("Group image updated"); }));
  const QString first = screen->uploadedImageUrl().value_or(QString());
  // Polled apart from the notice, since the header may draw the picture later than the page
  // reports success.
  ASSERT_TRUE(waitUntil([&] { return centreColour() == QColor(Qt::red); }));
  // Without this the wait after the second upload would be met by the notice of the first.
  clearNotices(screen);

  fakes.filePicker->image = picture(QStringLiteral("blue.png"), "PNG", Qt::blue);
  chooseGallery(screen);
  ASSERT_TRUE(waitUntil([&] { return noticeOn(screen) == QStringLiteral("Group image updated"); }));
  // Makes the last check count: had the address changed, that alone would have brought the new
  // picture.
  EXPECT_EQ(screen->uploadedImageUrl().value_or(QString()), first);
  EXPECT_TRUE(waitUntil([&] { return centreColour() == QColor(Qt::blue); }));
}

// Up to the largest font scale the entries' letters fit the heights the
// window's size gives them, so the panel holds both whole at a phone's size
// and a desktop's; at font scale 1.0 the heights are exactly the window's.
TEST_F(ChangesTest, ThePictureSheetHoldsItsEntriesWholeAtTheFontScale) {
  for (const QSize window : {QSize(375, 812), QSize(1280, 900)}) {
    for (const double fontScale : {1.0, 1.5, 1.8}) {
      SCOPED_TRACE(QStringLiteral("%1 x%2").arg(window.width()).arg(fontScale).toStdString());
      RootAppearance::instance().apply(false, fontScale);
      navigator->resize(window);
      // Opens a new page for each combination, after scale and size are set, so page and sheet are
      // built under both.
      PictureSourceSheet* sheet = openPictureSheet(openInfo(groupId));
      ASSERT_NE(sheet, nullptr);
      QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
      QCoreApplication::processEvents();
      EXPECT_TRUE(
          holdsItsRowsWhole(sheet, {sheet->option(PictureSource::Gallery), sheet->option(PictureSource::Camera)}));
      // The measures belong to a window 812 high and grow with its height: the factor is 1 at 812
      // and about 1.108 at 900.
      const double down = window.height() / 812.0;
      if (fontScale == 1.0) {
        EXPECT_EQ(sheet->option(PictureSource::Gallery)->height(), qRound(56 * down));
        // Each part is rounded before adding. A window 812 high gives 28 + 2 * 56 + 12 = 152, and
        // one 900 high gives 31 + 2 * 62 + 13 = 168.
        EXPECT_EQ(sheet->panelRect().height(), qRound(28 * down) + 2 * qRound(56 * down) + qRound(12 * down));
      }
      // Takes the sheet away and then the page beneath it, so the next round starts from the same
      // stack.
      navigator->remove(sheet);
      navigator->pop();
      QCoreApplication::processEvents();
    }
  }
  RootAppearance::instance().apply(false, 1.0);
}

TEST_F(ChangesTest, ThePictureSheetLiesOnWhiteWithBlueIconsAndFollowsTheWindow) {
  // In the dark theme a white panel cannot be the theme's own background showing through.
  useTheme(true);
  navigator->resize(600, 900);
  PictureSourceSheet* sheet = openPictureSheet(openInfo(groupId));
  ASSERT_NE(sheet, nullptr);
  QPushButton* gallery = sheet->option(PictureSource::Gallery);
  EXPECT_EQ(gallery->height(), qRound(56 * 900 / 812.0));
  // 24 * 900 / 812 is 26.6, so the icon is expected at 27 by 27.
  EXPECT_EQ(gallery->iconSize(), QSize(qRound(24 * 900 / 812.0), qRound(24 * 900 / 812.0)));
  EXPECT_EQ(sheet->panelRect().height(),
            qRound(28 * 900 / 812.0) + 2 * qRound(56 * 900 / 812.0) + qRound(12 * 900 / 812.0));
  const QImage drawn = sheet->grab().toImage();
  // White in the dark theme too, beside the options.
  EXPECT_EQ(drawn.pixelColor(sheet->panelRect().right() - 4, sheet->panelRect().bottom() - 4), QColor(Qt::white));
  // Renders the icon at the size it is shown and counts pixels of exactly the theme's blue. Pixels
  // with an alpha of 200 or less are left out, because the blended edge may be off in colour. More
  // than ten prove a blue symbol without fixing its shape.
  const QImage icon = gallery->icon().pixmap(gallery->iconSize()).toImage();
  int blue = 0;
  for (int y = 0; y < icon.height(); ++y)
    for (int x = 0; x < icon.width(); ++x)
      if (icon.pixelColor(x, y).alpha() > 200 && icon.pixelColor(x, y).rgb() == AppTheme::blue().rgb()) ++blue;
  EXPECT_GT(blue, 10);
  tap(sheet->option(PictureSource::Camera));
  useTheme(false);
}

TEST_F(ChangesTest, FilesThatAreNoPicturesAndRefusedUploadsChangeNothing) {
  GroupinfoScreen* screen = openInfo(groupId);
  // A row without a fault is a file turned down before any upload, and sent says whether a request
  // is expected. A null notice leaves the wording open and asks for the "Error: " beginning alone.
  const struct {
    const char* name;
    QString path;
    std::optional<Fault> fault;
    const char* notice;
    bool sent;
  } cases[] = {
      {"an empty file", fileOf(QStringLiteral("empty.png"), {}), std::nullopt, "Error: The picture file is empty",
       false},
      {"a text named like a picture", fileOf(QStringLiteral("notes.png"), "just some words"), std::nullopt,
       "Error: The file is not a picture", false},
      {"refused without a message", picture(QStringLiteral("a.png"), "PNG"), Fault::answer(200, R"({"success":false})"),
       "Upload failed", true},
      {"too large", picture(QStringLiteral("b.jpg"), "JPG"),
       Fault::answer(413, R"({"success":false,"message":"The file is too large"})"), "The file is too large", true},
      {"not JSON", picture(QStringLiteral("c.png"), "PNG"), Fault::answer(500, "<html>oops</html>"), nullptr, true},
  };
  // A running total, because sentTo() still holds the requests of earlier rows: over the five rows
  // it goes 0, 0, 1, 2, 3.
  int uploads = 0;
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    if (row.fault) backend().injectFault(QStringLiteral("/api/group/upload-group-image"), *row.fault);
    fakes.filePicker->image = row.path;
    // Calls the page directly without the sheet and awaits the end, so notice and request count
    // are final when they are read.
    awaitTask(screen->pickImage(PictureSource::Gallery));
    if (row.sent) ++uploads;
    EXPECT_EQ(int(sentTo(QStringLiteral("/api/group/upload-group-image")).size()), uploads);
    if (row.notice)
      EXPECT_EQ(noticeOn(screen), QString::fromUtf8(row.notice));
    else
      EXPECT_TRUE(noticeOn(screen).startsWith(QStringLiteral("Error: "))) << noticeOn(screen).toStdString();
    clearNotices(screen);
    // Checked after each row, on the page and in the service's record, so that a picture taken
    // over wrongly is pinned to the row that caused it.
    EXPECT_FALSE(screen->uploadedImageUrl());
    EXPECT_TRUE(group(groupId)->image.isEmpty());
  }
}
