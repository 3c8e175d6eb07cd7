// Add Member from the keyboard: the number goes straight into its field and
// Enter adds the user found.
#include <QApplication>

#include "group/add_member_dialog.h"
#include "groupinfo_fixture.h"

namespace {

using AddMemberKeyboard = GroupInfoTest;

}  // namespace

TEST_F(AddMemberKeyboard, TheNumberIsTypedAtOnceAndEnterAddsTheUserFound) {
  // Widgets receive keyboard focus in an active window; without this step focusWidget() below
  // could be null.
  QApplication::setActiveWindow(navigator);
  ASSERT_TRUE(QTest::qWaitForWindowActive(navigator));
  const QString karan = addUser(QStringLiteral("Karan"), QStringLiteral("9812345604"));
  const QString id = addGroup(QStringLiteral("Trek"), {});
  GroupinfoScreen* screen = openInfo(id);
  tap(screen->addButton());
  auto* dialog = awaitDialog<AddMemberDialog>();
  ASSERT_NE(dialog, nullptr);
  QWidget* focused = QApplication::focusWidget();
  ASSERT_EQ(focused, dialog->numberField()) << "the typed digits would go elsewhere";
  // Enter on the still empty field must leave the dialog open, so a later Enter that adds somebody
  // can be put down to the number.
  QTest::keyClick(focused, Qt::Key_Return);
  EXPECT_EQ(awaitDialog<AddMemberDialog>(), dialog) << "Enter with nobody found adds nobody";
  QTest::keyClicks(focused, QStringLiteral("9812345604"));
  // The button becomes enabled when the typed number has found its user. Enter pressed before that
  // would add nobody.
  ASSERT_TRUE(waitUntil([&] { return dialog->addButton()->isEnabled(); }));
  // The key is pressed inside reloadAfter() so that the reload it sets off is caught and awaited.
  reloadAfter(screen, [&] { QTest::keyClick(focused, Qt::Key_Return); });
  const auto sent = sentTo(QStringLiteral("/api/group/add-member"));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].body, QStringLiteral(R"({"GroupId":"%1","UserId":"%2"})").arg(id, karan).toUtf8());
}
