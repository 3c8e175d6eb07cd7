/*
 * Loads pictures by address and size, looking in memory first, then on disk, then on the network.
 * A load lives as one entry in m_pending from start() until onDecoded() or fail() takes it out,
 * and later callers for the same key join that entry. Downloads are kept apart in m_fetches by
 * URL, so several sizes of one picture share a download but are decoded separately. Bookkeeping
 * and signals stay on the cache's thread; worker threads only decode and scale, and queue their
 * result back. forgetAll() raises a generation number by which late decodes are recognised and
 * started again.
 */
#include "services/picture_cache.h"

#include <algorithm>
#include <cmath>

#include <qcoro/qcorosignal.h>
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include "config/app_config.h"
#include "support/clock.h"
#include "support/http.h"
#include "support/log.h"

namespace {

constexpr qint64 kDefaultMemoryLimit = 64LL * 1024 * 1024;
constexpr qint64 kDiskLimit = 200LL * 1024 * 1024;
// A picture larger than this is not a chat picture; its download is stopped.
constexpr qint64 kLargestDownload = 40LL * 1024 * 1024;

PictureCache* processCache = nullptr;

void endProcessCache() {
  delete processCache;
  processCache = nullptr;
}

// Runs on a worker thread: QImage only, no pixmap, nothing of the cache.
QImage decodeAndScale(const QByteArray& bytes, QSize size, PictureFit fit, QString* failure) {
  // The shallow copy shares the bytes and gives QBuffer the non-const array it asks for.
  QByteArray data = bytes;
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  // Applies the orientation stored in the picture, so the width and height used for scaling below
  // are those of the upright image.
  reader.setAutoTransform(true);
  QImage image = reader.read();
  if (image.isNull()) {
    *failure = QStringLiteral("not a picture (%1)").arg(reader.errorString());
    return {};
  }
  if (!size.isValid() || size.isEmpty()) return image;
  // A picture of a colour table (a two-colour PNG is 1 bit a pixel) is scaled
  // in its own format, which dithers it to black and white: it is scaled in
  // full colour instead.
  if (!image.colorTable().isEmpty())
    image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
  if (fit == PictureFit::Inside) return image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  if (fit == PictureFit::Width) {
    // For a 400x1000 picture and a size of 200x300, the aspect gives 200 * 1000 / 400 = 500,
    // clamped to 300, and the crop below then cuts off the rest. A 400x300 picture gives 150, and
    // nothing is cut. The lower bound of 1 keeps very flat pictures from vanishing.
    const int height =
        std::clamp(int(std::lround(qint64(size.width()) * image.height() / double(image.width()))), 1, size.height());
    size.setHeight(height);
  }
  // Scales until both sides cover the size, then cuts out the middle: 400x300 for 100x100 becomes
  // 133x100, and the copy starts at x = (133 - 100) / 2 = 16.
  const QImage covering = image.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
  return covering.copy((covering.width() - size.width()) / 2, (covering.height() - size.height()) / 2, size.width(),
                       size.height());
}

// The unit must match the limits given to m_memory.setMaxCost(). A 512x512 pixmap costs 512 * 512
// * 4 / 1024 = 1024; the product is taken in 64 bits so that large pictures do not overflow it.
int costOf(const QPixmap& pixmap) {
  // Kibibytes of pixels, at least one so that every entry counts.
  return qMax(1, int(qint64(pixmap.width()) * pixmap.height() * 4 / 1024));
}

}  // namespace

// --- PictureRequest

PictureRequest::PictureRequest(PictureCache* cache, QString key, QObject* owner)
    : QObject(owner), m_cache(cache), m_key(std::move(key)) {}

PictureRequest::~PictureRequest() {
  // A request that has reported has no wait left to withdraw, and the guarded pointer is null when
  // the cache went first.
  if (!m_done && m_cache) m_cache->withdraw(m_key, this);
}

void PictureRequest::report(const QPixmap& picture, const QString& failure) {
  if (m_done) return;
  // Set before the signal, so a slot that destroys the request does not trigger a withdrawal, and
  // a nested report is ignored.
  m_done = true;
  emit finished(picture, failure);
}

// --- PictureCache

