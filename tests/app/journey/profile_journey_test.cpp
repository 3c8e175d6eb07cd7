// Through the real start-up: another user's profile from a one-to-one chat
// and a shared group's conversation from it, the own profile with a new
// picture and every field edited, and a picture zoomed and saved twice.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QCalendarWidget>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>

#include "chat/chat_app_bar_widget.h"
#include "chat/chat_detail_screen.h"
#include "chat/chat_detail_view.h"
#include "config/app_config.h"
#include "demo_files.h"
#include "home/chat_list_app_bar.h"
#include "home/chat_list_menu.h"
#include "home/chat_list_screen.h"
#include "home/responsive_chat_layout.h"
#include "journey_fixture.h"
#include "lists/chat_list_model.h"
#include "lists/chat_list_view.h"
#include "lists/common_group_list_view.h"
#include "lists/common_groups_list_model.h"
#include "profile/other_userdetail_screen.h"
#include "profile/profile_edit_field.h"
#include "profile/profile_field_row.h"
#include "profile/profile_screen.h"
#include "profile/update_profile.h"
#include "support/async.h"
#include "widgets/common_profile_sliver_app_bar.h"
#include "widgets/date_picker.h"
#include "widgets/picture_zoom_area.h"
#include "widgets/profile_picture_circle.h"
#include "widgets/profile_sliver_scroll_view.h"
#include "widgets/profile_viewer.h"

using namespace std::chrono_literals;

namespace {

// Drives one long visit: from a chat row to the other user's profile, a shared group and his
// picture, then to the own profile, its upload and its editor. What is picked or typed on the
// screens is compared with the records the fake backend holds afterwards. Loads of the chat list
// and of the group conversation are waited for by moving the manual clock, while the other steps
// wait on real events alone. Profile pages stay on the stack under newer ones, so the pointers to
// them are used again after a return.
class ProfileJourneyTest : public SignInJourney {
 protected:
  ResponsiveChatLayout* home() const { return shown<ResponsiveChatLayout>(); }
  bool listLoaded() {
    // Gives a load up to 20 seconds of application time in steps of 500 ms, and ends at the first
    // step that finds the home page on top with its list idle.
    for (int round = 0; round < 40; ++round) {
      clock.advance(500ms);
      if (waitUntil([this] { return home() && !home()->chatList()->isLoading(); }, 100ms)) return true;
    }
    return false;
  }
  template <typename Page>
  Page* awaitTop() {
    Page* page = nullptr;
    // The assignment inside the condition keeps the page that ended the wait. A timeout records a
    // failure without leaving the function, which must return a value; callers then get null and
    // assert on it.
    EXPECT_TRUE(waitUntil([&] { return (page = shown<Page>()) != nullptr; }));
    return page;
  }
  void back() {
    QWidget* top = appNavigator()->topPage();
    appNavigator()->pop();
    // The old page is only compared by address and not used again, so this holds even when the pop
    // has destroyed it.
    ASSERT_TRUE(waitUntil([&] { return appNavigator()->topPage() != top; }));
  }
};

}  // namespace

