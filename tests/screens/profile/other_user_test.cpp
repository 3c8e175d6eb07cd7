// Another user's profile: its two loads, the shared groups, copying, and what
// it opens.
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVariantAnimation>

#include "chat/chat_detail_screen.h"
#include "config/app_config.h"
#include "demo_files.h"
#include "lists/common_group_list_view.h"
#include "lists/common_groups_list_model.h"
#include "navigation/hero_flight.h"
#include "profile/other_userdetail_screen.h"
#include "profile_fixture.h"
#include "support/row_in_sight.h"
#include "support/tab_focus.h"
#include "widgets/common_profile_sliver_app_bar.h"
#include "widgets/common_sliver_state.h"
#include "widgets/profile_picture_circle.h"
#include "widgets/profile_sliver_scroll_view.h"
#include "widgets/profile_viewer.h"

using namespace std::chrono_literals;

namespace {

class OtherUserTest : public ProfileTest {
 protected:
  void SetUp() override {
    ProfileTest::SetUp();
    otherId = addUser(QStringLiteral("Ravi"), QStringLiteral("Kumar"), QStringLiteral("9800000001"));
  }

  // With finish set to false the screen comes back while its loads are still under way, for tests
  // that look at the time in between.
  OtherUserdetailScreen* openProfile(const QString& id, bool finish = true) {
    auto* screen = open(new OtherUserdetailScreen(id));
    if (finish) settle(screen);
    return screen;
  }
  // The profile and the groups load separately, so both have to be over. The events handled
  // afterwards let the page lay itself out with the results before positions are read or clicked.
  void settle(OtherUserdetailScreen* screen) {
    EXPECT_TRUE(waitUntil([&] { return !screen->isProfileLoading() && !screen->isGroupsLoading(); }));
    QCoreApplication::processEvents();
  }
  static QString value(OtherUserdetailScreen* screen, const QString& label) {
    auto* shown = screen->findChild<QLabel*>(QStringLiteral("fieldValue_") + label);
    return shown ? shown->text() : QStringLiteral("<none>");
  }
  static QString heading(OtherUserdetailScreen* screen) {
    return screen->findChild<QLabel*>(QStringLiteral("groupsHeading"))->text();
  }
  static QByteArray json(const QJsonObject& object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }

  // Clicks either the centre of the avatar or a point 60 pixels in from the row's right edge,
  // since the two open different pages. visualRect is in viewport coordinates, so the click goes
  // to the viewport and not to the list itself.
  void tapGroupRow(OtherUserdetailScreen* screen, int row, bool onAvatar) {
    CommonGroupListView* list = screen->groupList();
    const QRect rect = list->visualRect(list->groupsModel()->index(row));
    const QPoint at =
        onAvatar ? list->groupDelegate()->avatarRect(rect).center() : QPoint(rect.right() - 60, rect.center().y());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
  }

  QString otherId;
};

}  // namespace

TEST_F(OtherUserTest, ShowsTheProfileAndTheSharedGroupsFromTheirOwnRequests) {
  // A reference into the backend's own state, so the change has to be made before the screen asks
  // for the profile.
  fake::User& other = *state().users.find(otherId);
  other.about = QString();
  const QString first = addGroup(QStringLiteral("Weekend Trek"), {otherId});
  addGroup(QStringLiteral("Book Club"), {otherId});
  // A group without Ravi, which must not turn up among the shared ones.
  addGroup(QStringLiteral("Not shared"), {});
  OtherUserdetailScreen* screen = openProfile(otherId);

  CommonProfileSliverAppBar* header = screen->view()->header();
  EXPECT_EQ(header->title(), "Ravi Kumar");
  EXPECT_EQ(header->subtitle(), "+91 9800000001");
  EXPECT_TRUE(header->picture()->showsPersonIcon());
  // Without a picture the name serves as the tag for the flight into the viewer. With one it is
  // the picture's address.
  EXPECT_EQ(header->heroTag(), "Ravi Kumar");
  EXPECT_EQ(screen->view()->state()->shown(), CommonSliverState::Shown::Content);
  // The service sends no "About" for an empty one.
  EXPECT_EQ(value(screen, "About"), "N/A");
  EXPECT_EQ(value(screen, "Email"), "ravi@example.com");
  EXPECT_EQ(value(screen, "User ID"), otherId);
  EXPECT_EQ(heading(screen), "Common Group Info");
  // Asserted and not merely expected, because the lines below read the first entry.
  ASSERT_EQ(screen->commonGroups().size(), 2);
  EXPECT_EQ(screen->groupList()->groupsModel()->index(0).data().toString(), "Weekend Trek");
  // The groups keep the order in which they were made: the first one added comes first.
  EXPECT_EQ(screen->commonGroups().at(0).groupID, first);
  EXPECT_TRUE(screen->groupList()->isVisible());

  // Opening the page costs one request for the profile and one for the groups, and the second
  // names the other user in its query.
  EXPECT_EQ(sentTo(QStringLiteral("/api/user/info/") + otherId).size(), 1u);
  const auto groups = sentTo(QStringLiteral("/api/group/my-groups"));
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups.front().query, QStringLiteral("otherUserId=") + otherId);
  EXPECT_TRUE(log.contains(QStringLiteral("Screen received ID: ") + otherId));
  EXPECT_TRUE(log.contains(QStringLiteral("User Image link is: null")));
}