PictureCache::PictureCache(QString folder, QObject* parent) : QObject(parent), m_folder(std::move(folder)) {
  m_memory.setMaxCost(int(kDefaultMemoryLimit / 1024));
  // Half the cores, but from one to three threads: 2 cores give 1, 8 cores give 3.
  m_decoders.setMaxThreadCount(qBound(1, QThread::idealThreadCount() / 2, 3));
}

PictureCache::~PictureCache() {
  // Workers still decoding report to this object; let them end first.
  m_decoders.waitForDone();
  // endFetch() disconnects before it aborts; otherwise onFetched() would take entries out of
  // m_fetches while this loop walks over it.
  for (Fetch& fetch : m_fetches) endFetch(fetch, this);
}

PictureCache& PictureCache::instance() {
  if (!processCache) {
    processCache = new PictureCache;
    // Runs as the application object is destroyed, so the cached pixmaps do not outlive it into
    // static destruction.
    qAddPostRoutine(endProcessCache);
  }
  return *processCache;
}

QUrl PictureCache::resolve(const QString& address) {
  const QString trimmed = address.trimmed();
  if (!trimmed.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) &&
      !trimmed.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
    return {};
  const QUrl given(trimmed);
  if (!given.isValid() || given.host().isEmpty()) return {};
  // Another port on the backend's host is another service (a picture server
  // beside it, say), which keeps its own scheme.
  const QUrl backend(config::backendBaseUrl());
  // Without an explicit port the backend counts as 80 for http and 443 otherwise. With an https
  // backend on its default port, an address with port 8080 is returned as given, while one with no
  // port, 443 or 80 goes on to config::backendAddress().
  const int backendPort = backend.port(backend.scheme() == QLatin1String("http") ? 80 : 443);
  if (given.port() != -1 && given.port() != backendPort && given.port() != 80) return given;
  return QUrl(config::backendAddress(trimmed));
}

QString PictureCache::keyOf(const QString& address, QSize size, PictureFit fit) {
  // Every empty or invalid size becomes the same -1x-1, so all requests for the picture's own size
  // share one entry.
  const QSize shown = size.isValid() && !size.isEmpty() ? size : QSize();
  // The address is filled in last, so percent sequences in it, such as %20, cannot be mistaken for
  // placeholders of a later arg(). A covering 120x80 picture gets a key beginning "120x80:c:".
  return QStringLiteral("%1x%2:%3:%4")
      .arg(shown.width())
      .arg(shown.height())
      .arg(fit == PictureFit::Cover   ? 'c'
           : fit == PictureFit::Width ? 'w'
                                      : 'i')
      .arg(address);
}

QNetworkDiskCache& PictureCache::disk() {
  // Created on first need, so onDecoded() checks m_disk before it removes a copy.
  if (!m_disk) {
    QString folder = m_folder;
    if (folder.isEmpty())
      folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/pictures");
    QDir().mkpath(folder);
    m_disk = std::make_unique<QNetworkDiskCache>();
    m_disk->setCacheDirectory(folder);
    m_disk->setMaximumCacheSize(kDiskLimit);
  }
  return *m_disk;
}

QPixmap PictureCache::cached(const QString& address, QSize size, PictureFit fit) {
  if (const QPixmap* found = m_memory.object(keyOf(address, size, fit))) return *found;
  return {};
}

PictureRequest* PictureCache::request(const QString& address, QSize size, PictureFit fit, QObject* owner) {
  const QString key = keyOf(address, size, fit);
  auto* request = new PictureRequest(this, key, owner);
  if (const QPixmap* found = m_memory.object(key)) {
    // Copied now because the cache may evict its entry before the timer fires. With the request as
    // the timer's context, nothing is reported if it is destroyed first.
    const QPixmap picture = *found;
    QTimer::singleShot(0, request, [request, picture] { request->report(picture, {}); });
    return request;
  }
  // An explicit request is a new try, so it also lifts the block that an earlier failure put on
  // pictureFor().
  m_failed.remove(key);
  // Must be asked before the next line, where operator[] creates the entry.
  const bool started = m_pending.contains(key);
  m_pending[key].requests.append(request);
  if (!started) start(key, address, size, fit);
  return request;
}

