// Group creation: the users offered, search, choosing, the name, the
// request the service gets and the way the screen ends.
#include <QImage>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include "group/chip_flow.h"
#include "group/group_created_dialog.h"
#include "group/group_creation_screen.h"
#include "group_fixture.h"
#include "lists/contact_list_model.h"
#include "lists/contact_list_view.h"
#include "support/markup_labels.h"
#include "support/row_in_sight.h"
#include "support/tab_focus.h"

namespace {

using fake::Fault;

// Drives the creation screen with clicks and key presses on the shown navigator, then checks what
// the screen, the fake backend and the log say afterwards. Tests add users first, since
// openCreation() pushes the screen and returns once its first load has ended. Rows are then chosen
// with tapRow(), which goes by the view's model, while rowTitles() reads the screen's own filtered
// list and chipTexts() the chips of the chosen. Titles carry the last name the fixture gives each
// user, so "Omar" is looked up as "Omar Test".
class GroupCreationTest : public GroupTest {
 protected:
  // The spy is set up before the push, so a load that ends during the push is counted too. A load
  // that never ends is recorded as a failure, but the screen is still returned and the test goes
  // on.
  GroupCreationScreen* openCreation() {
    auto* screen = new GroupCreationScreen;
    QSignalSpy loaded(screen, &GroupCreationScreen::loadFinished);
    navigator->push(screen, QStringLiteral("/create_group"));
    EXPECT_TRUE(waitUntil([&] { return loaded.count() > 0; }));
    return screen;
  }
  static QStringList rowTitles(GroupCreationScreen* screen) {
    QStringList titles;
    for (const Contact& contact : screen->filteredContacts()) titles.append(contact.title);
    return titles;
  }
  // Looks the row up by its exact title and clicks the centre of its rectangle in the viewport's
  // coordinates. The first match wins. A missing title fails the test without stopping it, so the
  // checks that follow still run.
  static void tapRow(GroupCreationScreen* screen, const QString& title) {
    ContactListView* view = screen->contactList();
    for (int row = 0; row < view->model()->rowCount(); ++row) {
      const QModelIndex index = view->model()->index(row, 0);
      if (index.data(ContactListModel::TitleRole).toString() != title) continue;
      QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
      return;
    }
    ADD_FAILURE() << "no row " << title.toStdString();
  }
  // The texts come in the order of the chips as children, which the tests compare with the order
  // of picking. Each chip is read by its first label.
  static QStringList chipTexts(GroupCreationScreen* screen) {
    QStringList texts;
    for (QWidget* chip : screen->chips()->findChildren<QWidget*>(QStringLiteral("selectionChip")))
      texts.append(chip->findChild<QLabel*>()->text());
    return texts;
  }
};

}  // namespace

