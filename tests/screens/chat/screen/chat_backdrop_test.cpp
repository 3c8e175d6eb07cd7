// The conversation's message area: the pull that reloads it, the wallpaper
// behind the messages and the pictures of image messages as they come in.
#include <QImage>
#include <QScrollBar>
#include <QWheelEvent>

#include "chat_screen_fixture.h"
#include "config/app_config.h"
#include "demo_files.h"
#include "lists/conversation_backdrop.h"
#include "lists/message_bubble_delegate.h"
#include "look/app_theme.h"
#include "services/picture_cache.h"
#include "support/log_capture.h"

namespace {

// Turns of the wheel upward over `target`, one notch each.
// Turns the wheel by `notches` over `target`: up for a positive count, down for a negative one.
void turnWheel(QWidget* target, int notches) {
  // The sign only picks the direction and the absolute value drives the loop, so zero sends
  // nothing.
  for (int notch = 0; notch < std::abs(notches); ++notch) {
    // One notch is 120 units of angle delta, fifteen degrees in Qt's eighths of a degree. The
    // pixel delta is left out and the phase is NoScrollPhase, as with a plain mouse wheel.
    QWheelEvent wheel(QPointF(10, 10), target->mapToGlobal(QPointF(10, 10)), {}, QPoint(0, notches > 0 ? 120 : -120),
                      Qt::NoButton, {}, Qt::NoScrollPhase, false);
    // sendEvent delivers before it returns, so the event can live on the stack and its direct
    // effects are in place for the next line.
    QCoreApplication::sendEvent(target, &wheel);
  }
}

// How many pixels of `image` inside `area` are close to `colour`.
int pixelsLike(const QImage& image, const QRect& area, const QColor& colour) {
  int count = 0;
  // QRect's bottom and right are the last row and column inside it, hence <=. An empty area counts
  // zero, and the area must lie inside the image.
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      // All three channels must differ by less than 40. For Qt::red that is a red of 216 or more
      // with green and blue of at most 39.
      if (std::abs(pixel.red() - colour.red()) < 40 && std::abs(pixel.green() - colour.green()) < 40 &&
          std::abs(pixel.blue() - colour.blue()) < 40)
        ++count;
    }
  return count;
}

class ChatBackdropTest : public ChatScreenTest {
 protected:
  void TearDown() override {
    // The override is set through a free function and does not belong to the fixture, so it is put
    // back here before a later test can see it.
    config::overrideWallpaperUrl(QString());
    ChatScreenTest::TearDown();
  }

  QString servePicture(const QString& name, const QColor& colour) {
    // The string returned is used in two ways: image messages carry it as it is, while the
    // wallpaper test first passes it through config::backendAddress.
    return state().files.add(QStringLiteral("chat"), name, QStringLiteral("image/png"), fake::solidPng(64, 64, colour));
  }

  static QModelIndex indexOf(ChatDetailScreen* screen, qint64 id) {
    return screen->listModel()->index(screen->listModel()->rowOf(id));
  }
  static MessageBubbleDelegate* bubbles(ChatDetailScreen* screen) {
    // The cast is unchecked: it holds only while the list's item delegate is a
    // MessageBubbleDelegate.
    return static_cast<MessageBubbleDelegate*>(screen->view()->list()->itemDelegate());
  }
};

}  // namespace