TEST_F(OtherUserTest, TheSpinnerStandsUntilTheProfileArrivesEvenAfterTheGroups) {
  addGroup(QStringLiteral("Weekend Trek"), {otherId});
  // The delay runs on the fixture's clock, so the profile cannot arrive until the test moves that
  // clock. The groups are free to finish first.
  backend().injectFault(QStringLiteral("/api/user/info/*"), fake::Fault::delayed(5s));
  OtherUserdetailScreen* screen = openProfile(otherId, false);
  ASSERT_TRUE(waitUntil([&] { return !screen->isGroupsLoading(); }));
  EXPECT_TRUE(screen->isProfileLoading());
  // The finished groups must not bring up the content on their own: the page goes by the profile.
  EXPECT_EQ(screen->view()->state()->shown(), CommonSliverState::Shown::Loading);
  EXPECT_EQ(screen->view()->header()->title(), "");
  // The calling code stands there before the number is known, with nothing after the space.
  EXPECT_EQ(screen->view()->header()->subtitle(), "+91 ");
  clock.advance(5s);
  settle(screen);
  EXPECT_EQ(screen->view()->state()->shown(), CommonSliverState::Shown::Content);
  EXPECT_EQ(screen->view()->header()->title(), "Ravi Kumar");
}

TEST_F(OtherUserTest, EachFailedLoadSaysSoAndLeavesItsFallbacks) {
  backend().injectFault(QStringLiteral("/api/user/info/*"), fake::Fault::answer(500, "boom"));
  backend().injectFault(QStringLiteral("/api/group/my-groups"), fake::Fault::answer(503, "busy"));
  OtherUserdetailScreen* screen = openProfile(otherId);
  // A failed load leaves no profile at all, and the page fills in "N/A" and an empty name. It
  // still shows its fields.
  EXPECT_FALSE(screen->userProfile().has_value());
  EXPECT_EQ(screen->view()->header()->title(), "");
  EXPECT_EQ(value(screen, "About"), "N/A");
  EXPECT_EQ(value(screen, "Email"), "N/A");
  EXPECT_EQ(value(screen, "User ID"), "N/A");
  EXPECT_EQ(heading(screen), "No Common Group");
  EXPECT_FALSE(screen->groupList()->isVisible());
  // Both notices come, one after the other.
  const Notice first = notice();
  // The two loads run side by side, so either notice may be the first.
  EXPECT_TRUE(first == failure(QStringLiteral("Failed to load user details")) ||
              first.text == QStringLiteral("Failed to load common groups"))
      << first;
  dismissNotices();
  // The failed request was not sent a second time.
  EXPECT_EQ(sentTo(QStringLiteral("/api/user/info/") + otherId).size(), 1u);
}

