// Pictures of the group screens at the widths they lay out for, light and
// dark, for a person to look at (build/.../screenshots/group_*.png). A
// picture generator (scripts/screenshots.sh), not part of the suite.
#include <utility>

#include <QContextMenuEvent>
#include <QScrollArea>
#include <QScrollBar>

#include "group/add_member_dialog.h"
#include "group/group_creation_screen.h"
#include "group/group_name_dialog.h"
#include "groupinfo_fixture.h"
#include "lists/contact_list_model.h"
#include "lists/contact_list_view.h"
#include "profile/picture_source_sheet.h"
#include "support/screenshot.h"
#include "support/tab_focus.h"
#include "widgets/profile_sliver_scroll_view.h"

namespace {

// Opens the group pages and dialogs over the fake backend, brings them into a state worth looking
// at and saves a picture of it. A round sets the theme and the size first, opens a page, waits for
// its data, takes the picture and then takes the page off the navigator, so that the next round
// starts from the same place. The look, and where it varies the width, is part of the picture's
// name, which keeps rounds from overwriting each other. The checks only ask whether a picture came
// out; judging it is left to a person.
class GroupGallery : public GroupInfoTest {
 protected:
  void SetUp() override {
    GroupInfoTest::SetUp();
    const QString priya = addUser(QStringLiteral("Priya"), QStringLiteral("9876543211"), true);
    const QString omar = addUser(QStringLiteral("Omar Siddiqui with a long name"), QStringLiteral("9123456789"), true);
    const QString tara = addUser(QStringLiteral("Tara"), QStringLiteral("9000000003"), true);
    members = {priya, omar, tara};
    groupId = addGroup(QStringLiteral("Weekend Trek"), members);
    // Set straight in the fake backend's record, so that a member other than the signed-in user
    // shows as an administrator.
    group(groupId)->member(priya)->admin = true;
  }
  // The creation page with its users loaded, one of them chosen and a name typed.
  void showCreationWithAChoice() {
    auto* creation = new GroupCreationScreen;
    // The spy must exist before the page is pushed, or a load that ends early would go unseen and
    // the wait would time out.
    QSignalSpy loaded(creation, &GroupCreationScreen::loadFinished);
    navigator->push(creation);
    // ASSERT_TRUE leaves the function it stands in by a plain return, so this helper has to return
    // void.
    ASSERT_TRUE(waitUntil([&] { return loaded.count() > 0; }));
    ContactListView* view = creation->contactList();
    // Row rectangles are in viewport coordinates, so the click goes to the viewport and not to the
    // view. Index 1 is the second row.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(1, 0)).center());
    QTest::keyClicks(creation->groupNameField(), QStringLiteral("Trek crew"));
    QCoreApplication::processEvents();
  }

  QStringList members;
  QString groupId;
};

}  // namespace

TEST_F(GroupGallery, TheCreationAndInformationPagesAtEveryWidthLightAndDark) {
  const int widths[] = {375, 600, 1024, 1600};
  for (const bool dark : {false, true}) {
    useTheme(dark);
    for (const int width : widths) {
      SCOPED_TRACE(width);
      // Only the 375 width gets the height of 812; 600 is not below 600 and gets 900 like the
      // wider ones.
      navigator->resize(width, width < 600 ? 812 : 900);
      showCreationWithAChoice();
      const QString look = dark ? QStringLiteral("dark") : QStringLiteral("light");
      EXPECT_TRUE(isAPicture(saveScreenshot(navigator, QStringLiteral("group_creation_%1_%2").arg(width).arg(look))));
      // The creation page has to go before the information page opens, so that neither page lies
      // under the other.
      navigator->pop();

      GroupinfoScreen* info = openInfo(groupId, QStringLiteral("Weekend Trek"));
      QCoreApplication::processEvents();
      EXPECT_TRUE(isAPicture(saveScreenshot(navigator, QStringLiteral("group_info_%1_%2").arg(width).arg(look))));
      // The scrolled header is pictured at the narrowest width only.
      if (width == 375) {
        // Scrolled, the header shrinks to its bar.
        info->scrollView()->scrollTo(400);
        QCoreApplication::processEvents();
        EXPECT_TRUE(
            isAPicture(saveScreenshot(navigator, QStringLiteral("group_info_%1_%2_scrolled").arg(width).arg(look))));
      }
      navigator->pop();
    }
  }
}

// The keyboard's current member at the end of a long group and back at its
// start, in sight below the header's bar with its focus mark.
TEST_F(GroupGallery, TheKeyboardsCurrentMemberAtTheEndAndStartOfALongGroup) {
  QStringList hikers = members;
  // The numbers run from 7300000000 to 7300000029: ten digits each and no two alike.
  for (int i = 0; i < 30; ++i)
    hikers.append(addUser(QStringLiteral("Hiker%1").arg(i), QStringLiteral("7%1").arg(300000000 + i)));
  const QString longGroup = addGroup(QStringLiteral("Long Trek"), hikers);
  navigator->resize(375, 812);
  for (const bool dark : {false, true}) {
    useTheme(dark);
    const QString look = dark ? QStringLiteral("dark") : QStringLiteral("light");
    GroupinfoScreen* info = openInfo(longGroup, QStringLiteral("Long Trek"));
    GroupMemberListView* view = info->memberView();
    // Until the list has been laid out at its full height the page has no scroll range, and End
    // would have nothing to scroll.
    ASSERT_TRUE(waitUntil([&] { return info->scrollView()->scrollArea()->verticalScrollBar()->maximum() > 0; }));
    ASSERT_TRUE(tabTo(info, view));
    // End comes first, so that Home has a scrolled page to bring back.
    for (const auto& [key, name] : {std::pair{Qt::Key_End, "end"}, std::pair{Qt::Key_Home, "home"}}) {
      QTest::keyClick(view, key);
      QCoreApplication::processEvents();
      EXPECT_TRUE(isAPicture(saveScreenshot(navigator, QStringLiteral("group_info_375_%1_key_%2").arg(look, name))));
    }
    navigator->pop();
  }
}