// The list's newest message is its last row: the pull goes past it, downward.
// Upward past the oldest message the wheel only pages.
TEST_F(ChatBackdropTest, APullPastTheNewestMessageIsAFullLoadWithItsRingWhileItRuns) {
  seed(3);
  ChatDetailScreen* screen = openLoaded();
  MessageListView* list = screen->view()->list();
  // Taken after the opening load, so the expectations below count only what the wheel causes.
  const int loads = fullLoadsSent();

  turnWheel(list->viewport(), 4);
  QCoreApplication::processEvents();
  EXPECT_FALSE(screen->isLoading()) << "the oldest end is no pull";
  // These two notches add up with the one sent further down: 240 units are too few, 360 start the
  // load. The four upward notches before them do not count against the pull.
  turnWheel(list->viewport(), -2);
  QCoreApplication::processEvents();
  EXPECT_EQ(fullLoadsSent(), loads) << "two notches are not a pull yet";
  EXPECT_FALSE(screen->view()->refreshIndicator()->isVisible());

  turnWheel(list->viewport(), -1);
  // Looked at before finishLoad, while the load is still running; afterwards the ring must be gone
  // again.
  EXPECT_TRUE(screen->view()->refreshIndicator()->isVisible());
  finishLoad(screen);
  EXPECT_EQ(fullLoadsSent(), loads + 1);
  EXPECT_FALSE(screen->view()->refreshIndicator()->isVisible());
  EXPECT_EQ(screen->messages().size(), 3);
}

TEST_F(ChatBackdropTest, TheWheelAwayFromTheOldestMessageScrollsInsteadOfReloading) {
  seed(60);
  ChatDetailScreen* screen = openLoaded();
  MessageListView* list = screen->view()->list();
  // Waits until the view has settled well below the oldest message, so that three notches up have
  // somewhere to scroll. Without that room the test could not tell scrolling from a turn at the
  // end of the list.
  ASSERT_TRUE(waitUntil([&] { return list->verticalScrollBar()->value() > 3 * 120; }));
  const int bottom = list->verticalScrollBar()->value();
  const int loads = fullLoadsSent();
  turnWheel(list->viewport(), 3);
  QCoreApplication::processEvents();
  EXPECT_LT(list->verticalScrollBar()->value(), bottom);
  EXPECT_EQ(fullLoadsSent(), loads);
  EXPECT_FALSE(screen->view()->refreshIndicator()->isVisible());
}

TEST_F(ChatBackdropTest, TheWallpaperLiesFaintlyOverTheAreaInBothThemes) {
  seed(1);
  const QString red = config::backendAddress(servePicture(QStringLiteral("wall.png"), Qt::red));
  for (const bool dark : {false, true}) {
    SCOPED_TRACE(dark ? "dark" : "light");
    // The theme is applied before either screen opens, so the plain colour and the papered one are
    // compared within the same theme.
    RootAppearance::instance().apply(dark, 1.0);
    config::overrideWallpaperUrl(QString());
    ChatDetailScreen* plain = openLoaded();
    QWidget* viewport = plain->view()->list()->viewport();
    // Four pixels in from the top right. The check against plainColour() below proves that nothing
    // covers this spot, and the papered screen is then read at the same point.
    const QPoint corner(viewport->width() - 4, 4);
    const QColor plainColour = viewport->grab().toImage().pixelColor(corner);
    EXPECT_EQ(plainColour, ConversationBackdrop::plainColour());
    navigator->pop();

    config::overrideWallpaperUrl(red);
    ChatDetailScreen* papered = openLoaded();
    QColor shown;
    // The wallpaper arrives some time after the screen is loaded, so the area is grabbed again and
    // again until the corner changes colour.
    ASSERT_TRUE(waitUntil([&] {
      shown = papered->view()->list()->viewport()->grab().toImage().pixelColor(corner);
      return shown != plainColour;
    }));
    // A twentieth of red over the plain colour; in the dark theme a darkened one.
    EXPECT_GT(shown.red(), plainColour.red());
    // Pure red has no green in it, so laying it over the plain colour can only lower the green or
    // leave it.
    EXPECT_LE(shown.green(), plainColour.green());
    // A twentieth of 255 is 12.75, so even a plain green of 255 falls by about 13, within the 14
    // allowed. A dark plain colour has less to lose: a green of 40 would fall by 2.
    EXPECT_LE(std::abs(shown.green() - plainColour.green()), dark ? 2 : 14);
    navigator->pop();
  }
}

