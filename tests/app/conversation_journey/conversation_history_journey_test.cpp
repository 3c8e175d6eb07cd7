// Reading back through the long chat with the mouse wheel, which goes on
// turning at the top while each older page comes in: the history only grows,
// and the only full load is the opening one.
#include "conversation_journey_fixture.h"

#include <QElapsedTimer>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

class HistoryJourney : public ConversationJourney {
 protected:
  // One notch up over the list, where the pointer is.
  static void wheelUp(ChatDetailScreen* screen) {
    QWidget* viewport = list(screen)->viewport();
    const QPoint at = viewport->rect().center();
    QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(viewport, &event);
    QCoreApplication::processEvents();
  }
};

TEST_F(HistoryJourney, WheelingUpThroughThreePagesOnlyGrowsTheHistory) {
  ChatDetailScreen* screen = openLongChat();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->messages().size(), 200);
  QScrollBar* bar = list(screen)->verticalScrollBar();
  QList<qsizetype> sizes{screen->messages().size()};
  for (int page = 1; page <= 3; ++page) {
    const qsizetype before = screen->messages().size();
    // Near the top, then on up past it while the page comes in and after.
    bar->setValue(bar->minimum() + 3 * 120);
    // The page's request is answered on other threads: the wheel turns until
    // it is in, however many notches that takes on a loaded machine.
    QElapsedTimer turning;
    turning.start();
    for (int notch = 0; notch < 12 || screen->isLoadingMore() || screen->messages().size() == before; ++notch) {
      ASSERT_LT(turning.elapsed(), 30000) << "page " << page << " never came";
      wheelUp(screen);
      EXPECT_FALSE(screen->isLoading()) << "page " << page << ", notch " << notch;
      clock.advance(std::chrono::milliseconds(800));  // a full load, had one started, would end
      sizes.append(screen->messages().size());
    }
    settle();
  }
  EXPECT_TRUE(std::is_sorted(sizes.begin(), sizes.end())) << ::testing::PrintToString(sizes);
  EXPECT_EQ(screen->messages().size(), 800);
  EXPECT_EQ(fullLoadsSent(), 1);
}

}  // namespace
