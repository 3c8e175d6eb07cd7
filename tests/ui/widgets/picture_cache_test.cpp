/*
 * Runs PictureCache against small local HTTP servers and checks what it downloads, decodes, keeps
 * and refuses. The fixture gives each test an empty temporary folder for the disk copies, and its
 * load() turns the cache's task into a plain call that waits for the picture. Request counts on
 * the server and decode counts on the cache tell a picture taken from memory or disk from one
 * fetched again. Tests on signals and request objects run the event loop with waitUntil() instead.
 * The last test needs no server, as it only checks how an address is resolved.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include "config/app_config.h"
#include "picture_server.h"
#include "services/picture_cache.h"
#include "support/await.h"
#include "support/http.h"

namespace {

// A picture whose left half is red and right half blue, so a crop shows.
QByteArray halves(QSize size) {
  QImage image(size, QImage::Format_ARGB32);
  image.fill(Qt::red);
  // The first blue column is width / 2: in a picture 200 wide, columns 0 to 99 are red and 100 to
  // 199 blue.
  for (int y = 0; y < size.height(); ++y)
    for (int x = size.width() / 2; x < size.width(); ++x) image.setPixelColor(x, y, Qt::blue);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// A two-colour picture of a colour table, 1 bit a pixel as PNG keeps it: red
// with a white band across its middle.
QByteArray twoColourBand() {
  // Pixels of a Mono image are indices into its colour table, so fill(0) paints red and
  // setPixel(x, y, 1) white. The table must be set before the picture is saved, since it gives the
  // two indices their colours.
  QImage image(300, 300, QImage::Format_Mono);
  image.setColorTable({QColor(Qt::red).rgb(), QColor(Qt::white).rgb()});
  image.fill(0);
  for (int y = 120; y <= 180; ++y)
    for (int x = 50; x <= 250; ++x) image.setPixel(x, y, 1);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

class PictureCacheTest : public ::testing::Test {
 protected:
  // Waits until the task is done. A failed load comes out of this call as a PictureError, which
  // the test on failures catches.
  QPixmap load(PictureCache& cache, const QString& address, QSize size, PictureFit fit = PictureFit::Inside) {
    return awaitTask(cache.load(address, size, fit));
  }

  // GoogleTest builds a new fixture for each test, so no disk copy passes from one test to the
  // next; two caches made within one test on this path share their files.
  QTemporaryDir folder;
};

}  // namespace

TEST_F(PictureCacheTest, TheSecondTimeThePictureComesFromDiskWithTheNetworkOff) {
  // Held by pointer so that the server can be destroyed halfway through the test.
  auto server = std::make_unique<PictureServer>();
  server->answerWith(200, PictureServer::png(QSize(40, 20), Qt::green));
  const QString address = server->url().toString();
  {
    // The inner scope destroys the first cache together with its memory, which leaves the second
    // one nothing but the folder to read from.
    PictureCache first(folder.path());
    const QPixmap picture = load(first, address, QSize(20, 20));
    // Inside keeps the shape: 40 × 20 into a box of 20 × 20 is halved to 20 × 10.
    EXPECT_EQ(picture.size(), QSize(20, 10));
    EXPECT_EQ(server->requests(), 1);
  }
  server.reset();  // nothing answers on that port any more
  PictureCache second(folder.path());
  const QPixmap again = load(second, address, QSize(20, 20));
  EXPECT_EQ(again.size(), QSize(20, 10));
  EXPECT_EQ(again.toImage().pixelColor(10, 5), QColor(Qt::green));
}

TEST_F(PictureCacheTest, APictureThatCannotBeHadFailsClearly) {
  PictureServer notFound;
  notFound.answerWith(404, "missing", "text/plain");
  PictureServer notAPicture;
  notAPicture.answerWith(200, "<html>not a picture</html>", "text/html");
  struct Case {
    QString address;
    QString reason;
  };
  // The first three addresses can be requested and fail on the way: no connection, a bad status, a
  // body that does not decode. The last three are turned down for the address itself, the empty
  // one included.
  const Case cases[] = {
      {PictureServer::unreachableUrl().toString(), QStringLiteral("refused")},
      {notFound.url().toString(), QStringLiteral("the server answered 404")},
      {notAPicture.url().toString(), QStringLiteral("not a picture")},
      {QStringLiteral("file:///etc/hostname"), QStringLiteral("not a web address")},
      {QStringLiteral("/uploads/a.png"), QStringLiteral("not a web address")},
      {QString(), QStringLiteral("not a web address")},
  };
  PictureCache cache(folder.path());
  for (const Case& each : cases) {
    try {
      load(cache, each.address, QSize(10, 10));
      ADD_FAILURE() << "no failure for " << each.address.toStdString();
    } catch (const PictureError& error) {
      const QString message = QString::fromStdString(error.what());
      // The message leads with the address as it was given, so for the empty address it starts
      // with the colon.
      EXPECT_TRUE(message.startsWith(each.address + QStringLiteral(": "))) << message.toStdString();
      EXPECT_TRUE(message.contains(each.reason, Qt::CaseInsensitive)) << message.toStdString();
    }
  }
  // What was not a picture is not kept: once the server mends it, it comes.
  notAPicture.answerWith(200, PictureServer::png(QSize(4, 4), Qt::red));
  EXPECT_FALSE(load(cache, notAPicture.url().toString(), QSize(10, 10)).isNull());
  // One request for the HTML page and one for the mended picture: the failed load left nothing
  // behind that could answer the second one.
  EXPECT_EQ(notAPicture.requests(), 2);
  EXPECT_EQ(openReplies(), 0);
}

TEST_F(PictureCacheTest, ATwoColourPictureKeepsItsColoursAtEverySizeAndFit) {
  const QByteArray bytes = twoColourBand();
  {
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    // Guards the premise: unless the PNG reads back as an image with a colour table, the sizes
    // below would not try the scaling of such images at all.
    ASSERT_EQ(reader.read().format(), QImage::Format_Mono) << "the picture is not one of two colours";
  }
  PictureServer server;
  server.answerWith(200, bytes);
  PictureCache cache(folder.path());
  struct Case {
    QSize size;
    PictureFit fit;
  };
  // Shrinking by each fit, one Cover that also has to cut, and an empty size. For 100 × 60 the 300
  // × 300 picture is scaled to 100 × 100 and loses 20 rows at the top and bottom, so the white
  // band still crosses the middle.
  const Case cases[] = {{{40, 40}, PictureFit::Cover},   {{56, 56}, PictureFit::Inside}, {{48, 48}, PictureFit::Width},
                        {{150, 150}, PictureFit::Cover}, {{100, 60}, PictureFit::Cover}, {{0, 0}, PictureFit::Inside}};
  for (const Case& each : cases) {
    SCOPED_TRACE(
        QStringLiteral("%1x%2 fit %3").arg(each.size.width()).arg(each.size.height()).arg(int(each.fit)).toStdString());
    const QImage picture = load(cache, server.url().toString(), each.size, each.fit).toImage();
    ASSERT_FALSE(picture.isNull());
    // The corner is red and the middle white, as in the picture: no dither of black.
    const QColor corner = picture.pixelColor(2, 2);
    const QColor middle = picture.pixelColor(picture.width() / 2, picture.height() / 2);
    EXPECT_GT(corner.red(), 230);
    EXPECT_LT(corner.green(), 25);
    EXPECT_LT(corner.blue(), 25);
    EXPECT_GT(middle.lightness(), 230);
    // Red has a lightness of about 127 and white 255, and blends of the two lie between, so a
    // pixel under 40 can only come from a colour the picture does not have.
    int black = 0;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x)
        if (picture.pixelColor(x, y).lightness() < 40) ++black;
    EXPECT_EQ(black, 0);
  }
}

TEST_F(PictureCacheTest, EachSizeIsDecodedOnceOffTheUiThread) {
  PictureServer server;
  server.answerWith(200, halves(QSize(200, 100)));
  const QString address = server.url().toString();
  PictureCache cache(folder.path());
  QList<QThread*> threads;
  // The observer is told the thread of each decode; the list is compared with the test's own
  // thread, which is the UI thread, at the end.
  cache.setDecodeObserver([&threads](QThread* thread) { threads.append(thread); });

  // Two waits at once for one size share one download and one decode.
  PictureRequest* one = cache.request(address, QSize(50, 50), PictureFit::Inside, &cache);
  PictureRequest* two = cache.request(address, QSize(50, 50), PictureFit::Inside, &cache);
  // The spies are attached after both requests were made, so finished must not be emitted from
  // within request(); the wait below would otherwise run out.
  QSignalSpy oneDone(one, &PictureRequest::finished);
  QSignalSpy twoDone(two, &PictureRequest::finished);
  ASSERT_TRUE(waitUntil([&] { return oneDone.size() == 1 && twoDone.size() == 1; }));
  // 200 × 100 into 50 × 50 is scaled by a quarter, to 50 × 25.
  EXPECT_EQ(oneDone.at(0).at(0).value<QPixmap>().size(), QSize(50, 25));
  EXPECT_EQ(cache.decodeCount(), 1);
  // Asked again: from memory, at once and without a decode.
  EXPECT_EQ(cache.cached(address, QSize(50, 50)).size(), QSize(50, 25));
  EXPECT_EQ(load(cache, address, QSize(50, 50)).size(), QSize(50, 25));
  EXPECT_EQ(cache.decodeCount(), 1);

  // Another size and fit: one more decode, from the disk copy.
  const QImage covered = load(cache, address, QSize(40, 40), PictureFit::Cover).toImage();
  EXPECT_EQ(covered.size(), QSize(40, 40));
  // Cover scales 200 × 100 to 80 × 40 and keeps the middle 40 columns, 20 to 59. The colours meet
  // at column 40, which is 20 after the cut, so both edges show their own colour; a cut from the
  // left would be red throughout.
  EXPECT_EQ(covered.pixelColor(2, 20), QColor(Qt::red));
  EXPECT_EQ(covered.pixelColor(37, 20), QColor(Qt::blue));
  // A default QSize is invalid and asks for the picture at its own size.
  EXPECT_EQ(load(cache, address, QSize()).size(), QSize(200, 100));
  // As wide as asked and as high as its shape gives, up to the height asked.
  EXPECT_EQ(load(cache, address, QSize(60, 100), PictureFit::Width).size(), QSize(60, 30));
  // At 300 wide the picture would be 150 high, so it is cut to 120. Only rows go: red and blue
  // still reach the left and right edges.
  const QImage cut = load(cache, address, QSize(300, 120), PictureFit::Width).toImage();
  EXPECT_EQ(cut.size(), QSize(300, 120));
  EXPECT_EQ(cut.pixelColor(2, 60), QColor(Qt::red));
  EXPECT_EQ(cut.pixelColor(297, 60), QColor(Qt::blue));
  // One decode each for 50 × 50 Inside, 40 × 40 Cover, the picture's own size, 60 × 100 Width and
  // 300 × 120 Width, all from the single download.
  EXPECT_EQ(cache.decodeCount(), 5);
  EXPECT_EQ(server.requests(), 1);

  ASSERT_EQ(threads.size(), 5);
  for (QThread* thread : threads) EXPECT_NE(thread, QThread::currentThread());
}

TEST_F(PictureCacheTest, PaintingCodeGetsAPlaceholderThenASignal) {
  PictureServer server;
  server.answerWith(200, PictureServer::png(QSize(30, 30), Qt::blue));
  PictureServer broken;
  broken.answerWith(500, "down", "text/plain");
  PictureCache cache(folder.path());
  QSignalSpy arrived(&cache, &PictureCache::pictureArrived);
  QSignalSpy failed(&cache, &PictureCache::pictureFailed);
  const QString address = server.url().toString();

  // A null pixmap tells the painting code to draw its placeholder; the same call has started the
  // load, whose end is announced by pictureArrived.
  EXPECT_TRUE(cache.pictureFor(address, QSize(30, 30)).isNull());
  EXPECT_TRUE(cache.pictureFor(address, QSize(30, 30)).isNull());  // asked while painting again: one load
  ASSERT_TRUE(waitUntil([&] { return arrived.size() == 1; }));
  EXPECT_EQ(arrived.at(0).at(0).toString(), address);
  EXPECT_EQ(cache.pictureFor(address, QSize(30, 30)).size(), QSize(30, 30));
  EXPECT_EQ(server.requests(), 1);

  const QString brokenAddress = broken.url().toString();
  EXPECT_TRUE(cache.pictureFor(brokenAddress, QSize(30, 30)).isNull());
  ASSERT_TRUE(waitUntil([&] { return failed.size() == 1; }));
  EXPECT_TRUE(cache.hasFailed(brokenAddress, QSize(30, 30)));
  // Painting again does not hammer a broken address.
  EXPECT_TRUE(cache.pictureFor(brokenAddress, QSize(30, 30)).isNull());
  // A request started by the call above would need the event loop to go out, so the loop gets a
  // turn before the count is read.
  QCoreApplication::processEvents();
  EXPECT_EQ(broken.requests(), 1);
  // A failure is remembered for an address and size until retry() forgets it. The retry and the
  // paint call after it together cost one request, which makes two in all.
  cache.retry(brokenAddress, QSize(30, 30));
  EXPECT_TRUE(cache.pictureFor(brokenAddress, QSize(30, 30)).isNull());
  ASSERT_TRUE(waitUntil([&] { return failed.size() == 2; }));
  EXPECT_EQ(broken.requests(), 2);
}

TEST_F(PictureCacheTest, MemoryStaysWithinItsBound) {
  PictureServer server;
  server.answerWith(200, PictureServer::png(QSize(64, 64), Qt::red));
  PictureCache cache(folder.path());
  // One 64 × 64 picture is 16 KiB of pixels; the bound holds one, not two.
  cache.setMemoryLimit(24 * 1024);
  // The server answers any path with the same picture, so two paths give two entries of equal
  // weight in the cache.
  const QString first = server.url(QStringLiteral("/a.png")).toString();
  const QString second = server.url(QStringLiteral("/b.png")).toString();
  load(cache, first, QSize());
  EXPECT_FALSE(cache.cached(first, QSize()).isNull());
  load(cache, second, QSize());
  EXPECT_FALSE(cache.cached(second, QSize()).isNull());
  // Two pictures would need 32 KiB of the 24 allowed, so the older one has gone from memory to
  // make room for the newer.
  EXPECT_TRUE(cache.cached(first, QSize()).isNull());
}

TEST_F(PictureCacheTest, WithdrawingTheLastWaitStopsTheDownloadOnly) {
  PictureServer server;
  server.holdRequests();
  PictureCache cache(folder.path());
  const QString address = server.url().toString();
  // Two sizes of one address wait on a single download, hence one request at the server. Deleting
  // a request object is how a caller withdraws its wait.
  auto* kept = cache.request(address, QSize(8, 8), PictureFit::Inside, &cache);
  auto* dropped = cache.request(address, QSize(16, 16), PictureFit::Inside, &cache);
  ASSERT_TRUE(waitUntil([&] { return server.requests() == 1; }));
  delete dropped;
  EXPECT_EQ(openReplies(), 1);  // the other size still waits
  delete kept;
  // Unlike the check before it, this one waits, because the reply may need turns of the event loop
  // before it is gone.
  EXPECT_TRUE(waitUntil([] { return openReplies() == 0; }));
  server.dropHeld();
}

TEST(PictureAddress, OnlyWebAddressesAndTheBackendsHostTakesItsScheme) {
  // The host and scheme come from the configuration, so the expectations hold whichever backend is
  // set.
  const QUrl backend(config::backendBaseUrl());
  const QString host = backend.host();
  EXPECT_EQ(PictureCache::resolve(QStringLiteral("http://%1/uploads/a.png").arg(host)).scheme(), backend.scheme());
  EXPECT_EQ(PictureCache::resolve(QStringLiteral("http://pictures.example.org/a.png")),
            QUrl(QStringLiteral("http://pictures.example.org/a.png")));
  EXPECT_EQ(PictureCache::resolve(QStringLiteral("https://pictures.example.org/a.png")),
            QUrl(QStringLiteral("https://pictures.example.org/a.png")));
  // A service of its own on another port of that host keeps its scheme.
  EXPECT_EQ(PictureCache::resolve(QStringLiteral("http://%1:5999/a.png").arg(host)).scheme(), QStringLiteral("http"));
  EXPECT_TRUE(PictureCache::resolve(QStringLiteral("file:///etc/passwd")).isEmpty());
  EXPECT_TRUE(PictureCache::resolve(QStringLiteral("/uploads/a.png")).isEmpty());
  EXPECT_TRUE(PictureCache::resolve(QStringLiteral("null")).isEmpty());
  EXPECT_TRUE(PictureCache::resolve(QStringLiteral("http://")).isEmpty());
}