// Follows one creation from end to end: filter, pick, name, request, dialog, home. The users are
// picked in an order unlike the one they were added in, so that the chips and the request can be
// seen to follow the picks.
TEST_F(GroupCreationTest, ThreeChosenUsersBecomeAGroupAndOkReturnsToHome) {
  const QString meera = addUser(QStringLiteral("Meera"), QStringLiteral("9000000001"), true);
  const QString omar = addUser(QStringLiteral("Omar"), QStringLiteral("9000000002"), true);
  const QString tara = addUser(QStringLiteral("Tara"), QStringLiteral("9000000003"), true);
  addUser(QStringLiteral("Stranger"), QStringLiteral("9000000004"));  // no chat: not offered
  const QString existing = addGroup(QStringLiteral("Old group"), {meera});
  GroupCreationScreen* screen = openCreation();
  ASSERT_FALSE(screen->isLoading());
  // Only the three users with a chat count: Stranger has none, and the existing group is a chat
  // but not a user.
  EXPECT_EQ(rowTitles(screen).size(), 3);
  EXPECT_FALSE(rowTitles(screen).contains(QStringLiteral("Old group")));
  EXPECT_EQ(screen->availableHeading()->text(), QStringLiteral("Select Members (3 available)"));
  EXPECT_FALSE(screen->showsGroupNameSection());
  EXPECT_TRUE(screen->createButton()->isHidden());

  // A search in capitals finds the title anywhere in it.
  QTest::keyClicks(screen->searchField(), QStringLiteral("OMA"));
  EXPECT_EQ(rowTitles(screen), QStringList{QStringLiteral("Omar Test")});
  tapRow(screen, QStringLiteral("Omar Test"));
  // The search has to go first: with "OMA" still in the field the rows for Tara and Meera are not
  // there to click.
  screen->searchField()->clear();
  tapRow(screen, QStringLiteral("Tara Test"));
  tapRow(screen, QStringLiteral("Meera Test"));
  EXPECT_EQ(chipTexts(screen), (QStringList{"Omar Test", "Tara Test", "Meera Test"}));
  EXPECT_EQ(screen->membersHeading()->text(), QStringLiteral("Members: 3"));
  EXPECT_TRUE(screen->showsGroupNameSection());
  EXPECT_FALSE(screen->createButton()->isHidden());

  QTest::keyClicks(screen->groupNameField(), QStringLiteral("  Trek crew "));  // 12 characters
  // The counter takes the text untrimmed: two spaces, nine characters of name and one space make
  // 12, and 50 - 12 = 38.
  EXPECT_EQ(screen->nameCounter()->text(), QStringLiteral("38 "));
  tap(screen->createButton());
  auto* dialog = awaitDialog<GroupCreatedDialog>();
  ASSERT_NE(dialog, nullptr);
  const auto sent = sentTo(QStringLiteral("/api/group/create"));
  ASSERT_EQ(sent.size(), 1u);
  // The body is compared byte for byte, so the order of the keys counts as well. The name goes out
  // trimmed, the ids follow the order of picking, and the signed-in user is not among them.
  EXPECT_EQ(sent[0].body,
            (QStringLiteral(R"({"groupName":"Trek crew","memberIds":[")") + omar + QStringLiteral(R"(",")") + tara +
             QStringLiteral(R"(",")") + meera + QStringLiteral(R"("]})"))
                .toUtf8());
  // Unlike the request, the dialog keeps the typed spaces: one space belongs after the colon and
  // two come from the name.
  EXPECT_TRUE(dialog->shownText().contains(QStringLiteral("Group Name:   Trek crew ")));
  EXPECT_TRUE(dialog->shownText().contains(QStringLiteral("You can now start chatting in this group.")));
  EXPECT_TRUE(dialog->shownText().contains(QStringLiteral("...")));
  // A click beside the dialog leaves it open.
  QTest::keyClick(dialog, Qt::Key_Escape);
  // Escape was sent to the dialog itself, and the same dialog must still be on top.
  EXPECT_EQ(shownDialog<GroupCreatedDialog>(), dialog);

  tap(dialog->okButton());
  // Home alone is left on the stack, so OK takes away the creation screen along with the dialog.
  ASSERT_TRUE(waitUntil([this] { return navigator->routeNames() == QStringList{QStringLiteral("/home")}; }));
  bool found = false;
  // The old group also belongs to the signed-in user and is skipped by its id. The new one has 4
  // members: the three chosen and its creator.
  for (const fake::Group* made : state().groups.groupsOf(userId))
    if (made->id != existing && made->name == QStringLiteral("Trek crew")) found = made->members.size() == 4;
  EXPECT_TRUE(found);
}

// Users' names and the new group's name are shown as typed, in the chips of
// the chosen members and in the dialog that announces the group.
TEST_F(GroupCreationTest, NamesAndTheNewGroupsNameAreShownAsTyped) {
  addUser(kBoldMarkup, QStringLiteral("9000000001"), true);
  addUser(kPictureMarkup, QStringLiteral("9000000002"), true);
  GroupCreationScreen* screen = openCreation();
  // The markup is the first name, so the title is the markup followed by the last name, character
  // for character.
  tapRow(screen, kBoldMarkup + QStringLiteral(" Test"));
  tapRow(screen, kPictureMarkup + QStringLiteral(" Test"));
  EXPECT_EQ(chipTexts(screen), (QStringList{kBoldMarkup + " Test", kPictureMarkup + " Test"}));
  QTest::keyClicks(screen->groupNameField(), QStringLiteral("<a href=x>Crew</a>"));
  // Checked before the creation, while the chips and the typed name are still on the screen; the
  // dialog gets the same check below.
  EXPECT_TRUE(labelsReadingMarkup(screen).isEmpty()) << labelsReadingMarkup(screen).join('\n').toStdString();
  tap(screen->createButton());
  auto* dialog = awaitDialog<GroupCreatedDialog>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->shownText().contains(QStringLiteral("<a href=x>Crew</a>"))) << dialog->shownText().toStdString();
  EXPECT_TRUE(labelsReadingMarkup(dialog).isEmpty()) << labelsReadingMarkup(dialog).join('\n').toStdString();
  tap(dialog->okButton());
}

