// Pictures of the profile pages at the widths they change at, light and dark,
// for a person to look at. A picture generator (scripts/screenshots.sh), not
// part of the suite.
#include <QBuffer>
#include <QImage>
#include <QNetworkReply>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>

#include "config/app_config.h"
#include "demo_files.h"
#include "navigation/hero_flight.h"
#include "profile/other_userdetail_screen.h"
#include "profile/picture_source_sheet.h"
#include "profile/profile_screen.h"
#include "profile/update_profile.h"
#include "profile_fixture.h"
#include "support/http.h"
#include "support/screenshot.h"
#include "widgets/common_profile_sliver_app_bar.h"
#include "widgets/profile_picture_circle.h"
#include "widgets/profile_sliver_scroll_view.h"
#include "widgets/profile_viewer.h"

using namespace std::chrono_literals;

namespace {

// Opens profile pages in a navigator set to one theme and width per run, brings them into a state
// worth seeing, and saves a picture of it. SetUp fills the fake backend before a test opens a
// page, since the pages load from there. A test then waits for the state it wants and calls shoot,
// which checks that a picture came out and leaves its looks to the person viewing it. Long delays
// hold a page in its loading state; such a page is closed with back first and its requests given
// up after, before the next page opens.
class ProfileGallery : public ProfileTest, public ::testing::WithParamInterface<std::tuple<bool, int>> {
 protected:
  void SetUp() override {
    ProfileTest::SetUp();
    dark = std::get<0>(GetParam());
    width = std::get<1>(GetParam());
    useTheme(dark);
    // From 1024 wide the window is 900 high, so 375 and 600 get 800, and 1024 and 1600 get 900.
    navigator->resize(width, width >= 1024 ? 900 : 800);
    otherId = addUser(QStringLiteral("Priya"), QStringLiteral("Nair"), QStringLiteral("9800000002"));
    // The reference changes the fake backend's own record, so the picture is in place before a
    // page asks for this user.
    fake::User& other = *state().users.find(otherId);
    other.profileImage = state().files.add(QStringLiteral("profile"), QStringLiteral("p.png"),
                                           QStringLiteral("image/png"), fake::solidPng(240, 240, QColor(0x8e24aa)));
    for (const char* name : {"Weekend Trek", "Book Club", "Design Reviews", "Family"})
      addGroup(QString::fromUtf8(name), {otherId});
  }
  QString name(const QString& what) const {
    // At 375 wide in dark, "other_expanded" becomes profile_other_expanded_375_dark. Width and
    // theme in the name keep the runs from overwriting each other's pictures.
    return QStringLiteral("profile_%1_%2_%3").arg(what).arg(width).arg(dark ? "dark" : "light");
  }
  void shoot(const QString& what) {
    // Queued layout work runs first, and the short wait lets what it sets off settle before the
    // picture is taken.
    QCoreApplication::processEvents();
    QTest::qWait(30);
    EXPECT_TRUE(isAPicture(saveScreenshot(navigator, name(what))));
  }
  // The page that waited for these answers is closed: its requests end here
  // instead of waiting for the backend's delay. On a busy machine the request
  // may not have reached the backend yet, so the delay it was meant for is
  // dropped too rather than left for the next page's request.
  void giveUpRequestsTo(const QString& pathStart) {
    for (QNetworkReply* reply : httpClient().findChildren<QNetworkReply*>())
      if (reply->url().path().startsWith(pathStart)) reply->abort();
    backend().clearFaults();
  }
  void back() {
    // The old page is kept for comparison and never dereferenced after the pop, which may delete
    // it.
    QWidget* top = navigator->topPage();
    navigator->pop();
    EXPECT_TRUE(waitUntil([&] { return navigator->topPage() != top; }));
  }

  bool dark = false;
  int width = 375;
  QString otherId;
};

}  // namespace

TEST_P(ProfileGallery, AnotherUsersProfile) {
  auto* screen = open(new OtherUserdetailScreen(otherId));
  ASSERT_TRUE(waitUntil([&] { return !screen->isProfileLoading() && !screen->isGroupsLoading(); }));
  // The profile being loaded does not mean its picture has arrived, so that is awaited separately.
  ASSERT_TRUE(waitUntil([&] { return screen->view()->header()->picture()->hasPicture(); }));
  shoot(QStringLiteral("other_expanded"));
  // A distance far beyond the content, standing for the very end.
  screen->view()->scrollTo(10000);
  shoot(QStringLiteral("other_collapsed"));
  back();

  // With the profile held back and the groups answered, the groups are the one thing to wait for;
  // the profile is still loading when the picture is taken.
  backend().injectFault(QStringLiteral("/api/user/info/*"), fake::Fault::delayed(10min));
  auto* loading = open(new OtherUserdetailScreen(otherId));
  ASSERT_TRUE(waitUntil([&] { return !loading->isGroupsLoading(); }));
  shoot(QStringLiteral("other_loading"));
  back();
  giveUpRequestsTo(QStringLiteral("/api/user/info/"));

  // A failed answer ends loading too, so the wait below works for errors as it does for data.
  backend().injectFault(QStringLiteral("/api/user/info/*"), fake::Fault::answer(500, "down"));
  backend().injectFault(QStringLiteral("/api/group/my-groups"), fake::Fault::answer(500, "down"));
  auto* failed = open(new OtherUserdetailScreen(otherId));
  ASSERT_TRUE(waitUntil([&] { return !failed->isProfileLoading() && !failed->isGroupsLoading(); }));
  shoot(QStringLiteral("other_error"));
}

