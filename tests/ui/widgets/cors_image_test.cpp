/*
 * Checks how the image widget ends up after a load, using a local picture server for the network
 * side. Each test sets the server's answer first and then makes a widget from an address and a box
 * size. The first two tests wait until its state leaves Loading, then read pixels from a rendering
 * of the widget alone. The last one deletes the widget while its request is still unanswered and
 * waits for the open replies to fall to zero.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>

#include "picture_server.h"
#include "support/await.h"
#include "support/http.h"
#include "widgets/cors_image.h"

namespace {

bool settled(const CORSImage& image) { return image.state() != CORSImage::State::Loading; }

// What the widget itself paints, on a transparent ground.
QImage painted(CORSImage& image) {
  QImage canvas(image.size(), QImage::Format_ARGB32);
  // Rendering with DrawChildren alone leaves out the window background, so a pixel the widget does
  // not paint keeps alpha 0.
  canvas.fill(Qt::transparent);
  image.render(&canvas, QPoint(), QRegion(), QWidget::DrawChildren);
  return canvas;
}

QColor pixelAt(CORSImage& image, QPoint point) { return painted(image).pixelColor(point); }

}  // namespace

TEST(CORSImageTest, APictureIsShownWholeInsideItsBox) {
  PictureServer server;
  server.answerWith(200, PictureServer::png(QSize(200, 100), Qt::red));
  CORSImage image(server.url().toString(), 48, 48);
  ASSERT_TRUE(waitUntil([&] { return settled(image); }));
  ASSERT_EQ(image.state(), CORSImage::State::Loaded);
  EXPECT_EQ(image.size(), QSize(48, 48));
  // Scaled once, to the box, by the picture cache.
  EXPECT_EQ(image.picture().size(), QSize(48, 24));
  // 2:1 fitted into 48 × 48 leaves 12 pixels above and below.
  EXPECT_EQ(pixelAt(image, QPoint(24, 24)), QColor(Qt::red));
  // The picture covers rows 12 to 35, so row 5 lies in the upper gap and must stay unpainted.
  EXPECT_EQ(pixelAt(image, QPoint(24, 5)).alpha(), 0);
  // Both pixel checks rendered the widget anew, and neither may fetch the picture again.
  EXPECT_EQ(server.requests(), 1);
}

TEST(CORSImageTest, FailuresShowTheGreyBoxWithTheBrokenPictureSymbol) {
  PictureServer notFound;
  notFound.answerWith(404, "missing", "text/plain");
  PictureServer notAPicture;
  notAPicture.answerWith(200, "<html>not a picture</html>", "text/html");
  // A real picture, but a local file: addresses from the service never reach the disk.
  QTemporaryDir folder;
  QFile localPicture(folder.filePath(QStringLiteral("local.png")));
  ASSERT_TRUE(localPicture.open(QIODevice::WriteOnly));
  localPicture.write(PictureServer::png(QSize(8, 8), Qt::blue));
  // Closing flushes the bytes, so this address cannot fail merely because the file is incomplete.
  localPicture.close();
  const QUrl addresses[] = {PictureServer::unreachableUrl(), notFound.url(), notAPicture.url(), QUrl(),
                            QUrl::fromLocalFile(localPicture.fileName())};
  for (const QUrl& address : addresses) {
    CORSImage image(address.toString(), 40, 32);
    ASSERT_TRUE(waitUntil([&] { return settled(image); })) << address.toString().toStdString();
    EXPECT_EQ(image.state(), CORSImage::State::Failed) << address.toString().toStdString();
    EXPECT_EQ(image.size(), QSize(40, 32));
    EXPECT_EQ(pixelAt(image, QPoint(1, 1)), QColor::fromRgba(0xFFEEEEEE));
    // The symbol sits in the middle, darker than the fill.
    const QImage drawn = painted(image);
    bool symbolDrawn = false;
    // The scan covers a 20 × 20 square around the centre (20, 16). The fill has lightness 238, so
    // a value under 200 must come from the symbol.
    for (int x = 10; x < 30 && !symbolDrawn; ++x)
      for (int y = 6; y < 26 && !symbolDrawn; ++y) symbolDrawn = drawn.pixelColor(x, y).lightness() < 200;
    EXPECT_TRUE(symbolDrawn) << address.toString().toStdString();
  }
  EXPECT_EQ(openReplies(), 0);
}

TEST(CORSImageTest, AWidgetClosedWhileLoadingCancelsItsRequestSafely) {
  PictureServer server;
  server.holdRequests();
  auto* image = new CORSImage(server.url().toString(), 24, 24);
  // Waits for the request to reach the server, so that the deletion hits a load in flight.
  ASSERT_TRUE(waitUntil([&] { return server.requests() == 1; }));
  EXPECT_EQ(openReplies(), 1);
  delete image;
  server.dropHeld();
  EXPECT_TRUE(waitUntil([] { return openReplies() == 0; }));
}
