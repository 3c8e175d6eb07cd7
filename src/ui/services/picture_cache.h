#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>

#include <qcoro/qcorotask.h>
#include <QCache>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QThreadPool>
#include <QUrl>

class QNetworkDiskCache;
class QNetworkReply;
class QThread;

// How a picture is brought to the size asked for.
enum class PictureFit {
  Inside,  // the whole picture, as large as fits inside the size, its aspect kept
  Cover,   // fills the size exactly, its aspect kept, the overflow cut off evenly
  Width,   // as wide as the size, as high as its aspect gives up to the size's height, the rest cut off evenly
};

// Why a picture could not be had: not a web address, no answer, an answer
// that went quiet, an error status, or bytes that are not a picture.
class PictureError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One wait for one picture. It reports exactly once, always in a later turn of
// the event loop; destroying it withdraws the wait, and a download nobody waits
// for any more is stopped.
class PictureRequest : public QObject {
  Q_OBJECT
 public:
  ~PictureRequest() override;

  bool isDone() const { return m_done; }

 signals:
  // The picture, or a null pixmap and why there is none.
  void finished(const QPixmap& picture, const QString& failure);

 private:
  friend class PictureCache;
  PictureRequest(class PictureCache* cache, QString key, QObject* owner);
  void report(const QPixmap& picture, const QString& failure);

  QPointer<PictureCache> m_cache;
  QString m_key;
  bool m_done = false;
};

// The pictures of the conversation, the chat list and the avatars: fetched
// without a token through the one HTTP client, kept on disk under the user's
// cache folder, decoded on worker threads (never on the UI thread), scaled
// once per size and kept in memory within a bound. An address of the
// backend's own host is reached through the backend's configured scheme.
//
// The disk copy is trusted once made, until forgetAll(): the service may keep
// a picture's address when a new picture is uploaded for it.
//
// A download that goes quiet (nothing arrives during a whole quiet limit, on
// the current Clock) is given up and fails, so that whoever waits shows the
// picture as missing instead of waiting for ever.
class PictureCache : public QObject {
  Q_OBJECT
 public:
  // `folder` holds the disk copies; empty means "pictures" in the user's cache folder.
  explicit PictureCache(QString folder = {}, QObject* parent = nullptr);
  ~PictureCache() override;

  // The process-wide cache, made on first use.
  static PictureCache& instance();

  // The address fetched for `address`: only http and https addresses are
  // fetched (a service text never opens a local file); an invalid or other
  // address gives an empty URL.
  static QUrl resolve(const QString& address);

  // `size` in device pixels; an empty size means the picture's own size.
  // The picture when it is in memory now, else a null pixmap.
  QPixmap cached(const QString& address, QSize size, PictureFit fit = PictureFit::Inside);
  // Starts or joins the load of the picture; the request is a child of `owner`.
  PictureRequest* request(const QString& address, QSize size, PictureFit fit, QObject* owner);
  // The same, awaited; a failure throws PictureError.
  QCoro::Task<QPixmap> load(QString address, QSize size, PictureFit fit = PictureFit::Inside);
  // For painting code that cannot wait: the picture when it is in memory;
  // otherwise a null pixmap, the load starts (once), and pictureArrived or
  // pictureFailed follows, so the painter asks again. A failed picture is
  // not tried again until retry().
  QPixmap pictureFor(const QString& address, QSize size, PictureFit fit = PictureFit::Inside);
  bool hasFailed(const QString& address, QSize size, PictureFit fit = PictureFit::Inside) const;
  void retry(const QString& address, QSize size, PictureFit fit = PictureFit::Inside);

  // How long a download may go without a byte arriving.
  static constexpr std::chrono::milliseconds kDefaultQuietLimit{20'000};
  void setQuietLimit(std::chrono::milliseconds limit) { m_quietLimit = limit; }

  // The memory bound, in bytes of decoded pixels (64 MiB unless set).
  void setMemoryLimit(qint64 bytes);
  // Forgets the decoded pictures (the disk copies stay).
  void clearMemory();
  // Forgets every picture, in memory and on disk, and every failure; a
  // download or decode under way gives way to a new one. Whoever shows a
  // picture hears forgotten() and asks again, so a new picture at an
  // unchanged address shows everywhere.
  void forgetAll();

  // How many decodes ran; each decode also tells `observer` the thread it ran on.
  int decodeCount() const { return m_decodes.load(); }
  void setDecodeObserver(std::function<void(QThread*)> observer);

 signals:
  // A picture asked for through pictureFor() is in memory now, or failed.
  void pictureArrived(const QString& address, QSize size, PictureFit fit);
  void pictureFailed(const QString& address, QSize size, PictureFit fit, const QString& failure);
  // Every picture was forgotten: what is shown should be fetched again.
  void forgotten();

 private:
  friend class PictureRequest;
  enum class Stage { Fetching, Decoding };
  struct Pending {
    QString address;
    QUrl url;
    QSize size;
    PictureFit fit = PictureFit::Inside;
    Stage stage = Stage::Fetching;
    QList<QPointer<PictureRequest>> requests;
    bool painterWaits = false;
  };

  static QString keyOf(const QString& address, QSize size, PictureFit fit);
  QNetworkDiskCache& disk();
  void start(const QString& key, const QString& address, QSize size, PictureFit fit);
  void fetch(const QUrl& url);
  void onFetched(const QUrl& url);
  void decode(const QString& key, const QByteArray& bytes);
  void onDecoded(const QString& key, const QImage& image, const QString& failure, quint64 generation);
  void fail(const QString& key, const QString& failure);
  void withdraw(const QString& key, PictureRequest* request);
  bool anyoneWaitsFor(const QUrl& url) const;

  QString m_folder;
  std::unique_ptr<QNetworkDiskCache> m_disk;
  QCache<QString, QPixmap> m_memory;
  QHash<QString, Pending> m_pending;
  QHash<QString, QString> m_failed;  // key -> why, for pictureFor()
  // One download per address, and how much of it had arrived when the quiet
  // watch last looked.
  struct Fetch {
    QPointer<QNetworkReply> reply;
    quint64 serial = 0;
    qint64 received = 0;
    qint64 receivedAtLook = 0;
    bool wentQuiet = false;
  };
  void watchForQuiet(const QUrl& url, quint64 serial);
  static void endFetch(Fetch& fetch, QObject* listener);
  QHash<QUrl, Fetch> m_fetches;
  std::chrono::milliseconds m_quietLimit = kDefaultQuietLimit;
  quint64 m_fetchSerial = 0;
  quint64 m_generation = 0;  // counts forgetAll(); a decode of an earlier one is stale
  QThreadPool m_decoders;
  std::atomic<int> m_decodes{0};
  std::shared_ptr<std::function<void(QThread*)>> m_observer;
};