TEST_P(ProfileGallery, TheOwnProfileAndItsEditor) {
  store->setBool(QStringLiteral("isPhoneVerified.") + userId, true);
  // The answer is held back, so the page can be pictured right after it opens, with nothing to
  // wait for.
  backend().injectFault(QStringLiteral("/api/user/getprofile"), fake::Fault::delayed(10min));
  open(new ProfileScreen);
  shoot(QStringLiteral("own_loading"));
  back();
  giveUpRequestsTo(QStringLiteral("/api/user/getprofile"));

  auto* screen = open(new ProfileScreen);
  ASSERT_TRUE(waitUntil([&] { return !screen->isLoading(); }));
  shoot(QStringLiteral("own"));

  // Run detached, so the test can go on and look for the sheet while the call is still open.
  startDetached(screen->showImagePickerOptions(), QStringLiteral("picture options"));
  PictureSourceSheet* sheet = nullptr;
  ASSERT_TRUE(waitUntil([&] { return (sheet = navigator->findChild<PictureSourceSheet*>()) != nullptr; }));
  QCoreApplication::processEvents();
  shoot(QStringLiteral("own_picture_sheet"));
  navigator->remove(sheet);

  // The editor gets the loaded profile, so the wait for loading above has to come first.
  open(new UpdateProfile(*screen->profile()));
  shoot(QStringLiteral("editor"));
  back();
}

TEST_P(ProfileGallery, ThePictureFlyingIntoTheViewer) {
  auto* screen = open(new OtherUserdetailScreen(otherId));
  ASSERT_TRUE(waitUntil([&] { return !screen->isProfileLoading() && !screen->isGroupsLoading(); }));
  ProfilePictureCircle* circle = screen->view()->header()->picture();
  ASSERT_TRUE(waitUntil([&] { return circle->hasPicture(); }));
  // Set after the profile page has opened, so it is the viewer's entry that takes 300 ms and can
  // be stopped midway.
  navigator->setTransitionDuration(300ms);
  QTest::mouseClick(circle, Qt::LeftButton);
  auto* viewer = qobject_cast<ProfileViewer*>(navigator->topPage());
  ASSERT_NE(viewer, nullptr);
  ASSERT_NE(viewer->flight(), nullptr);
  // Held a third of the way in, page and picture alike.
  for (QAbstractAnimation* moving : {static_cast<QAbstractAnimation*>(navigator->transition()->animation()),
                                     static_cast<QAbstractAnimation*>(viewer->flight()->animation())}) {
    // Paused before the time is set, so the event processing in shoot cannot move it on: 100 of
    // 300 ms is one third.
    moving->pause();
    moving->setCurrentTime(100);
  }
  shoot(QStringLiteral("flight"));
  // The paused transition would not end by itself, so it is brought to its end here.
  navigator->transition()->finish();
  navigator->setTransitionDuration(0ms);
}

TEST_P(ProfileGallery, ThePictureViewer) {
  // The record holds a path, which becomes a full address with the backend's base in front.
  const QString address = config::backendBaseUrl() + state().users.find(otherId)->profileImage;
  auto* viewer = open(new ProfileViewer(address, QStringLiteral("Priya Nair")));
  ASSERT_TRUE(waitUntil([&] { return viewer->shown() == ProfileViewer::Shown::Picture; }));
  shoot(QStringLiteral("viewer"));
  back();
  auto* broken =
      open(new ProfileViewer(config::backendBaseUrl() + QStringLiteral("/files/none.png"), QStringLiteral("Nobody")));
  ASSERT_TRUE(waitUntil([&] { return broken->shown() == ProfileViewer::Shown::Placeholder; }));
  shoot(QStringLiteral("viewer_placeholder"));
}

// Two themes by four widths give eight runs of each test.
INSTANTIATE_TEST_SUITE_P(ThemesAndWidths, ProfileGallery,
                         ::testing::Combine(::testing::Bool(), ::testing::Values(375, 600, 1024, 1600)),
                         [](const ::testing::TestParamInfo<std::tuple<bool, int>>& info) {
                           // Test names may hold letters and digits but no spaces or punctuation,
                           // so dark at 375 becomes Dark375.
                           return std::string(std::get<0>(info.param) ? "Dark" : "Light") +
                                  std::to_string(std::get<1>(info.param));
                         });