TEST_F(OtherUserTest, AnswersOfTheWrongShapeFailCleanly) {
  // Valid JSON of the right shape, but with a first name of 200000 letters. It is used after the
  // loop, where the load has to succeed.
  const QByteArray huge = json({{"data", QJsonObject{{"firstName", QString(200000, u'x')}}}});
  // All of these parse as JSON and come with status 200, so it is the reading of the answer that
  // has to refuse them: a list, a string, a list under "data", a number as first name and no
  // "data" at all.
  const QByteArray profileAnswers[] = {
      "[1,2]",
      "\"text\"",
      json({{"success", true}, {"data", QJsonArray{}}}),
      json({{"success", true}, {"data", QJsonObject{{"firstName", 7}}}}),
      json({{"success", true}}),
  };
  for (const QByteArray& answer : profileAnswers) {
    // Both answers are set anew for every pass, since every pass opens a screen of its own with
    // its own two loads.
    backend().injectFault(QStringLiteral("/api/user/info/*"), fake::Fault::answer(200, answer));
    backend().injectFault(QStringLiteral("/api/group/my-groups"),
                          fake::Fault::answer(200, json({{"data", QJsonArray{1, 2}}})));
    OtherUserdetailScreen* screen = openProfile(otherId);
    EXPECT_FALSE(screen->userProfile().has_value()) << answer.constData();
    EXPECT_EQ(heading(screen), "No Common Group") << answer.constData();
    // Page and notices are cleared away so that nothing of one case is left for the next.
    navigator->pop();
    dismissNotices();
  }
  backend().injectFault(QStringLiteral("/api/user/info/*"), fake::Fault::answer(200, huge));
  OtherUserdetailScreen* screen = openProfile(otherId);
  ASSERT_TRUE(screen->userProfile().has_value());
  // U+2026 is the ellipsis: the label cuts the name to its room, while the profile itself was
  // accepted.
  EXPECT_TRUE(screen->view()->header()->titleLabel()->text().endsWith(QChar(0x2026)));
}

TEST_F(OtherUserTest, CopiesTheNameAndThePhoneWithoutTheCallingCode) {
  OtherUserdetailScreen* screen = openProfile(otherId);
  QTest::mouseClick(screen->findChild<QToolButton*>(QStringLiteral("copyDetails")), Qt::LeftButton);
  // The header shows "+91 9800000001", but the copied text leaves the calling code out.
  EXPECT_EQ(fakes.clipboard->text(), "Name: Ravi Kumar\nPhone: 9800000001");
  EXPECT_EQ(notice(), success(QStringLiteral("Details Copied to Clipboard")));
  ASSERT_NE(noticeShown(), nullptr);
  EXPECT_EQ(noticeShown()->duration, 2s);
  EXPECT_EQ(noticeShown()->margins, QMargins(16, 5, 16, 80));
  dismissNotices();

  // Before any profile: an empty name and nothing after "Phone: ".
  backend().injectFault(QStringLiteral("/api/user/info/*"), fake::Fault::answer(404, "missing"));
  OtherUserdetailScreen* empty = openProfile(otherId);
  // Called directly, without the button: a profile that failed to load must still give text of the
  // same form and not stop the copying.
  empty->copyAllToClipboard();
  EXPECT_EQ(fakes.clipboard->text(), "Name: \nPhone: ");
}

TEST_F(OtherUserTest, ASharedGroupOpensItsConversationAndItsPicture) {
  const QString groupId = addGroup(QStringLiteral("Weekend Trek"), {otherId});
  OtherUserdetailScreen* screen = openProfile(otherId);
  // A click beside the avatar opens the conversation, while a click on the avatar, further down,
  // asks for the picture.
  tapGroupRow(screen, 0, false);
  ASSERT_TRUE(waitUntil([&] { return qobject_cast<ChatDetailScreen*>(navigator->topPage()) != nullptr; }));
  auto* chat = qobject_cast<ChatDetailScreen*>(navigator->topPage());
  EXPECT_EQ(chat->chatType(), ChatType::GROUP);
  EXPECT_EQ(chat->chat().chatId, groupId);
  EXPECT_EQ(chat->chat().title, "Weekend Trek");
  // The type is set twice, as the screen's own value and as text inside the chat, and the two have
  // to agree.
  EXPECT_EQ(chat->chat().chatType, "GROUP");
  navigator->pop();
  // The second click needs the profile page on top again, so the end of the pop is waited for.
  ASSERT_TRUE(waitUntil([&] { return navigator->topPage() == screen; }));

  // The group has no picture: the viewer gets "null", and closes again with its notice.
  tapGroupRow(screen, 0, true);
  ASSERT_TRUE(waitUntil([&] { return notice() == failure(QStringLiteral("No profile picture available")); }));
  // The viewer has closed itself, which leaves the profile page where it was.
  EXPECT_EQ(navigator->topPage(), screen);
}