// The arguments are taken by value because the coroutine outlives the call that started it.
QCoro::Task<QPixmap> PictureCache::load(QString address, QSize size, PictureFit fit) {
  QPointer<PictureRequest> waiting = request(address, size, fit, this);
  PictureRequest* request = waiting;
  const auto [picture, failure] = co_await qCoro(request, &PictureRequest::finished);
  // The coroutine can resume from inside the request's own signal, so the request is deleted later
  // rather than here.
  if (waiting) waiting->deleteLater();
  if (picture.isNull()) throw PictureError(failure.toStdString());
  co_return picture;
}

QPixmap PictureCache::pictureFor(const QString& address, QSize size, PictureFit fit) {
  const QString key = keyOf(address, size, fit);
  if (const QPixmap* found = m_memory.object(key)) return *found;
  // Stops repeated paints from starting a failed load over and over; retry(), request() or
  // forgetAll() clears the mark.
  if (m_failed.contains(key)) return {};
  const bool started = m_pending.contains(key);
  // Painters have no request object. This flag keeps the load alive in withdraw() and makes its
  // outcome a signal of the cache.
  m_pending[key].painterWaits = true;
  if (!started) start(key, address, size, fit);
  return {};
}

bool PictureCache::hasFailed(const QString& address, QSize size, PictureFit fit) const {
  return m_failed.contains(keyOf(address, size, fit));
}

void PictureCache::retry(const QString& address, QSize size, PictureFit fit) {
  // Starts nothing by itself; the next pictureFor() does.
  m_failed.remove(keyOf(address, size, fit));
}

// Counted in KiB like costOf(), and never below 1. Lowering the bound evicts entries at once.
void PictureCache::setMemoryLimit(qint64 bytes) { m_memory.setMaxCost(int(qMax<qint64>(1, bytes / 1024))); }

void PictureCache::clearMemory() { m_memory.clear(); }

void PictureCache::forgetAll() {
  // Decodes already running carry the old number, so onDecoded() discards their images and loads
  // them again.
  ++m_generation;
  m_memory.clear();
  m_failed.clear();
  disk().clear();
  // A download under way may bring the old picture: it starts anew.
  const QList<QUrl> under = m_fetches.keys();
  // Walks a copy of the keys because the body removes and inserts entries in m_fetches. Waiting
  // requests stay in m_pending and are served by the new download.
  for (const QUrl& url : under) {
    Fetch stopped = m_fetches.take(url);
    endFetch(stopped, this);
    fetch(url);
  }
  // Comes last, so listeners that ask again at once find memory and disk already emptied.
  emit forgotten();
}

void PictureCache::setDecodeObserver(std::function<void(QThread*)> observer) {
  // Each decode holds its own share of the observer, so replacing it here does not destroy a
  // function a worker is still calling. The observer runs on the worker thread.
  m_observer = observer ? std::make_shared<std::function<void(QThread*)>>(std::move(observer)) : nullptr;
}

void PictureCache::start(const QString& key, const QString& address, QSize size, PictureFit fit) {
  // Both callers have already created the entry, with its waiters in it; this fills in the rest. A
  // restart from onDecoded() passes the entry's own values back in.
  Pending& pending = m_pending[key];
  pending.address = address;
  pending.url = resolve(address);
  pending.size = size;
  pending.fit = fit;
  if (pending.url.isEmpty()) {
    // Reported in a later turn like every other outcome.
    QTimer::singleShot(0, this, [this, key] { fail(key, QStringLiteral("not a web address")); });
    return;
  }
  // The caller owns the device that data() returns; it is null when the disk holds no copy.
  if (std::unique_ptr<QIODevice> stored{disk().data(pending.url)}) {
    decode(key, stored->readAll());
    return;
  }
  // Another size of the same picture may already be downloading. onFetched() serves every entry
  // with this URL, so a second download is not needed.
  if (!m_fetches.value(pending.url).reply) fetch(pending.url);
}

