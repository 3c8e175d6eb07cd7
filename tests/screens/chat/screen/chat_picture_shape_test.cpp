// Pictures of image messages keep their own shape: 220 wide and as high as
// the picture gives, within bounds, the 150-high stand-in only while one comes.
#include <QNetworkReply>
#include <QScrollBar>

#include "chat_screen_fixture.h"
#include "demo_files.h"
#include "lists/bubble_picture.h"
#include "lists/message_bubble_delegate.h"
#include "support/http.h"

namespace {

class ChatPictureShape : public ChatScreenTest {
 protected:
  // An image message from the partner of a picture `width` × `height` served by the backend.
  qint64 seedPhoto(int width, int height, int minutesAgo, bool held = false) {
    const QString path = state().files.add(QStringLiteral("chat"), QStringLiteral("photo%1.png").arg(minutesAgo),
                                           QStringLiteral("image/png"), fake::photoPng(width, height));
    if (held) {
      heldPath = path;
      backend().injectFault(path, fake::Fault::delayed(std::chrono::minutes(10)));
    }
    return seedPicture(path, minutesAgo);
  }
  QModelIndex rowIndex(qint64 id) const {
    return screen->view()->list()->model()->index(screen->listModel()->rowOf(id), 0);
  }
  int heightOf(qint64 id) const { return screen->view()->list()->visualRect(rowIndex(id)).height(); }
  bool shown(qint64 id) const {
    auto* bubbles = static_cast<MessageBubbleDelegate*>(screen->view()->list()->itemDelegate());
    return bubbles->pictureState(screen->listModel()->index(screen->listModel()->rowOf(id))) ==
           MessageBubbleDelegate::PictureState::Shown;
  }
  void TearDown() override {
    for (QNetworkReply* reply : httpClient().findChildren<QNetworkReply*>())
      if (reply->url().path() == heldPath) reply->abort();
    ChatScreenTest::TearDown();
  }
  ChatDetailScreen* screen = nullptr;
  QString heldPath;
};

}  // namespace

TEST_F(ChatPictureShape, ARowTakesThePicturesOwnHeightOnceItIsKnownAndTheNewestStaysInSight) {
  navigator->resize(800, 1300);
  seed(1, QStringLiteral("The chip's day"));  // the oldest message carries the date chip
  const qint64 portrait = seedPhoto(400, 600, 40);
  const qint64 landscape = seedPhoto(640, 400, 30);
  const qint64 tall = seedPhoto(300, 1200, 20);
  const qint64 held = seedPhoto(640, 400, 10, true);
  screen = openLoaded();
  // A picture shows as soon as it is decoded; its row takes the new height
  // at the list's next layout, a turn of the event loop later, so the wait
  // is for every row's height.
  ASSERT_TRUE(waitUntil([&] {
    QCoreApplication::processEvents();
    return shown(portrait) && shown(landscape) && shown(tall) &&
           heightOf(portrait) - heightOf(held) == 330 - BubblePicture::kLoadingHeight &&
           heightOf(tall) - heightOf(held) == 330 - BubblePicture::kLoadingHeight &&
           heightOf(landscape) - heightOf(held) == 138 - BubblePicture::kLoadingHeight;
  })) << heightOf(portrait)
      << ", " << heightOf(tall) << " and " << heightOf(landscape) << " against " << heightOf(held);

  // 220 wide: a 2:3 portrait is 330 high, a 16:10 landscape 138; a taller one
  // is cut at 330, and the one still coming keeps the 150 of its stand-in.
  EXPECT_EQ(heightOf(landscape) - heightOf(held), 138 - BubblePicture::kLoadingHeight);
  EXPECT_EQ(heightOf(tall), heightOf(portrait));
  // The rows grew above the newest message, which stays at the bottom.
  MessageListView* list = screen->view()->list();
  EXPECT_EQ(list->verticalScrollBar()->value(), list->verticalScrollBar()->maximum());
  EXPECT_LE(list->visualRect(rowIndex(held)).bottom(), list->viewport()->height());
  EXPECT_GT(list->visualRect(rowIndex(held)).bottom(), list->viewport()->height() - 20);
}