// Covers the refusals made before anything is sent, the answers that count as a failed creation,
// and the name field's text and limit. One member is chosen at the start, so the blank name alone
// causes the first refusal.
TEST_F(GroupCreationTest, TheNameAndMembersAreRequiredAndAFailedCreationKeepsEverything) {
  addUser(QStringLiteral("Meera"), QStringLiteral("9000000001"), true);
  GroupCreationScreen* screen = openCreation();
  tapRow(screen, QStringLiteral("Meera Test"));
  QTest::keyClicks(screen->groupNameField(), QStringLiteral("   "));
  tap(screen->createButton());
  EXPECT_EQ(noticeOn(screen), QStringLiteral("Group name & members required"));
  EXPECT_TRUE(sentTo(QStringLiteral("/api/group/create")).empty());

  clearNotices(screen);
  screen->groupNameField()->setText(QStringLiteral("Trip"));
  // Three ways to fail: an error status, a 200 that reports no success, and a 200 that reports
  // success but carries empty data. The last shows that the success flag alone is not enough.
  const Fault faults[] = {Fault::answer(500, R"({"message":"down"})"),
                          Fault::answer(200, R"({"success":false,"message":"no"})"),
                          Fault::answer(200, R"({"success":true,"data":""})")};
  for (const Fault& fault : faults) {
    backend().injectFault(QStringLiteral("/api/group/create"), fault);
    tap(screen->createButton());
    // This wait needs isCreating() to be true by the time the tap returns; if it were set later,
    // the wait could end before the request had begun.
    ASSERT_TRUE(waitUntil([&] { return !screen->isCreating(); }));
    EXPECT_EQ(noticeOn(screen), QStringLiteral("Failed to create group"));
    EXPECT_TRUE(log.anyContains(QStringLiteral("Create group error: ")));
    // Every round expects the same notice, so the old one must go or the next round could read it
    // and pass.
    clearNotices(screen);
    EXPECT_EQ(screen->selectedContacts().size(), 1);
    EXPECT_EQ(screen->groupNameField()->text(), QStringLiteral("Trip"));
    EXPECT_FALSE(screen->createButton()->isHidden());
    EXPECT_EQ(shownDialog<GroupCreatedDialog>(), nullptr);
  }
  EXPECT_TRUE(state().groups.groupsOf(userId).empty());

  // Removing the last chosen user hides the name and the button; choosing again brings the typed name back.
  QTest::mouseClick(screen->chips()->findChild<QToolButton*>(QStringLiteral("chipClose")), Qt::LeftButton);
  EXPECT_FALSE(screen->showsGroupNameSection());
  EXPECT_TRUE(screen->createButton()->isHidden());
  tapRow(screen, QStringLiteral("Meera Test"));
  // The text outlives the hiding of its section: it was set before the member was removed and
  // nobody typed it again.
  EXPECT_EQ(screen->groupNameField()->text(), QStringLiteral("Trip"));
  // A 51st character is refused.
  screen->groupNameField()->setText(QString(50, QLatin1Char('x')));
  QTest::keyClicks(screen->groupNameField(), QStringLiteral("y"));
  // The field was filled to exactly 50, so the "y" is dropped and the counter stands at 50 - 50 =
  // 0.
  EXPECT_EQ(screen->groupNameField()->text().size(), 50);
  EXPECT_EQ(screen->nameCounter()->text(), QStringLiteral("0 "));
}

