// The chat list by keyboard: arrows move a current row that can be seen,
// Enter opens it, in the list and in the search hits; Esc leaves search mode
// in either layout; the menu's control rows answer the arrows and Enter.
#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPointer>

#include "home/chat_list_menu.h"
#include "home/home_question_dialog.h"
#include "home/new_chat_dialog.h"
#include "home/search_results_view.h"
#include "home_fixture.h"
#include "lists/chat_list_delegate.h"
#include "look/theme_manager.h"

namespace {

// Each test starts from the same three chats and opens the home screen itself, at the window size
// it needs. The two static helpers cover what a plain key click or grab of the view does not:
// reaching whichever popup is open, and drawing one row in a chosen state.
class KeyboardTest : public HomeTest {
 protected:
  // The chats are added before a test opens the screen, so its first load already holds them. A
  // smaller number sorts higher, giving Asha, Ashok, Bina. Two of the three begin with "Ash",
  // which the search test counts on.
  void SetUp() override {
    HomeTest::SetUp();
    chatWith(QStringLiteral("Asha"), QStringLiteral("hello"), 5, QStringLiteral("9123456780"));
    chatWith(QStringLiteral("Ashok"), QStringLiteral("hi"), 6, QStringLiteral("9123456781"));
    chatWith(QStringLiteral("Bina"), QStringLiteral("hey"), 7, QStringLiteral("9123456782"));
  }
  // A key as the application delivers it while a menu is open: to the menu's
  // focused row, else to the menu.
  static void pressInMenu(Qt::Key key) {
    QWidget* menu = QApplication::activePopupWidget();
    // A failed ASSERT leaves only this helper, not the test that called it, so callers still check
    // the effect of each key themselves.
    ASSERT_NE(menu, nullptr);
    QTest::keyClick(menu->focusWidget() ? menu->focusWidget() : menu, key);
  }
  // The row as the list paints it, with or without the keyboard's focus on it.
  static QImage paintedRow(ChatListView* view, int row, bool current) {
    QStyleOptionViewItem option;
    option.initFrom(view->viewport());
    option.rect = QRect(QPoint(0, 0), view->visualRect(view->model()->index(row, 0)).size());
    // This replaces the state that initFrom took from the viewport, so two images of one row can
    // differ only through State_HasFocus.
    option.state = QStyle::State_Enabled | (current ? QStyle::State_HasFocus : QStyle::State_None);
    QImage image(option.rect.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels. Without the fill, two paintings of the same row
    // could compare as different by chance.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    view->chatDelegate()->paint(&painter, option, view->model()->index(row, 0));
    return image;
  }
};

}  // namespace

TEST_F(KeyboardTest, ArrowsMoveTheCurrentRowAndEnterOpensIt) {
  open({420, 800});
  ChatListView* view = list()->listView();
  view->setFocus();
  ASSERT_TRUE(waitUntil([&] { return view->hasFocus(); }));
  QTest::keyClick(view, Qt::Key_Down);
  QTest::keyClick(view, Qt::Key_Down);
  const int current = view->currentIndex().row();
  // Where two presses land depends on whether a row was already current: from none they reach row
  // 1, from row 0 they reach row 2. Either will do, so the test reads the row instead of fixing
  // it.
  ASSERT_GE(current, 1);
  EXPECT_NE(paintedRow(view, current, true), paintedRow(view, current, false)) << "the current row is drawn apart";
  const QString title = titles().at(current);
  // Moving the current row must not open anything; only Enter may create the conversation.
  EXPECT_TRUE(FakeConversation::made().isEmpty());
  QTest::keyClick(view, Qt::Key_Return);
  ASSERT_TRUE(waitUntil([] { return FakeConversation::made().size() == 1; }));
  EXPECT_EQ(FakeConversation::made()[0]->chat.title, title);
}

TEST_F(KeyboardTest, EnterOnASearchHitOpensItsChat) {
  open({420, 800});
  tap(list()->appBar()->searchButton());
  list()->appBar()->searchField()->setText(QStringLiteral("Ash"));
  // The test clock moves only by hand, so it is pushed on before the wait. The wait then needs
  // both an ended search and two hits, Asha and Ashok.
  clock.advance(500ms);
  ASSERT_TRUE(
      waitUntil([this] { return !list()->isSearching() && list()->searchResults()->shownNames().size() == 2; }));
  QListView* hits = list()->searchResults()->hitList();
  hits->setFocus();
  QTest::keyClick(hits, Qt::Key_Down);
  QTest::keyClick(hits, Qt::Key_Down);
  ASSERT_EQ(hits->currentIndex().row(), 1);
  // A shown name is a string with fields parted by '|', and the first field is the chat's title.
  const QString name = list()->searchResults()->shownNames().at(1).section(QLatin1Char('|'), 0, 0);
  // Key_Enter is the keypad's key, while the list test sends Key_Return, so between them both are
  // covered.
  QTest::keyClick(hits, Qt::Key_Enter);
  ASSERT_TRUE(waitUntil([] { return FakeConversation::made().size() == 1; }));
  EXPECT_EQ(FakeConversation::made()[0]->chat.title, name);
  EXPECT_FALSE(list()->isSearchMode());
}

TEST_F(KeyboardTest, EscLeavesSearchModeInEitherLayout) {
  for (const QSize size : {QSize(420, 800), QSize(1200, 800)}) {
    SCOPED_TRACE(size.width());
    open(size);
    tap(list()->appBar()->searchButton());
    ASSERT_TRUE(list()->isSearchMode());
    // Esc goes to the search field, where the focus is while typing, and has to end search mode
    // from there.
    QTest::keyClick(list()->appBar()->searchField(), Qt::Key_Escape);
    EXPECT_FALSE(list()->isSearchMode());
    EXPECT_FALSE(navigator->isDialogOnTop()) << "Esc in search mode asks nothing";
    // The screen just tested is taken off, so the next size opens on a fresh one.
    navigator->pop();
  }
}

TEST_F(KeyboardTest, TheMenusLogoutRowIsLitAndAnsweredFromTheKeyboard) {
  open({500, 900});
  tap(list()->appBar()->menuButton());
  // A QPointer turns null if the menu is deleted on closing, so the last check accepts a menu that
  // is hidden or gone.
  QPointer<ChatListMenu> menu = list()->menu();
  ASSERT_NE(menu, nullptr);
  QAbstractButton* logout = menu->logoutButton();
  // Grabbed before the first key, this is the reference for both later comparisons: the row must
  // differ from it when current and match it exactly once the arrows move on.
  const QImage unlit = logout->grab().toImage();
  // Up from no entry wraps to the last one.
  pressInMenu(Qt::Key_Up);
  EXPECT_EQ(menu->activeAction(), menu->entry(QStringLiteral("Logout")));
  EXPECT_NE(logout->grab().toImage(), unlit) << "the current row is lit";
  pressInMenu(Qt::Key_Up);
  EXPECT_EQ(menu->activeAction(), menu->entry(QStringLiteral("Settings"))) << "the arrows stay the menu's";
  EXPECT_EQ(logout->grab().toImage(), unlit);
  pressInMenu(Qt::Key_Down);
  ASSERT_EQ(menu->activeAction(), menu->entry(QStringLiteral("Logout")));
  pressInMenu(Qt::Key_Return);
  // Enter on the row only raises the question; the log-out itself still waits for an answer.
  HomeQuestionDialog* question = shownDialog<HomeQuestionDialog>();
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->title()->text(), QStringLiteral("Logout...?"));
  EXPECT_FALSE(menu && menu->isVisible());
}

