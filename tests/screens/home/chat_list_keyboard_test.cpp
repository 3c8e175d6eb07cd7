// The chat list by keyboard: arrows move a current row that can be seen,
// Enter opens it, in the list and in the search hits; Esc leaves search mode
// in either layout.
#include <QImage>

#include "home/search_results_view.h"
#include "home_fixture.h"
#include "lists/chat_list_delegate.h"

namespace {

class KeyboardTest : public HomeTest {
 protected:
  void SetUp() override {
    HomeTest::SetUp();
    chatWith(QStringLiteral("Asha"), QStringLiteral("hello"), 5, QStringLiteral("9123456780"));
    chatWith(QStringLiteral("Ashok"), QStringLiteral("hi"), 6, QStringLiteral("9123456781"));
    chatWith(QStringLiteral("Bina"), QStringLiteral("hey"), 7, QStringLiteral("9123456782"));
  }
  // The row as the list paints it, with or without the keyboard's focus on it.
  static QImage paintedRow(ChatListView* view, int row, bool current) {
    QStyleOptionViewItem option;
    option.initFrom(view->viewport());
    option.rect = QRect(QPoint(0, 0), view->visualRect(view->model()->index(row, 0)).size());
    option.state = QStyle::State_Enabled | (current ? QStyle::State_HasFocus : QStyle::State_None);
    QImage image(option.rect.size(), QImage::Format_ARGB32_Premultiplied);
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
  ASSERT_GE(current, 1);
  EXPECT_NE(paintedRow(view, current, true), paintedRow(view, current, false)) << "the current row is drawn apart";
  const QString title = titles().at(current);
  EXPECT_TRUE(FakeConversation::made().isEmpty());
  QTest::keyClick(view, Qt::Key_Return);
  ASSERT_TRUE(waitUntil([] { return FakeConversation::made().size() == 1; }));
  EXPECT_EQ(FakeConversation::made()[0]->chat.title, title);
}

TEST_F(KeyboardTest, EnterOnASearchHitOpensItsChat) {
  open({420, 800});
  tap(list()->appBar()->searchButton());
  list()->appBar()->searchField()->setText(QStringLiteral("Ash"));
  clock.advance(500ms);
  ASSERT_TRUE(
      waitUntil([this] { return !list()->isSearching() && list()->searchResults()->shownNames().size() == 2; }));
  QListView* hits = list()->searchResults()->hitList();
  hits->setFocus();
  QTest::keyClick(hits, Qt::Key_Down);
  QTest::keyClick(hits, Qt::Key_Down);
  ASSERT_EQ(hits->currentIndex().row(), 1);
  const QString name = list()->searchResults()->shownNames().at(1).section(QLatin1Char('|'), 0, 0);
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
    QTest::keyClick(list()->appBar()->searchField(), Qt::Key_Escape);
    EXPECT_FALSE(list()->isSearchMode());
    EXPECT_FALSE(navigator->isDialogOnTop()) << "Esc in search mode asks nothing";
    navigator->pop();
  }
}
