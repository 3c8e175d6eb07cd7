#include "lists/bubble_picture.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QAbstractItemView>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include "look/app_icon.h"
#include "look/app_theme.h"
#include "records/message_model.h"
#include "services/picture_cache.h"
#include "widgets/progress_ring.h"

namespace {

constexpr int kRing = 36;

}  // namespace

BubblePicture::BubblePicture(QAbstractItemView* view)
    : QObject(view), m_view(view), m_ringTurn(new QVariantAnimation(this)) {
  m_ringTurn->setStartValue(0.0);
  m_ringTurn->setEndValue(1.0);
  m_ringTurn->setDuration(ProgressRing::kCycleMs);
  // Loops until turnRings() stops it; the first paint of a loading picture starts it.
  m_ringTurn->setLoopCount(-1);
  connect(m_ringTurn, &QVariantAnimation::valueChanged, this, &BubblePicture::turnRings);
  // The cache is shared, so arrivals of another fit or size are passed over. The box is worked out
  // anew at each signal, to follow the view's present pixel ratio.
  connect(&PictureCache::instance(), &PictureCache::pictureArrived, this,
          [this](const QString& address, QSize size, PictureFit fit) {
            if (fit != PictureFit::Width || size != pixelBox()) return;
            noteHeight(address, PictureCache::instance().cached(address, size, fit));
            m_view->viewport()->update();
          });
  connect(&PictureCache::instance(), &PictureCache::pictureFailed, this,
          [this](const QString&, QSize size, PictureFit fit, const QString&) {
            if (fit == PictureFit::Width && size == pixelBox()) m_view->viewport()->update();
          });
}

bool BubblePicture::shows(const bubble_layout::RowInputs& in) {
  if (in.deleted || !in.message || !in.message->messageType) return false;
  // Asked of every row: only a kind of five letters is upper-cased to be compared.
  const QString& kind = *in.message->messageType;
  return kind.size() == 5 && kind.toUpper() == QLatin1String("IMAGE");
}

// At a pixel ratio of 1.5 this is 330 by 495. Requests, failure queries and the signal filters
// must all use this same size, or an arrival would not match its request.
QSize BubblePicture::pixelBox() const { return (QSizeF(kWidth, kMaxHeight) * m_view->devicePixelRatioF()).toSize(); }

int BubblePicture::heightFor(const QString& address) const { return m_heights.value(address, kLoadingHeight); }

// A null picture leaves the kept height alone. At a ratio of 2, a picture 500 pixels high gives
// 250, and one 90 high gives 45, raised to 60.
void BubblePicture::noteHeight(const QString& address, const QPixmap& picture) const {
  if (picture.isNull()) return;
  const int height =
      std::clamp(int(std::lround(picture.height() / m_view->devicePixelRatioF())), kMinHeight, kMaxHeight);
  const auto kept = m_heights.constFind(address);
  if (kept != m_heights.cend() && *kept == height) return;
  m_heights.insert(address, height);
  // Emitted after the insert, so that a slot calling heightFor() reads the new height.
  emit const_cast<BubblePicture*>(this)->heightsChanged();
}

void BubblePicture::paintPicture(QPainter* painter, const QRect& box, const QPixmap& picture, bool dark) {
  QPainterPath clip;
  clip.addRoundedRect(box, 8, 8);
  painter->save();
  painter->setClipPath(clip, Qt::IntersectClip);
  if (picture.isNull()) {
    painter->fillRect(box, AppTheme::withOpacity(dark ? Qt::white : Qt::black, dark ? 0.08 : 0.06));
    AppIcon::paint(*painter, QRectF(box.center() - QPointF(16, 16), QSizeF(32, 32)), QStringLiteral("image"),
                   AppTheme::grey(), 32);
  } else {
    // Cropped to fill the box, keeping the picture's proportions.
    const QSize scaled = picture.size().scaled(box.size(), Qt::KeepAspectRatioByExpanding);
    // Centres the enlarged picture, and the clip cuts what hangs over: 440 by 60 in a box of 220
    // by 60 keeps its size and loses 110 at each side.
    const QRect target(box.center() - QPoint(scaled.width() / 2, scaled.height() / 2), scaled);
    painter->drawPixmap(target, picture);
  }
  painter->restore();
}

QPixmap BubblePicture::picture(const QString& address, State* state) const {
  PictureCache& cache = PictureCache::instance();
  const QSize box = pixelBox();
  // An empty address never reaches the cache and ends as Missing.
  const QPixmap shown = address.isEmpty() ? QPixmap() : cache.pictureFor(address, box, PictureFit::Width);
  noteHeight(address, shown);
  if (!shown.isNull())
    *state = State::Shown;
  else if (address.isEmpty() || cache.hasFailed(address, box, PictureFit::Width))
    *state = State::Missing;
  else
    *state = State::Loading;
  return shown;
}

BubblePicture::State BubblePicture::state(const QString& address) const {
  State state = State::Missing;
  picture(address, &state);
  return state;
}

bool BubblePicture::ringsTurning() const { return m_ringTurn->state() == QAbstractAnimation::Running; }

void BubblePicture::paint(QPainter* painter, const QRect& box, const QPoint& rowTopLeft, const QString& address,
                          bool dark) const {
  State state = State::Missing;
  const QPixmap shown = picture(address, &state);
  if (state != State::Loading) {
    paintPicture(painter, box, shown, dark);
    return;
  }
  QPainterPath clip;
  clip.addRoundedRect(box, 8, 8);
  painter->save();
  painter->setClipPath(clip, Qt::IntersectClip);
  painter->fillRect(box, AppTheme::withOpacity(dark ? Qt::white : Qt::black, dark ? 0.08 : 0.06));
  painter->restore();
  const QRectF ring(QPointF(box.center()) - QPointF(kRing / 2.0, kRing / 2.0), QSizeF(kRing, kRing));
  ProgressRing::paintArc(*painter, ring, AppTheme::current().primary, 4, m_ringTurn->currentValue().toDouble());
  // The ring stands in the row's coordinates but update() wants the viewport's, hence the shift.
  // Areas of several rows add up until the next tick.
  m_rings += ring.toAlignedRect().translated(rowTopLeft).adjusted(-1, -1, 1, 1);
  if (m_ringTurn->state() != QAbstractAnimation::Running) m_ringTurn->start();
}

void BubblePicture::turnRings() {
  // Rings no longer painted (their pictures came, or they left the view) stop the turning.
  if (m_rings.isEmpty()) {
    m_ringTurn->stop();
    return;
  }
  // Emptied before the repaint, so that only rings painted again are there at the next tick.
  m_view->viewport()->update(std::exchange(m_rings, QRegion()));
}