void PictureCache::fetch(const QUrl& url) {
  QNetworkRequest request(url);
  // Our own disk copy decides; the answer is only ever read once.
  request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  QNetworkReply* reply = httpClient().get(request);
  // Tells this download from an earlier or later one of the same URL, so an old quiet watch cannot
  // abort its successor.
  const quint64 serial = ++m_fetchSerial;
  m_fetches.insert(url, Fetch{.reply = reply, .serial = serial});
  watchForQuiet(url, serial);
  connect(reply, &QNetworkReply::downloadProgress, this, [this, url, reply](qint64 received, qint64 total) {
    // The total is -1 when the server names no length, so the bytes received are checked as well.
    if (received > kLargestDownload || total > kLargestDownload) {
      reply->abort();
      return;
    }
    if (const auto found = m_fetches.find(url); found != m_fetches.end()) found->received = received;
  });
  connect(reply, &QNetworkReply::finished, this, [this, url] { onFetched(url); });
}

void PictureCache::watchForQuiet(const QUrl& url, quint64 serial) {
  // Nothing cancels this call: it finds the cache gone, or the download ended
  // (or another one of the address under way), and does nothing then.
  Clock::current().callAfter(m_quietLimit, [cache = QPointer<PictureCache>(this), url, serial] {
    if (!cache) return;
    const auto found = cache->m_fetches.find(url);
    if (found == cache->m_fetches.end() || found->serial != serial || !found->reply) return;
    // Compares with the count at the previous look. With a limit of 20 s, 5000 bytes at the first
    // look differ from 0 and the watch goes on; still 5000 at 40 s means quiet. A stall is
    // therefore noticed between one and two limits after the last byte.
    if (found->received != found->receivedAtLook) {
      found->receivedAtLook = found->received;
      cache->watchForQuiet(url, serial);
      return;
    }
    // Set before the abort, because onFetched() runs inside it and reads the flag to name the
    // reason.
    found->wentQuiet = true;
    found->reply->abort();  // reports "finished" at once
  });
}

void PictureCache::endFetch(Fetch& fetch, QObject* listener) {
  if (!fetch.reply) return;
  // Aborting reports "finished" at once; nobody is left to hear it.
  fetch.reply->disconnect(listener);
  // The entry in m_fetches is the caller's to remove; only the destructor leaves it in place.
  fetch.reply->abort();
  fetch.reply->deleteLater();
}

void PictureCache::onFetched(const QUrl& url) {
  // Taken out first, so a load started by a slot further down begins a fresh download instead of
  // joining this finished one.
  const Fetch fetch = m_fetches.take(url);
  QPointer<QNetworkReply> reply = fetch.reply;
  if (!reply) return;
  reply->deleteLater();
  // Stays 0 when no HTTP answer came, which is how a network error is told from an error status
  // below.
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  QString failure;
  QByteArray bytes;
  // Tested before the cancelled case, since the quiet watch also ends the download by aborting it.
  if (fetch.wentQuiet)
    failure = QStringLiteral("no answer for %1 s").arg(m_quietLimit.count() / 1000.0);
  else if (reply->error() == QNetworkReply::OperationCanceledError)
    failure = QStringLiteral("the download was stopped");
  else if (reply->error() != QNetworkReply::NoError && status == 0)
    failure = reply->errorString();
  else if (status < 200 || status > 299)
    failure = QStringLiteral("the server answered %1").arg(status);
  else
    bytes = reply->readAll();

  if (failure.isEmpty()) {
    QNetworkCacheMetaData meta;
    meta.setUrl(url);
    meta.setSaveToDisk(true);
    meta.setLastModified(QDateTime::currentDateTimeUtc());
    // A null device means the disk cache will not store this; the waiters are still served from
    // `bytes`. insert() takes over the device.
    if (QIODevice* copy = disk().prepare(meta)) {
      copy->write(bytes);
      disk().insert(copy);
    }
  }
  // Works on a copy of the keys, because fail() emits signals whose slots may add or withdraw
  // entries. Each key is looked up again for the same reason.
  const QStringList keys = m_pending.keys();
  for (const QString& key : keys) {
    auto found = m_pending.find(key);
    // Entries already decoding have their bytes and are left alone.
    if (found == m_pending.end() || found->url != url || found->stage != Stage::Fetching) continue;
    if (failure.isEmpty())
      decode(key, bytes);
    else
      fail(key, failure);
  }
}