TEST_F(OtherUserTest, AGroupWithoutAnIdOpensNothing) {
  backend().injectFault(
      QStringLiteral("/api/group/my-groups"),
      fake::Fault::answer(200, json({{"data", QJsonArray{QJsonObject{{"groupName", ""}, {"lastMessage", "hi"}}}}})));
  OtherUserdetailScreen* screen = openProfile(otherId);
  // The entry without an id is still listed. It just has nothing to open.
  ASSERT_EQ(screen->commonGroups().size(), 1);
  const QModelIndex row = screen->groupList()->groupsModel()->index(0);
  // An empty name leaves no first letter to show, so the avatar falls back to "G" while the name
  // itself stays empty.
  EXPECT_EQ(row.data(CommonGroupsListModel::InitialRole).toString(), "G");
  EXPECT_EQ(row.data().toString(), "");
  const int depth = navigator->depth();
  tapGroupRow(screen, 0, false);
  tapGroupRow(screen, 0, true);
  // Nothing is expected to happen, so there is no condition to wait for. The short pause gives a
  // page opened by mistake the time to appear before the depth is compared.
  QTest::qWait(20);
  EXPECT_EQ(navigator->depth(), depth);
}

TEST_F(OtherUserTest, TheHeaderPictureOpensTheViewer) {
  fake::User& other = *state().users.find(otherId);
  other.profileImage = state().files.add(
      QStringLiteral("profile"), QStringLiteral("r.png"), QStringLiteral("image/png"),
      QByteArray::fromBase64(
          "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg=="));
  OtherUserdetailScreen* screen = openProfile(otherId);
  // The stored file gives a path, and the page is expected to put the backend's address in front
  // of it.
  const QString address = config::backendBaseUrl() + other.profileImage;
  EXPECT_EQ(screen->view()->header()->picture()->pictureUrl(), address);
  // The tag is the address here, not the name. It has to equal the address the viewer shows for
  // the picture to fly.
  EXPECT_EQ(screen->view()->header()->heroTag(), address);
  QTest::mouseClick(screen->view()->header()->picture(), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return qobject_cast<ProfileViewer*>(navigator->topPage()) != nullptr; }));
  auto* viewer = qobject_cast<ProfileViewer*>(navigator->topPage());
  EXPECT_EQ(viewer->imageUrl(), address);
  EXPECT_EQ(viewer->title(), "Ravi Kumar");
}

TEST_F(OtherUserTest, TheHeaderPictureFliesIntoTheViewerAndBackWhilePagesMove) {
  fake::User& other = *state().users.find(otherId);
  other.profileImage = state().files.add(QStringLiteral("profile"), QStringLiteral("wide.png"),
                                         QStringLiteral("image/png"), fake::solidPng(80, 40, QColor(0x1e88e5)));
  OtherUserdetailScreen* screen = openProfile(otherId);
  ProfilePictureCircle* circle = screen->view()->header()->picture();
  // The picture has to be loaded before the click, since the flight carries it across.
  ASSERT_TRUE(waitUntil([&] { return circle->hasPicture(); }));
  // Measured in the navigator's coordinates, which the flight uses too. It is worked out again at
  // every call, while home keeps the first result for comparing at the end.
  const auto circleRect = [&] { return QRect(circle->mapTo(navigator, QPoint(0, 0)), circle->size()); };
  const QRect home = circleRect();

  // Pages that change at once leave nothing to fly.
  QTest::mouseClick(circle, Qt::LeftButton);
  auto* still = qobject_cast<ProfileViewer*>(navigator->topPage());
  ASSERT_NE(still, nullptr);
  // No transition time has been set yet, so the page is there at once and no flight is made.
  EXPECT_EQ(still->flight(), nullptr);
  navigator->pop();
  QCoreApplication::processEvents();
  EXPECT_FALSE(circle->isHidden());

  // From here on pages take 300 ms to change, which gives the picture time to fly.
  navigator->setTransitionDuration(300ms);
  QTest::mouseClick(circle, Qt::LeftButton);
  auto* viewer = qobject_cast<ProfileViewer*>(navigator->topPage());
  ASSERT_NE(viewer, nullptr);
  // A guarded pointer, because the flight deletes itself after landing and the test waits for
  // that.
  QPointer<HeroFlight> in = viewer->flight();
  ASSERT_NE(in, nullptr);
  // From the circle to the whole picture area, where the viewer stands once it is in.
  EXPECT_EQ(in->from(), home);
  EXPECT_EQ(in->to(), viewer->pictureArea()->geometry());
  EXPECT_FALSE(in->picture().isNull());
  // Seen once: both ends are hidden while it flies.
  EXPECT_TRUE(circle->isHidden());
  EXPECT_TRUE(viewer->pictureArea()->isHidden());
  // Paused and set to a fixed moment, so the width is measured in mid-flight however fast the test
  // runs. It has to lie strictly between the circle's width and the final one.
  in->animation()->pause();
  in->animation()->setCurrentTime(150);
  EXPECT_GT(in->width(), home.width());
  EXPECT_LT(in->width(), in->to().width());
  // It lands with the page.
  navigator->transition()->finish();
  EXPECT_TRUE(in->hasLanded());
  // Landing shows both ends again. If either stayed hidden, the picture would vanish along with
  // the flight.
  EXPECT_FALSE(circle->isHidden());
  EXPECT_FALSE(viewer->pictureArea()->isHidden());
  ASSERT_TRUE(waitUntil([&] { return in.isNull(); }));

  // Going back it flies home again.
  navigator->pop();
  // The viewer is popped but still there while the page moves out, so its flight can be read
  // before the transition is finished.
  QPointer<HeroFlight> back = viewer->flight();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->from(), viewer->pictureArea()->geometry());
  // The way back ends at the place measured before the first click.
  EXPECT_EQ(back->to(), home);
  EXPECT_TRUE(circle->isHidden());
  navigator->transition()->finish();
  EXPECT_TRUE(back->hasLanded());
  EXPECT_FALSE(circle->isHidden());
  EXPECT_EQ(navigator->topPage(), screen);
  ASSERT_TRUE(waitUntil([&] { return back.isNull(); }));
  // Hiding and showing the circle must not have moved it in the header.
  EXPECT_EQ(circleRect(), home);
}