TEST_F(ChatBackdropTest, APictureShowsARingWhileItComesThenItselfOrTheStandIn) {
  // The window is made tall because the rows are judged from one grab of the viewport: a row
  // outside it would count no pixels.
  navigator->resize(800, 1300);
  const QString arrives = servePicture(QStringLiteral("red.png"), Qt::red);
  const QString held = servePicture(QStringLiteral("held.png"), Qt::green);
  // Set before the screen opens, so the first request for this picture is already held. Ten
  // minutes is far beyond the quiet limit that the test steps through below.
  backend().injectFault(held, fake::Fault::delayed(std::chrono::minutes(10)));
  const qint64 shownId = seedPicture(arrives, 30);
  const qint64 heldId = seedPicture(held, 20);
  // Nothing was served under this path, so this picture ends as Missing while the other two take
  // their own ways.
  const qint64 missingId = seedPicture(QStringLiteral("/files/chat/none.png"), 10);
  ChatDetailScreen* screen = openLoaded();
  MessageBubbleDelegate* delegate = bubbles(screen);
  MessageListView* list = screen->view()->list();

  EXPECT_EQ(delegate->pictureState(indexOf(screen, heldId)), MessageBubbleDelegate::PictureState::Loading);
  ASSERT_TRUE(waitUntil([&] {
    return delegate->pictureState(indexOf(screen, shownId)) == MessageBubbleDelegate::PictureState::Shown &&
           delegate->pictureState(indexOf(screen, missingId)) == MessageBubbleDelegate::PictureState::Missing;
  }));
  // Asked again once the other two are settled: one picture arriving or failing must not change
  // the state of another.
  EXPECT_EQ(delegate->pictureState(indexOf(screen, heldId)), MessageBubbleDelegate::PictureState::Loading);

  const QImage shot = list->viewport()->grab().toImage();
  const auto rowOf = [&](qint64 id) {
    // The row is clipped to the viewport because pixelsLike reads every point it is given, and the
    // grabbed image ends where the viewport does.
    return list->visualRect(list->model()->index(screen->listModel()->rowOf(id), 0)) & list->viewport()->rect();
  };
  EXPECT_GT(pixelsLike(shot, rowOf(shownId), Qt::red), 200 * 140) << "the picture fills its box";
  const QColor ring = AppTheme::current().primary;
  // The bubble around the picture may have pixels near the primary colour too, so the missing
  // picture's row serves as the measure and the held row must exceed it by more than 10.
  EXPECT_GT(pixelsLike(shot, rowOf(heldId), ring), pixelsLike(shot, rowOf(missingId), ring) + 10)
      << "the held picture's row has its ring";
  EXPECT_TRUE(delegate->ringsTurning());

  // The held answer would never come: once nothing has arrived for the quiet
  // limit, the ring gives way to the stand-in.
  LogCapture log;
  // One millisecond short of the limit the picture still counts as loading; the next millisecond
  // completes the limit and is enough to end the wait.
  clock.advance(PictureCache::kDefaultQuietLimit - std::chrono::milliseconds(1));
  QCoreApplication::processEvents();
  EXPECT_EQ(delegate->pictureState(indexOf(screen, heldId)), MessageBubbleDelegate::PictureState::Loading);
  clock.advance(std::chrono::milliseconds(1));
  ASSERT_TRUE(waitUntil(
      [&] { return delegate->pictureState(indexOf(screen, heldId)) == MessageBubbleDelegate::PictureState::Missing; }));
  // The 20 s in the text is written out here, so a change of kDefaultQuietLimit has to be followed
  // in this line.
  EXPECT_TRUE(log.anyContains(held + QStringLiteral(": no answer for 20 s"))) << log.lines().join('\n').toStdString();
  list->viewport()->grab();
  ASSERT_TRUE(waitUntil([&] { return !delegate->ringsTurning(); }));
}