void PictureCache::decode(const QString& key, const QByteArray& bytes) {
  Pending& pending = m_pending[key];
  // From here withdraw() leaves the entry in place, and a finished download passes it over.
  pending.stage = Stage::Decoding;
  // Copied out because the worker must not touch m_pending, which belongs to the cache's thread.
  const QSize size = pending.size;
  const PictureFit fit = pending.fit;
  const std::shared_ptr<std::function<void(QThread*)>> observer = m_observer;
  const quint64 generation = m_generation;
  ++m_decodes;
  m_decoders.start([this, key, bytes, size, fit, observer, generation] {
    if (observer) (*observer)(QThread::currentThread());
    QString failure;
    const QImage image = decodeAndScale(bytes, size, fit, &failure);
    // Back to the cache's own thread; the destructor waits for this job, and
    // an event for a destroyed object is dropped.
    QMetaObject::invokeMethod(
        this, [this, key, image, failure, generation] { onDecoded(key, image, failure, generation); },
        Qt::QueuedConnection);
  });
}

void PictureCache::onDecoded(const QString& key, const QImage& image, const QString& failure, quint64 generation) {
  if (generation != m_generation) {
    // Decoded from bytes that were forgotten meanwhile: fetched again.
    const auto found = m_pending.find(key);
    if (found == m_pending.end()) return;
    // Back to the first stage, so that onFetched() will serve the entry again; its waiters are
    // kept.
    found->stage = Stage::Fetching;
    start(key, found->address, found->size, found->fit);
    return;
  }
  if (image.isNull()) {
    // Bytes that are not a picture are not kept for the next try.
    const auto found = m_pending.constFind(key);
    if (found != m_pending.constEnd() && m_disk) m_disk->remove(found->url);
    fail(key, failure);
    return;
  }
  // Removed before anyone is told, so a slot that asks again finds the picture in memory or starts
  // a new load, not this finished entry.
  const Pending pending = m_pending.take(key);
  const QPixmap picture = QPixmap::fromImage(image);
  // The cache owns this pixmap and deletes it at once if it costs more than the whole bound, so
  // the waiters get the local copy.
  m_memory.insert(key, new QPixmap(picture), costOf(picture));
  for (const QPointer<PictureRequest>& request : pending.requests)
    if (request) request->report(picture, {});
  if (pending.painterWaits) emit pictureArrived(pending.address, pending.size, pending.fit);
}

void PictureCache::fail(const QString& key, const QString& failure) {
  const auto found = m_pending.constFind(key);
  // The wait may have been withdrawn before a queued failure arrives.
  if (found == m_pending.constEnd()) return;
  const Pending pending = m_pending.take(key);
  const QString reason = QStringLiteral("%1: %2").arg(pending.address, failure);
  logLine(QStringLiteral("⚠️ Picture not loaded: ") + reason);
  for (const QPointer<PictureRequest>& request : pending.requests)
    if (request) request->report({}, reason);
  // Only painters need the failure remembered, as they ask on every paint; requests have been told
  // directly.
  if (pending.painterWaits) {
    m_failed.insert(key, reason);
    emit pictureFailed(pending.address, pending.size, pending.fit, reason);
  }
}

void PictureCache::withdraw(const QString& key, PictureRequest* request) {
  auto found = m_pending.find(key);
  if (found == m_pending.end()) return;
  // Also drops pointers to requests that are already gone.
  found->requests.removeIf([request](const QPointer<PictureRequest>& each) { return !each || each == request; });
  // A decode under way is not interrupted; its picture still goes into memory.
  if (!found->requests.isEmpty() || found->painterWaits || found->stage != Stage::Fetching) return;
  const QUrl url = found->url;
  m_pending.erase(found);
  // The URL is empty for an address that could not be resolved, which has no download. Otherwise
  // another size of the picture may still need this one.
  if (url.isEmpty() || anyoneWaitsFor(url)) return;
  if (m_fetches.contains(url)) {
    Fetch fetch = m_fetches.take(url);
    endFetch(fetch, this);
  }
}

bool PictureCache::anyoneWaitsFor(const QUrl& url) const {
  for (const Pending& pending : m_pending)
    if (pending.url == url) return true;
  return false;
}