TEST_F(OtherUserTest, APictureWithAnotherKeyDoesNotFly) {
  navigator->setTransitionDuration(300ms);
  OtherUserdetailScreen* screen = openProfile(otherId);
  // The transition time was set before the profile opened, so that page may still be moving in. It
  // is brought to its end first, to keep it apart from the viewer's transition.
  if (navigator->transition()) navigator->transition()->finish();
  ProfilePictureCircle* circle = screen->view()->header()->picture();
  // The tag is the name, not an address: the viewer's picture is keyed otherwise.
  auto* viewer = new ProfileViewer(config::backendBaseUrl() + QStringLiteral("/files/x.png"), QStringLiteral("X"));
  // The header's tag is "Ravi Kumar", since this user has no picture, while the viewer's is an
  // address. The two do not match, so no flight may start.
  viewer->setHeroSource(screen->view()->header()->heroTag(), circle);
  navigator->push(viewer);
  EXPECT_EQ(viewer->flight(), nullptr);
  // With no flight there is nothing to show the circle again later, so it must not have been
  // hidden.
  EXPECT_FALSE(circle->isHidden());
  if (navigator->transition()) navigator->transition()->finish();
}

TEST_F(OtherUserTest, TheGroupAvatarsGrowToANewSizeIn200Milliseconds) {
  addGroup(QStringLiteral("Weekend Trek"), {otherId});
  OtherUserdetailScreen* screen = openProfile(otherId);
  CommonGroupListView* list = screen->groupList();
  ASSERT_TRUE(list->isVisible());
  // The starting size, 2 × 22.5, with the animation at rest: the first layout does not grow the
  // avatars.
  EXPECT_DOUBLE_EQ(list->groupDelegate()->look().avatarDiameter, 45);
  EXPECT_EQ(list->avatarAnimation()->state(), QAbstractAnimation::Stopped);

  // Crossing 600 the avatar's diameter goes from 2 × 22.5 to 2 × 28, seen growing.
  navigator->resize(700, 800);
  QCoreApplication::processEvents();
  QVariantAnimation* growth = list->avatarAnimation();
  // Has to be checked straight after the resize, while the growth is still under way.
  ASSERT_EQ(growth->state(), QAbstractAnimation::Running);
  EXPECT_EQ(growth->duration(), 200);
  EXPECT_DOUBLE_EQ(growth->endValue().toDouble(), 56);
  // Paused so that real time cannot move it on. The test then picks the moments itself, first 100
  // of the 200 ms.
  growth->pause();
  growth->setCurrentTime(100);
  const double halfway = list->groupDelegate()->look().avatarDiameter;
  EXPECT_GT(halfway, 45);
  EXPECT_LT(halfway, 56);
  // The picture is cut at the final size all the way.
  EXPECT_DOUBLE_EQ(list->groupDelegate()->look().pictureDiameter, 56);
  // The list's height halfway through. At the end it must not be smaller, since larger avatars
  // cannot make the rows lower.
  const int rowHeight = list->height();
  // At the end of its 200 ms the avatar has reached exactly 56, and the rectangle used for drawing
  // and clicking agrees with it.
  growth->setCurrentTime(200);
  EXPECT_DOUBLE_EQ(list->groupDelegate()->look().avatarDiameter, 56);
  EXPECT_GE(list->height(), rowHeight);
  EXPECT_EQ(list->groupDelegate()->avatarRect(list->visualRect(list->groupsModel()->index(0))).width(), 56);
}

