// The list's looks that follow the window and the user: the rows and search
// hits at the font scale, no sideways scrolling, and the last row clear of
// the floating buttons.
#include <map>

#include <QScrollBar>
#include <QWheelEvent>

#include "home/search_results_view.h"
#include "home_fixture.h"

namespace {

// Lays out the home page in windows of chosen sizes and measures the result: row height hints,
// scroll bar ranges and row rectangles in the list and in the view of search hits. Each test seeds
// its chats or canned answer before open(), because the first load runs inside that call. The font
// scale lives in the ThemeManager singleton and outlasts a page, so the inherited TearDown sets it
// back to 1.0 when a test stops early.
class LooksTest : public HomeTest {
 protected:
  void useFontScale(double scale) {
    // The setting is awaited first, then the same scale is applied with the light look, and queued
    // events run before a caller measures any row.
    awaitTask(ThemeManager::instance().setFontScale(scale));
    RootAppearance::instance().apply(false, scale);
    QCoreApplication::processEvents();
  }
  // Chats enough to fill more than one screen of the list.
  QJsonArray manyChats(int count) {
    QJsonArray chats;
    // Row i is stamped with minute 59 - i, padded to two digits: chat 0 gets 08:59 and chat 29
    // gets 08:30, so the array runs from newest to oldest. Keep count at 60 or less, since i = 60
    // would give minute -1.
    for (int i = 0; i < count; ++i)
      chats.append(
          QJsonObject{{"chatId", QStringLiteral("c%1").arg(i)},
                      {"title", QStringLiteral("Chat %1").arg(i)},
                      {"lastMessage", "a message"},
                      {"lastMessageTime", QStringLiteral("2024-03-12T08:%1:00").arg(59 - i, 2, 10, QChar('0'))},
                      {"unreadCount", 3}});
    return chats;
  }
};

}  // namespace

TEST_F(LooksTest, RowsAndSearchHitsGrowWithTheFontScaleAtEveryWidth) {
  chatWith(QStringLiteral("Asha"), QStringLiteral("hello"), 5, QStringLiteral("9123456780"));
  for (const int width : {375, 900, 1600}) {
    SCOPED_TRACE(width);
    open({width, 800});
    tap(list()->appBar()->searchButton());
    list()->appBar()->searchField()->setText(QStringLiteral("Asha"));
    // The search waits for 500 ms without a change of text, and only the manual clock can make
    // that time pass.
    clock.advance(500ms);
    ASSERT_TRUE(waitUntil([this] { return list()->searchResults()->shownNames().size() == 1; }));
    QListView* hits = list()->searchResults()->hitList();
    // Taller at 1.5 than at 1.0, and never shorter at 1.0 than at 0.8 (a row
    // may stay as high as its avatar while its texts are small).
    std::map<double, std::pair<int, int>> heights;
    for (const double scale : {0.8, 1.0, 1.5}) {
      useFontScale(scale);
      heights[scale] = {list()->listView()->sizeHintForRow(0), hits->sizeHintForRow(0)};
    }
    EXPECT_LE(heights[0.8].first, heights[1.0].first);
    EXPECT_LT(heights[1.0].first, heights[1.5].first);
    EXPECT_LE(heights[0.8].second, heights[1.0].second);
    EXPECT_LT(heights[1.0].second, heights[1.5].second);
    // The scale goes back before the page is popped, so the next width opens at 1.0 and not at
    // 1.5.
    useFontScale(1.0);
    navigator->pop();
  }
}

TEST_F(LooksTest, NoListScrollsSideways) {
  answerChats(manyChats(30));
  // These users feed the search, while the list itself shows the 30 canned chats answered above.
  for (int i = 0; i < 30; ++i) chatWith(QStringLiteral("Asha%1").arg(i), QStringLiteral("hello"), 5);
  open({420, 800});
  ChatListView* view = list()->listView();
  ASSERT_TRUE(view->verticalScrollBar()->maximum() > 0);
  tap(list()->appBar()->searchButton());
  list()->appBar()->searchField()->setText(QStringLiteral("Asha"));
  clock.advance(500ms);
  ASSERT_TRUE(waitUntil([this] { return list()->searchResults()->shownNames().size() > 15; }));
  QListView* hits = list()->searchResults()->hitList();
  QCoreApplication::processEvents();
  // Both views must overflow vertically, or the width checks below would not cover a view that has
  // something to scroll.
  ASSERT_TRUE(hits->verticalScrollBar()->maximum() > 0);
  tap(list()->appBar()->backButton());
  QCoreApplication::processEvents();
  for (QListView* shown : {static_cast<QListView*>(view), hits}) {
    shown->show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(shown->horizontalScrollBar()->isVisible());
    // A hidden bar can still have a range, so the maximum is checked as well as the visibility.
    EXPECT_EQ(shown->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(shown->visualRect(shown->model()->index(0, 0)).width(), shown->viewport()->width());
    // A sideways turn of the wheel moves nothing.
    const QPointF at = shown->viewport()->rect().center();
    // The angle delta of -120 on x alone is one ordinary wheel notch sideways, with no vertical
    // part.
    QWheelEvent wheel(at, shown->viewport()->mapToGlobal(at), QPoint(), QPoint(-120, 0), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(shown->viewport(), &wheel);
    EXPECT_EQ(shown->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(shown->visualRect(shown->model()->index(0, 0)).left(), 0);
  }
}

TEST_F(LooksTest, TheLastRowScrollsClearOfTheFloatingButtons) {
  answerChats(manyChats(30));
  open({420, 800});
  ChatListView* view = list()->listView();
  view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
  QCoreApplication::processEvents();
  const QModelIndex last = view->model()->index(view->model()->rowCount() - 1, 0);
  // visualRect() is in viewport coordinates, so the row is mapped into the list screen before it
  // is compared with the button.
  const QRect row(view->viewport()->mapTo(list(), view->visualRect(last).topLeft()), view->visualRect(last).size());
  ASSERT_TRUE(list()->newChatButton()->isVisible());
  EXPECT_LE(row.bottom(), list()->newChatButton()->geometry().top());
}
