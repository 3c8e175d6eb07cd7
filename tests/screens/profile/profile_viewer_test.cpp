// The picture viewer: showing, zooming and saving a picture.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QToolButton>
#include <QWheelEvent>

#include "config/app_config.h"
#include "demo_files.h"
#include "profile_fixture.h"
#include "widgets/page_bar.h"
#include "widgets/picture_zoom_area.h"
#include "widgets/profile_viewer.h"

using namespace std::chrono_literals;

namespace {

// Opens the viewer on a picture the fake backend serves, or on a missing, local or empty address,
// and checks what it shows, how it zooms and what a save leaves behind. SetUp keeps the served
// bytes and their address, so a saved file can be compared with its source. openViewer waits until
// loading is over, and save clicks the button and waits for the end of the save, after which the
// notice and the Downloads folder can be read.
class ViewerTest : public ProfileTest {
 protected:
  void SetUp() override {
    ProfileTest::SetUp();
    // The 300 by 200 size gives the ratio of 1.5 that the zoom test expects of the fitted picture.
    picture = fake::solidPng(300, 200, Qt::red);
    address = config::backendBaseUrl() + state().files.add(QStringLiteral("profile"), QStringLiteral("p.png"),
                                                           QStringLiteral("image/png"), picture);
  }

  ProfileViewer* openViewer(const QString& url, const QString& title) {
    auto* viewer = open(new ProfileViewer(url, title));
    // This ends on a placeholder as well as on a picture, so a test that needs one of them checks
    // which it got.
    EXPECT_TRUE(waitUntil([&] { return viewer->shown() != ProfileViewer::Shown::Loading; }));
    return viewer;
  }
  void save(ProfileViewer* viewer) {
    // The spy stands before the click, or a save that ended during the click would go unnoticed.
    QSignalSpy ended(viewer, &ProfileViewer::saveFinished);
    QTest::mouseClick(viewer->downloadButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return ended.count() == 1; }));
  }
  QDir downloads() const { return QDir(*fakes.standardFolders->downloadsFolder()); }
  QStringList saved() const { return downloads().entryList(QDir::Files, QDir::Name); }
  static void wheel(QWidget* target, int notches) {
    const QPointF at = QRectF(target->rect()).center();
    // Qt counts 120 for one usual notch, so one notch towards the user is -120.
    QWheelEvent event(at, target->mapToGlobal(at), {}, QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // Sent directly rather than posted, so the zoom can be read as soon as this returns.
    QCoreApplication::sendEvent(target, &event);
  }

  QByteArray picture;
  QString address;
};

}  // namespace

TEST_F(ViewerTest, ShowsThePictureWholeAndZoomsBetweenHalfAndFourTimes) {
  ProfileViewer* viewer = openViewer(address, QStringLiteral("Ravi Kumar"));
  ASSERT_EQ(viewer->shown(), ProfileViewer::Shown::Picture);
  PictureZoomArea* area = viewer->zoomArea();
  const QRectF fitted = area->pictureRect();
  EXPECT_NEAR(fitted.width() / fitted.height(), 1.5, 0.01);
  // One pixel of slack on every side takes up rounding.
  EXPECT_TRUE(QRectF(area->rect()).adjusted(-1, -1, 1, 1).contains(fitted));
  // More notches than the range needs, so the zoom runs into its limit; the way back from 4 to 0.5
  // is longer and gets twice as many.
  for (int i = 0; i < 20; ++i) wheel(area, 1);
  EXPECT_DOUBLE_EQ(area->zoom(), 4.0);
  for (int i = 0; i < 40; ++i) wheel(area, -1);
  EXPECT_DOUBLE_EQ(area->zoom(), 0.5);
  QTest::keyClick(area, Qt::Key_0);
  EXPECT_DOUBLE_EQ(area->zoom(), 1.0);
  QTest::keyClick(area, Qt::Key_Plus);
  EXPECT_GT(area->zoom(), 1.0);

  // Zoomed in, a drag pans the picture, but never past its edges.
  area->zoomTo(4.0, QRectF(area->rect()).center());
  const QRectF before = area->pictureRect();
  // From (200, 300) to (260, 330) is a pan of 60 and 30, little enough at fourfold zoom that no
  // edge stops it.
  QTest::mousePress(area, Qt::LeftButton, {}, QPoint(200, 300));
  QTest::mouseMove(area, QPoint(260, 330));
  QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(260, 330));
  EXPECT_EQ(area->pictureRect().topLeft(), before.topLeft() + QPointF(60, 30));
  // A pan far too long has to stop where the picture's left and top edges meet the area's, or a
  // gap would open there.
  area->panBy(QPointF(100000, 100000));
  EXPECT_LE(area->pictureRect().left(), 0.0);
  EXPECT_LE(area->pictureRect().top(), 0.0);
}