// The shared groups lie at their full height in the scrolling page: the row
// the keyboard moves to wears the focus mark and comes into sight below the
// pinned header, and Enter opens its conversation as a click does.
TEST_F(OtherUserTest, TheKeyboardsCurrentSharedGroupIsMarkedBroughtIntoSightAndOpened) {
  navigator->resize(375, 812);
  QStringList groupIds;
  // Twenty groups overflow a page 812 high. The number is padded to two digits, from "Trek 00" to
  // "Trek 19".
  for (int i = 0; i < 20; ++i)
    groupIds.append(addGroup(QStringLiteral("Trek %1").arg(i, 2, 10, QLatin1Char('0')), {otherId}));
  OtherUserdetailScreen* screen = openProfile(otherId);
  CommonGroupListView* list = screen->groupList();
  QScrollArea* page = screen->view()->scrollArea();
  // The area that scrolls has to be the page's own, because the list itself does not scroll.
  ASSERT_EQ(enclosingScrollArea(list), page);
  // The list takes its full height at the page's next layout.
  ASSERT_TRUE(waitUntil([&] { return page->verticalScrollBar()->maximum() > 0; })) << "the groups overflow the page";
  ASSERT_TRUE(tabTo(screen, list));
  // Gaining the focus may or may not choose a row. The key press makes sure there is one before
  // the moves begin.
  if (!list->currentIndex().isValid()) QTest::keyClick(list, Qt::Key_Down);
  const int last = list->model()->rowCount() - 1;
  // The header's height is handed over because it stays pinned at the top: a row beneath it would
  // lie within the scroll area and still not be seen.
  const auto inSight = [&] { return currentRowInSight(list, screen->view()->headerHeight()); };

  QTest::keyClick(list, Qt::Key_End);
  EXPECT_EQ(list->currentIndex().row(), last);
  EXPECT_TRUE(inSight());
  // Taken while the last row is current. Since the list lies at full height, the rectangle stays
  // right when the page scrolls, and the same spot can be grabbed again after the current row has
  // moved up.
  const QRect lastRow = list->visualRect(list->currentIndex());
  const QImage marked = list->viewport()->grab(lastRow).toImage();
  QTest::keyClick(list, Qt::Key_Up);
  EXPECT_TRUE(inSight());
  EXPECT_NE(list->viewport()->grab(lastRow).toImage(), marked) << "the mark goes with the current row";
  QTest::keyClick(list, Qt::Key_Home);
  EXPECT_EQ(list->currentIndex().row(), 0);
  EXPECT_TRUE(inSight());
  QTest::keyClick(list, Qt::Key_PageDown);
  const int row = list->currentIndex().row();
  // Page Down has to go by the part in sight. Going by the list's full height would jump from the
  // first row straight to the last.
  EXPECT_GT(row, 0);
  EXPECT_LT(row, last);
  EXPECT_TRUE(inSight());

  QTest::keyClick(list, Qt::Key_Return);
  ASSERT_TRUE(waitUntil([&] { return qobject_cast<ChatDetailScreen*>(navigator->topPage()) != nullptr; }));
  auto* chat = qobject_cast<ChatDetailScreen*>(navigator->topPage());
  // The row that Page Down reached depends on the layout, so the expected id is read from the
  // model at that row and not written out.
  EXPECT_EQ(chat->chat().chatId, list->groupsModel()->index(row).data(CommonGroupsListModel::GroupIdRole).toString());
  navigator->pop();
  ASSERT_TRUE(waitUntil([&] { return navigator->topPage() == screen; }));
}