TEST_F(ProfileJourneyTest, FromAChatToTheProfilesAndBack) {
  const QString userId = registerUser(kNumber);
  fake::User ravi;
  ravi.firstName = QStringLiteral("Ravi");
  ravi.lastName = QStringLiteral("Kumar");
  ravi.mobileNo = QStringLiteral("9800000001");
  ravi.countryCode = QStringLiteral("+91");
  // The picture is stored first because the user record holds what the file store returns; the
  // thumbnail below names the same file.
  ravi.profileImage = state().files.add(QStringLiteral("profile"), QStringLiteral("ravi.png"),
                                        QStringLiteral("image/png"), fake::solidPng(200, 160, Qt::darkCyan));
  ravi.profileThumbnail = ravi.profileImage;
  const QString raviId = state().users.add(ravi).id;
  fake::Message hello;
  hello.senderId = raviId;
  hello.receiverId = userId;
  hello.text = QStringLiteral("Hi Asha");
  hello.sentMs = clock.now().toMSecsSinceEpoch() - 60000;
  state().messages.direct(userId, raviId);
  state().messages.append(hello);
  const QString groupId =
      state().groups.create(QStringLiteral("Weekend Trek"), userId, {raviId}, clock.now().toMSecsSinceEpoch()).id;
  ASSERT_TRUE(startOn(QStringLiteral("/login")));
  askForACode(kNumber, QStringLiteral("🇮🇳 India"));
  ASSERT_TRUE(waitUntil([this] { return appRoutes() == QStringList{QStringLiteral("/otp")}; }));
  enterTheSentCode(userId);
  ASSERT_TRUE(listLoaded());

  // The one-to-one chat, then its "Tap for info".
  ChatListView* view = home()->chatList()->listView();
  const ChatListModel* rows = home()->chatList()->chatListModel();
  int raviRow = -1;
  // The group may have a row too, so Ravi's is found by its title and not by position. The loop
  // below asks before it moves the clock, so a row already there costs no time, and it asks again
  // after each wait.
  const auto findRavi = [&] {
    for (int row = 0; row < rows->rowCount(); ++row)
      if (rows->index(row).data(ChatListModel::TitleRole).toString() == QStringLiteral("Ravi Kumar")) raviRow = row;
    return raviRow >= 0;
  };
  for (int round = 0; round < 40 && !findRavi(); ++round) {
    clock.advance(500ms);
    waitUntil(findRavi, 100ms);
  }
  ASSERT_GE(raviRow, 0) << rows->rowCount();
  const QRect rect = view->visualRect(rows->index(raviRow));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(rect.right() - 40, rect.center().y()));
  auto* conversation = qobject_cast<ChatDetailScreen*>(home()->conversation());
  ASSERT_NE(conversation, nullptr);
  // The block is reached through the subtitle inside it, and a click without a position lands on
  // its centre.
  QWidget* titleBlock = conversation->view()->appBar()->subtitle()->parentWidget();
  QTest::mouseClick(titleBlock, Qt::LeftButton);
  auto* profile = awaitTop<OtherUserdetailScreen>();
  ASSERT_NE(profile, nullptr);
  EXPECT_EQ(profile->userId(), raviId);
  ASSERT_TRUE(waitUntil([&] { return !profile->isProfileLoading() && !profile->isGroupsLoading(); }));
  EXPECT_EQ(profile->view()->header()->title(), "Ravi Kumar");
  ASSERT_EQ(profile->commonGroups().size(), 1);

  // The shared group's conversation, and back.
  CommonGroupListView* groups = profile->groupList();
  const QRect groupRow = groups->visualRect(groups->groupsModel()->index(0));
  QTest::mouseClick(groups->viewport(), Qt::LeftButton, {}, QPoint(groupRow.right() - 60, groupRow.center().y()));
  auto* groupChat = awaitTop<ChatDetailScreen>();
  ASSERT_NE(groupChat, nullptr);
  EXPECT_EQ(groupChat->chat().chatId, groupId);
  EXPECT_EQ(groupChat->chatType(), ChatType::GROUP);
  // At most 20 steps of 500 ms, or 10 seconds of application time; the check after the loop tells
  // a finished load from spent rounds.
  for (int round = 0; round < 20 && groupChat->isLoading(); ++round) {
    clock.advance(500ms);
    waitUntil([&] { return !groupChat->isLoading(); }, 100ms);
  }
  EXPECT_FALSE(groupChat->isLoading());
  back();
  // The same object must come back, not a new profile page.
  EXPECT_EQ(shown<OtherUserdetailScreen>(), profile);

  // His picture in the viewer: zoomed, then saved twice.
  QTest::mouseClick(profile->view()->header()->picture(), Qt::LeftButton);
  auto* viewer = awaitTop<ProfileViewer>();
  ASSERT_NE(viewer, nullptr);
  ASSERT_TRUE(waitUntil([&] { return viewer->shown() == ProfileViewer::Shown::Picture; }));
  QTest::keyClick(viewer->zoomArea(), Qt::Key_Plus);
  EXPECT_GT(viewer->zoomArea()->zoom(), 1.0);
  const QDir downloads(*fakes.standardFolders->downloadsFolder());
  for (int save = 1; save <= 2; ++save) {
    // A new spy in each round starts at zero. The second save begins only after the first has
    // ended, so it meets a name already taken and must get the "(1)".
    QSignalSpy ended(viewer, &ProfileViewer::saveFinished);
    QTest::mouseClick(viewer->downloadButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return ended.count() == 1; }));
  }
  // Sorted by name, the numbered copy comes first: the two differ right after "Ravi Kumar", where
  // a space sorts before a dot.
  EXPECT_EQ(downloads.entryList(QDir::Files, QDir::Name), QStringList({"Ravi Kumar (1).jpg", "Ravi Kumar.jpg"}));
  back();
  back();
  EXPECT_NE(home(), nullptr);

  // The own profile from the chat list's menu.
  QTest::mouseClick(home()->chatList()->appBar()->menuButton(), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return home()->chatList()->menu() != nullptr; }));
  home()->chatList()->menu()->entry(QStringLiteral("Profile"))->trigger();
  auto* own = awaitTop<ProfileScreen>();
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(appNavigator()->currentRouteName(), "/profile");
  ASSERT_TRUE(waitUntil([&] { return !own->isLoading(); }));

  // A new picture, uploaded at once.
  QTemporaryDir files;
  const QString picked = files.filePath(QStringLiteral("me.png"));
  QFile file(picked);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(fake::solidPng(200, 160, Qt::magenta));
  // Closing writes out the buffered bytes, so the whole picture is on disk before the picker hands
  // over its path.
  file.close();
  fakes.filePicker->image = picked;
  QSignalSpy uploaded(own, &ProfileScreen::uploadFinished);
  startDetached(own->pickImage(PictureSource::Gallery), QStringLiteral("pick"));
  ASSERT_TRUE(waitUntil([&] { return uploaded.count() == 1; }));
  const QString stored = state().users.find(userId)->profileThumbnail;
  EXPECT_FALSE(stored.isEmpty());
  // The backend keeps the picture's path without the host, so the address shown is the base URL
  // followed by that path.
  EXPECT_EQ(own->picture()->pictureUrl(), config::backendBaseUrl() + stored);

  // Every field edited, the birth date from the calendar, and saved.
  QTest::mouseClick(own->editButton(), Qt::LeftButton);
  auto* editor = awaitTop<UpdateProfile>();
  ASSERT_NE(editor, nullptr);
  editor->field(QStringLiteral("First Name"))->setText(QStringLiteral("Asha"));
  editor->field(QStringLiteral("Last Name"))->setText(QStringLiteral("Menon"));
  editor->field(QStringLiteral("About"))->setText(QStringLiteral("Out hiking"));
  editor->field(QStringLiteral("Company Name"))->setText(QStringLiteral("Brevantis"));
  editor->field(QStringLiteral("Designation"))->setText(QStringLiteral("Lead"));
  QTest::mouseClick(editor->birthDateField()->edit(), Qt::LeftButton);
  DatePicker* picker = nullptr;
  // The calendar is looked for among the navigator's descendants, not as its top page, and the
  // wait covers the time until it appears.
  ASSERT_TRUE(waitUntil([&] { return (picker = appNavigator()->findChild<DatePicker*>()) != nullptr; }));
  picker->calendar()->setSelectedDate(QDate(1991, 3, 9));
  QTest::mouseClick(picker->okButton(), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return editor->birthDateField()->text() == QStringLiteral("09-Mar-1991"); }));
  // Counting starts after the page's first load has ended, so a fetch counted here ended after the
  // editing. Being back on the page would not alone show that its values are fresh.
  QSignalSpy reloaded(own, &ProfileScreen::fetchFinished);
  QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return shown<ProfileScreen>() == own && reloaded.count() >= 1 && !own->isLoading(); }));
  const fake::User& me = *state().users.find(userId);
  EXPECT_EQ(me.lastName, "Menon");
  // The field shows 09-Mar-1991, while the backend must receive the same day as year, month and
  // day.
  EXPECT_EQ(me.birthDate, "1991-03-09");
  EXPECT_EQ(me.about, "Out hiking");
  EXPECT_EQ(me.companyName, "Brevantis");
  EXPECT_EQ(me.designation, "Lead");
  EXPECT_EQ(own->row(QStringLiteral("Name"))->value(), "Asha Menon");
  back();
  EXPECT_NE(home(), nullptr);
}