TEST_F(GroupGallery, TheAddAndRenameDialogs) {
  // Karan belongs to no group, so his number can be found and offered for adding.
  addUser(QStringLiteral("Karan"), QStringLiteral("9812345604"));
  for (const bool dark : {false, true}) {
    useTheme(dark);
    const QString look = dark ? QStringLiteral("dark") : QStringLiteral("light");
    navigator->resize(375, 812);
    GroupinfoScreen* info = openInfo(groupId, QStringLiteral("Weekend Trek"));
    tap(info->addButton());
    auto* adding = awaitDialog<AddMemberDialog>();
    ASSERT_NE(adding, nullptr);
    QTest::keyClicks(adding->numberField(), QStringLiteral("9812345604"));
    // The button becomes enabled once the lookup has found a user, which makes it the sign that
    // the found box is there.
    ASSERT_TRUE(waitUntil([&] { return adding->addButton()->isEnabled(); }));
    EXPECT_TRUE(isAPicture(saveScreenshot(navigator, QStringLiteral("group_add_member_found_%1").arg(look))));
    // No user has this number, so the lookup ends in the error box.
    adding->numberField()->setText(QStringLiteral("9000099999"));
    // Both conditions are needed: the error text must be there and no lookup may still be running
    // when the picture is taken.
    ASSERT_TRUE(waitUntil([&] { return !adding->isSearching() && !adding->errorText().isEmpty(); }));
    EXPECT_TRUE(isAPicture(saveScreenshot(navigator, QStringLiteral("group_add_member_unknown_%1").arg(look))));
    tap(adding->cancelButton());
    // The edit button lies on the page below, so the dialog must be gone before it is tapped.
    ASSERT_TRUE(waitUntil([this] { return !navigator->isDialogOnTop(); }));

    tap(info->editButton());
    auto* naming = awaitDialog<GroupNameDialog>();
    ASSERT_NE(naming, nullptr);
    // Saving a name made of two spaces brings up the dialog's answer to a blank name; the dialog
    // is then left with Cancel.
    naming->nameField()->setText(QStringLiteral("  "));
    tap(naming->saveButton());
    EXPECT_TRUE(isAPicture(saveScreenshot(navigator, QStringLiteral("group_rename_%1").arg(look))));
    tap(naming->cancelButton());
    ASSERT_TRUE(waitUntil([this] { return !navigator->isDialogOnTop(); }));
    navigator->pop();
  }
}

TEST_F(GroupGallery, TheDeleteDialogAndTheCreationPageAtALargeFontScale) {
  for (const bool dark : {false, true}) {
    useTheme(dark);
    const QString look = dark ? QStringLiteral("dark") : QStringLiteral("light");
    for (const int width : {375, 1024}) {
      SCOPED_TRACE(width);
      navigator->resize(width, width < 600 ? 812 : 900);
      GroupinfoScreen* info = openInfo(groupId, QStringLiteral("Weekend Trek"));
      tap(info->deleteButton());
      ASSERT_NE(awaitDialog<CustomActionDialog>(), nullptr);
      QCoreApplication::processEvents();
      EXPECT_TRUE(isAPicture(saveScreenshot(navigator, QStringLiteral("group_delete_%1_%2").arg(width).arg(look))));
      // The first pop closes the dialog without confirming, so the group is still there for the
      // next round; the second one takes off the information page.
      navigator->pop();
      navigator->pop();

      // The theme is applied again after the scale has changed, and the page is built after both.
      awaitTask(ThemeManager::instance().setFontScale(1.5));
      useTheme(dark);
      showCreationWithAChoice();
      EXPECT_TRUE(
          isAPicture(saveScreenshot(navigator, QStringLiteral("group_creation_large_%1_%2").arg(width).arg(look))));
      navigator->pop();
      // The scale belongs to the shared theme manager. Left at 1.5, it would enlarge the next
      // round's delete dialog as well.
      awaitTask(ThemeManager::instance().setFontScale(1.0));
      useTheme(dark);
    }
  }
}

TEST_F(GroupGallery, ThePictureSourceSheet) {
  for (const bool dark : {false, true}) {
    useTheme(dark);
    for (const QSize size : {QSize(375, 812), QSize(1024, 900)}) {
      navigator->resize(size);
      GroupinfoScreen* info = openInfo(groupId, QStringLiteral("Weekend Trek"));
      // A context menu request made by hand, with the same point given in the picture's own and in
      // screen coordinates. sendEvent delivers it at once, so the event may live on the stack.
      QContextMenuEvent press(QContextMenuEvent::Mouse, QPoint(5, 5),
                              info->header()->picture()->mapToGlobal(QPoint(5, 5)));
      QCoreApplication::sendEvent(info->header()->picture(), &press);
      auto* sheet = awaitDialog<PictureSourceSheet>();
      ASSERT_NE(sheet, nullptr);
      EXPECT_TRUE(isAPicture(saveScreenshot(
          navigator, QStringLiteral("group_picture_sheet_%1_%2").arg(size.width()).arg(dark ? "dark" : "light"))));
      // The sheet is removed by its pointer, the page below it with pop.
      navigator->remove(sheet);
      navigator->pop();
    }
  }
}