// Takes one screen through an empty load, two failed ones, a good one and a reload. The spy starts
// after the first load, so its counts 1 to 4 belong to the four taps on retry and refresh.
TEST_F(GroupCreationTest, EmptyAndFailedLoadsShowTheErrorViewAndAReloadKeepsTheSelection) {
  GroupCreationScreen* screen = openCreation();
  EXPECT_EQ(screen->errorMessage(), QStringLiteral("No users found"));
  EXPECT_TRUE(screen->retryButton()->isVisible());

  backend().injectFault(QStringLiteral("/api/home/user-chats"), Fault::answer(500, R"({"message":"busy"})"));
  QSignalSpy loads(screen, &GroupCreationScreen::loadFinished);
  tap(screen->retryButton());
  ASSERT_TRUE(waitUntil([&] { return loads.count() == 1; }));
  EXPECT_EQ(screen->errorMessage(), QStringLiteral("Error loading users"));
  // The notice adds the details after the colon, while the error view keeps to the short text.
  EXPECT_TRUE(noticeOn(screen).startsWith(QStringLiteral("Error loading users: ")));
  clearNotices(screen);
  // The error's line is followed by the trace's, which says plainly that there is none.
  const qsizetype error = log.lines().indexOf(QRegularExpression(QStringLiteral("Error loading contacts: .*busy.*")));
  ASSERT_GE(error, 0) << log.lines().join(u'\n').toStdString();
  EXPECT_EQ(log.lines().value(error + 1), QStringLiteral("Stack trace: not available"));

  // An item of the wrong kind fails the whole load, cleanly.
  const QString meera = addUser(QStringLiteral("Meera"), QStringLiteral("9000000001"), true);
  // Meera has a chat by now, so an empty list cannot be the reason for the error. The fault serves
  // one request only: the next retry succeeds with nothing reset.
  backend().injectFault(QStringLiteral("/api/home/user-chats"), Fault::wrongKinds({QStringLiteral("chatId")}));
  tap(screen->retryButton());
  ASSERT_TRUE(waitUntil([&] { return loads.count() == 2; }));
  EXPECT_EQ(screen->errorMessage(), QStringLiteral("Error loading users"));
  clearNotices(screen);

  tap(screen->retryButton());
  ASSERT_TRUE(waitUntil([&] { return loads.count() == 3; }));
  ASSERT_FALSE(screen->errorMessage());
  tapRow(screen, QStringLiteral("Meera Test"));
  // No title contains "zz", so the list is empty because of the search and not because of a failed
  // load.
  QTest::keyClicks(screen->searchField(), QStringLiteral("zz"));
  EXPECT_TRUE(screen->refreshButton()->isVisible());
  EXPECT_TRUE(screen->filteredContacts().isEmpty());
  // The reload shows every user although the search still holds text, and the chosen user stays chosen.
  tap(screen->refreshButton());
  ASSERT_TRUE(waitUntil([&] { return loads.count() == 4; }));
  EXPECT_EQ(rowTitles(screen), QStringList{QStringLiteral("Meera Test")});
  EXPECT_EQ(screen->selectedContacts().size(), 1);
  // The screen's selection and the mark on the row are checked apart, since the reload brings in
  // rows that must be marked again.
  EXPECT_TRUE(screen->contactList()->model()->index(0, 0).data(ContactListModel::SelectedRole).toBool());
  // For a one-to-one chat the contact's chatId is the other user's id.
  EXPECT_EQ(screen->selectedContacts().first().chatId, meera);
}

// Sizes are the base values times the scale, rounded to the nearest pixel: at 0.8 the button's 56
// gives 44.8, so 45, and the margin's 16 gives 12.8, so 13.
TEST_F(GroupCreationTest, SpacesIconsAndButtonsGrowWithTheFontScale) {
  addUser(QStringLiteral("Meera"), QStringLiteral("9000000001"), true);
  GroupCreationScreen* screen = openCreation();
  tapRow(screen, QStringLiteral("Meera Test"));
  // Looks the button up afresh on each call, so no pointer is kept across a change of scale.
  const auto closeIcon = [&] {
    return screen->chips()->findChild<QToolButton*>(QStringLiteral("chipClose"))->iconSize();
  };
  const auto formMargins = [&] { return screen->findChild<QScrollArea*>()->widget()->layout()->contentsMargins(); };
  const struct {
    double fontScale;
    int button, icon, margin, bottom, closeIcon;
  } cases[] = {{1.0, 56, 24, 16, 96, 16}, {1.5, 84, 36, 24, 144, 24}, {0.8, 45, 19, 13, 77, 13}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.fontScale);
    awaitTask(ThemeManager::instance().setFontScale(row.fontScale));
    useTheme(false);  // the root takes the new scale over, as the application's does
    // Lets pending layout work run before any size is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(screen->pictureButton()->size(), QSize(row.button, row.button));
    EXPECT_EQ(screen->pictureButton()->iconSize(), QSize(row.icon, row.icon));
    EXPECT_EQ(screen->createButton()->size(), QSize(row.button, row.button));
    EXPECT_EQ(formMargins(), QMargins(row.margin, row.margin, row.margin, row.bottom));
    EXPECT_EQ(closeIcon(), QSize(row.closeIcon, row.closeIcon));
    // The action button keeps its distance from the corner, grown alike.
    EXPECT_EQ(screen->width() - screen->createButton()->geometry().right() - 1, row.margin);
  }
}