TEST_F(ViewerTest, SavingTwiceKeepsBothFilesUnderTheTitle) {
  // A slash cannot stand in a file name, so the title is saved as "AC_DC fans".
  ProfileViewer* viewer = openViewer(address, QStringLiteral("AC/DC fans"));
  save(viewer);
  EXPECT_EQ(notice(), (Notice{QStringLiteral("Saved to Downloads"), QColor::fromRgba(0xFF2196F3)}));
  dismissNotices();
  save(viewer);
  // The list is sorted by name, and a space sorts before a dot, so the second file comes first.
  EXPECT_EQ(saved(), QStringList({"AC_DC fans (1).jpg", "AC_DC fans.jpg"}));
  for (const QString& name : saved()) {
    QFile file(downloads().filePath(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The bytes as served, whatever the ending says.
    EXPECT_EQ(file.readAll(), picture) << name.toStdString();
  }
  // The picture is fetched without the backend's token.
  for (const fake::RecordedRequest& request : sentTo(QUrl(address).path()))
    EXPECT_FALSE(request.hasHeader("Authorization"));
}

TEST_F(ViewerTest, FailedSavesSayWhyAndWriteNothing) {
  ProfileViewer* missing =
      openViewer(config::backendBaseUrl() + QStringLiteral("/files/profile/none.png"), QStringLiteral("Missing"));
  EXPECT_EQ(missing->shown(), ProfileViewer::Shown::Placeholder);
  // The download button works on the placeholder too, which is how the 404 gets into the notice.
  save(missing);
  EXPECT_EQ(notice().text, "Save failed: Exception: Failed to download image: 404");
  dismissNotices();

  // A picture address never opens a local file.
  ProfileViewer* local = openViewer(QStringLiteral("file:///etc/hostname"), QStringLiteral("Local"));
  save(local);
  // Just the start is compared; the reason that follows is left open.
  EXPECT_TRUE(notice().text.startsWith(QStringLiteral("Save failed: "))) << notice();
  dismissNotices();

  // The address is good this time, so the missing folder is what stops the save.
  fakes.standardFolders->hasDownloads = false;
  ProfileViewer* viewer = openViewer(address, QStringLiteral("Ravi"));
  save(viewer);
  EXPECT_EQ(notice().text, "Could not access downloads folder");
  // Switched back before saved() runs, because downloads() dereferences the folder it is given.
  fakes.standardFolders->hasDownloads = true;
  EXPECT_TRUE(saved().isEmpty());
}

TEST_F(ViewerTest, WithoutAPictureItClosesAndSaysSoOnThePageBelow) {
  // No picture comes in two forms: the text "null" and a null string.
  for (const QString& none : {QStringLiteral("null"), QString()}) {
    QWidget* below = navigator->topPage();
    auto* viewer = new ProfileViewer(none, QStringLiteral("Nobody"));
    // Pushed without openViewer because this viewer closes by itself. The placeholder is checked
    // before any waiting, while the viewer is still there.
    navigator->push(viewer);
    EXPECT_EQ(viewer->shown(), ProfileViewer::Shown::Placeholder);
    ASSERT_TRUE(waitUntil([&] { return navigator->topPage() == below; }));
    // Read after the viewer has gone, so the notice is shown to have outlived it.
    EXPECT_EQ(notice(), failure(QStringLiteral("No profile picture available")));
    dismissNotices();
  }
}

TEST_F(ViewerTest, TheBackArrowClosesTheViewer) {
  QWidget* below = navigator->topPage();
  ProfileViewer* viewer = openViewer(address, QStringLiteral("Ravi"));
  EXPECT_EQ(viewer->bar()->titleLabel()->text(), "Ravi");
  QTest::mouseClick(viewer->bar()->backButton(), Qt::LeftButton);
  EXPECT_TRUE(waitUntil([&] { return navigator->topPage() == below; }));
}