TEST_F(KeyboardTest, TheMenusFontSizeRowStepsWithTheArrowsAndEnterReturnsToOneHundred) {
  open({500, 900});
  tap(list()->appBar()->menuButton());
  QPointer<ChatListMenu> menu = list()->menu();
  ASSERT_NE(menu, nullptr);
  // "Refresh", the theme entry, then the font size row.
  for (int step = 0; step < 3; ++step) pressInMenu(Qt::Key_Down);
  ASSERT_EQ(menu->activeAction(), menu->entry(QStringLiteral("Font Size")));
  EXPECT_TRUE(menu->fontSizeLabel()->hasFocus());
  pressInMenu(Qt::Key_Right);
  // One step takes the scale from 100% to 110%. The threshold of 1.05 lies between the two and
  // avoids comparing a fraction for equality.
  ASSERT_TRUE(waitUntil([] { return ThemeManager::instance().fontScale() > 1.05; }));
  pressInMenu(Qt::Key_Right);
  ASSERT_TRUE(waitUntil([&menu] { return menu->fontScaleText()->text() == QStringLiteral("120%"); }));
  // Left undoes one step, 120% to 110%. Each step is waited for before the next key is sent, so
  // every press starts from a settled scale.
  pressInMenu(Qt::Key_Left);
  ASSERT_TRUE(waitUntil([&menu] { return menu->fontScaleText()->text() == QStringLiteral("110%"); }));
  EXPECT_TRUE(menu->isVisible()) << "stepping keeps the menu open";
  EXPECT_EQ(menu->activeAction(), menu->entry(QStringLiteral("Font Size")));
  pressInMenu(Qt::Key_Return);
  ASSERT_TRUE(waitUntil([] { return ThemeManager::instance().fontScale() == 1.0; }));
  // Unlike the arrows, Enter closes the menu as well as resetting the scale.
  EXPECT_FALSE(menu && menu->isVisible());
}

TEST_F(KeyboardTest, EnterInStartNewChatStartsTheChatOnceAUserIsFound) {
  chatWith(QStringLiteral("Meera"), QStringLiteral("hey"), 4, QStringLiteral("9988776655"));
  open({500, 900});
  tap(list()->newChatButton());
  auto* dialog = shownDialog<NewChatDialog>();
  ASSERT_NE(dialog, nullptr);
  QLineEdit* number = dialog->numberField();
  // Nine of the ten digits of Meera's number; the tenth, typed further down, is what starts the
  // lookup.
  QTest::keyClicks(number, QStringLiteral("998877665"));
  QTest::keyClick(number, Qt::Key_Return);
  // The same pointer shows that the dialog was neither closed nor replaced by another.
  EXPECT_EQ(shownDialog<NewChatDialog>(), dialog) << "no user yet: Enter starts nothing";
  QTest::keyClicks(number, QStringLiteral("5"));
  ASSERT_TRUE(dialog->isSearching());
  QTest::keyClick(number, Qt::Key_Return);
  EXPECT_EQ(shownDialog<NewChatDialog>(), dialog) << "nor while the number is looked up";
  ASSERT_TRUE(waitUntil([&] { return !dialog->isSearching() && dialog->startButton()->isEnabled(); }));
  // Finding the user must not start the chat by itself; it takes one more Enter.
  EXPECT_TRUE(FakeConversation::made().isEmpty());
  QTest::keyClick(number, Qt::Key_Return);
  ASSERT_TRUE(waitUntil([] { return FakeConversation::made().size() == 1; }));
  EXPECT_EQ(FakeConversation::made()[0]->chat.title, QStringLiteral("Meera Test"));
  EXPECT_EQ(shownDialog<NewChatDialog>(), nullptr);
}