// Each pick gets a chip of its own beside or below the others, at once and
// without a change of the window; the close icon of a chip lets that user go.
TEST_F(GroupCreationTest, EveryChosenUserHasAChipOfItsOwn) {
  const QStringList names{"Zoya", "Priya", "Meera", "Omar", "Tara", "Vikram"};
  // Adding 10 keeps the suffix at two digits, so the numbers run from 9000000010 to 9000000015,
  // all of one length.
  for (int i = 0; i < names.size(); ++i) addUser(names[i], QStringLiteral("90000000%1").arg(i + 10), true);
  for (const int width : {1024, 1600, 375}) {
    SCOPED_TRACE(width);
    navigator->resize(width, 812);
    GroupCreationScreen* screen = openCreation();
    QStringList picked;
    for (const QString& name : names) {
      tapRow(screen, name + QStringLiteral(" Test"));
      picked.append(name + QStringLiteral(" Test"));
      QCoreApplication::processEvents();
      // geometry() is relative to the parent, so only direct children can be compared with one
      // another and with the rect() of the chip area.
      const QList<QWidget*> chips =
          screen->chips()->findChildren<QWidget*>(QStringLiteral("selectionChip"), Qt::FindDirectChildrenOnly);
      ASSERT_EQ(chips.size(), picked.size());
      for (int a = 0; a < chips.size(); ++a) {
        EXPECT_TRUE(chips[a]->isVisible());
        EXPECT_TRUE(screen->chips()->rect().contains(chips[a]->geometry())) << a;
        // Starting at a + 1 compares each pair once, 15 pairs for six chips.
        for (int b = a + 1; b < chips.size(); ++b)
          EXPECT_FALSE(chips[a]->geometry().intersects(chips[b]->geometry())) << a << " and " << b;
      }
    }
    EXPECT_EQ(chipTexts(screen), picked);
    EXPECT_EQ(screen->membersHeading()->text(), QStringLiteral("Members: 6"));
    // The first chip's close icon, where it is drawn, lets the first pick go.
    QWidget* first = screen->chips()->findChildren<QWidget*>(QStringLiteral("selectionChip")).front();
    QToolButton* close = first->findChild<QToolButton*>(QStringLiteral("chipClose"));
    const QPoint centre = close->mapTo(screen->chips(), close->rect().center());
    // A click sent straight to the button would reach it even under another chip, so childAt()
    // first asks what lies on top at that point. It gives null where there is no child, which
    // fails the check below.
    QWidget* hit = screen->chips()->childAt(centre);
    ASSERT_TRUE(hit == close || close->isAncestorOf(hit)) << "another chip lies over the first one's close icon";
    QTest::mouseClick(close, Qt::LeftButton);
    picked.removeFirst();
    EXPECT_EQ(chipTexts(screen), picked);
    EXPECT_EQ(screen->membersHeading()->text(), QStringLiteral("Members: 5"));
    // Takes the screen off again, so each width starts from the same stack with a new screen and
    // nothing chosen.
    navigator->pop();
  }
}

TEST_F(GroupCreationTest, TheKeyboardsCurrentRowIsMarkedAndSpaceOrEnterChoosesIt) {
  addUser(QStringLiteral("Meera"), QStringLiteral("9000000001"), true);
  addUser(QStringLiteral("Omar"), QStringLiteral("9000000002"), true);
  addUser(QStringLiteral("Tara"), QStringLiteral("9000000003"), true);
  GroupCreationScreen* screen = openCreation();
  ContactListView* view = screen->contactList();
  ASSERT_TRUE(tabTo(screen, view));
  // Focus alone may already have made a row current; a further Down would then move past it.
  if (!view->currentIndex().isValid()) QTest::keyClick(view, Qt::Key_Down);
  ASSERT_TRUE(view->currentIndex().isValid());
  const QString first = view->currentIndex().data(ContactListModel::TitleRole).toString();
  const QRect firstRow = view->visualRect(view->currentIndex());
  // The mark is checked by pixels: the same rectangle is grabbed with the row current, after Down
  // and after Up, and only the middle picture may differ.
  const QImage marked = view->viewport()->grab(firstRow).toImage();
  QTest::keyClick(view, Qt::Key_Down);
  EXPECT_NE(view->viewport()->grab(firstRow).toImage(), marked) << "the mark goes with the current row";
  QTest::keyClick(view, Qt::Key_Up);
  EXPECT_EQ(view->viewport()->grab(firstRow).toImage(), marked);

  QTest::keyClick(view, Qt::Key_Space);
  EXPECT_EQ(chipTexts(screen), QStringList{first});
  QTest::keyClick(view, Qt::Key_Down);
  const QString second = view->currentIndex().data(ContactListModel::TitleRole).toString();
  // If Down had not moved, Return would drop the first row again instead of choosing a second.
  ASSERT_NE(second, first);
  QTest::keyClick(view, Qt::Key_Return);
  EXPECT_EQ(chipTexts(screen), (QStringList{first, second}));
  EXPECT_EQ(screen->membersHeading()->text(), QStringLiteral("Members: 2"));
  // Space again leaves the row out, as a second click does.
  QTest::keyClick(view, Qt::Key_Up);
  QTest::keyClick(view, Qt::Key_Space);
  EXPECT_EQ(chipTexts(screen), QStringList{second});
  // Key_Enter is the keypad's key, Key_Return the main one. A user chosen again goes to the end,
  // so first now follows second.
  QTest::keyClick(view, Qt::Key_Enter);
  EXPECT_EQ(chipTexts(screen), (QStringList{second, first}));
}

// The users lie at their full height in the scrolling form: the row the
// keyboard moves to comes into sight, PageUp and PageDown move by what the
// form shows, and Shift+Tab back above the list brings the field there into sight.
TEST_F(GroupCreationTest, TheKeyboardsCurrentRowIsBroughtIntoSightOfTheForm) {
  navigator->resize(375, 812);
  // The padded numbers give titles from Hiker00 to Hiker24, and the mobile numbers are ten digits
  // long.
  for (int i = 0; i < 25; ++i)
    addUser(QStringLiteral("Hiker%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("9%1").arg(100000000 + i), true);
  GroupCreationScreen* screen = openCreation();
  ContactListView* view = screen->contactList();
  QScrollArea* form = enclosingScrollArea(view);
  ASSERT_NE(form, nullptr);
  // The overflow appears only once the layout has settled; without it every row would be in sight
  // and the moves would prove nothing.
  ASSERT_TRUE(waitUntil([&] { return form->verticalScrollBar()->maximum() > 0; })) << "the users overflow the form";
  ASSERT_TRUE(tabTo(screen, view));
  if (!view->currentIndex().isValid()) QTest::keyClick(view, Qt::Key_Down);
  const int last = view->model()->rowCount() - 1;
  // The moves build on each other, each starting where the last one ended. How far a page goes
  // depends on the heights, so only a range is asked: with 25 rows, PageUp from 24 must land on 2
  // to 22, which rules out both a single step and a jump to the top. Down then adds one to
  // PageDown's range, giving 3 to 23.
  const struct {
    const char* name;
    Qt::Key key;
    int lowest, highest;  // the rows the key may land on
  } moves[] = {
      {"End", Qt::Key_End, last, last},    {"PageUp", Qt::Key_PageUp, 2, last - 2},
      {"Home", Qt::Key_Home, 0, 0},        {"PageDown", Qt::Key_PageDown, 2, last - 2},
      {"Down", Qt::Key_Down, 3, last - 1}, {"End again", Qt::Key_End, last, last},
  };
  for (const auto& move : moves) {
    SCOPED_TRACE(move.name);
    QTest::keyClick(view, move.key);
    EXPECT_GE(view->currentIndex().row(), move.lowest);
    EXPECT_LE(view->currentIndex().row(), move.highest);
    EXPECT_TRUE(currentRowInSight(view)) << "row " << view->currentIndex().row();
  }

  // The last move left the form at the end of the list, so whatever stands above the list has to
  // be scrolled back to.
  QTest::keyClick(view, Qt::Key_Backtab, Qt::ShiftModifier);
  QWidget* before = QApplication::focusWidget();
  ASSERT_NE(before, nullptr);
  ASSERT_TRUE(form->widget()->isAncestorOf(before)) << before->metaObject()->className();
  // Measured in the viewport's coordinates, where 0 is the top edge. QRect::bottom() is the last
  // row inside, so it must stay below the height.
  const QRect shown = rectInViewport(before, before->rect(), form);
  EXPECT_GE(shown.top(), 0);
  EXPECT_LT(shown.bottom(), form->viewport()->height());
}
