/*
 * Previews a picture with zoom and pan above a caption bar, and sends it through the operation it
 * was given. The file is read and decoded on a pool thread; the result is queued back to the UI
 * thread, shown if the page still exists, and announced by imageLoadEnded, which swaps the ring
 * for the picture. A send covers the page but leaves its top bar usable, so the page may close
 * before the operation ends. Once the operation is over, a page still shown is removed whether it
 * succeeded or raised, and an error is passed on to the caller.
 */
#include "chat/attachments/image_preview_widget.h"

#include <QCoreApplication>
#include <QFile>
#include <QGraphicsPixmapItem>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QStackedLayout>
#include <QThreadPool>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "chat/attachments/busy_layer.h"
#include "chat/attachments/caption_bar.h"
#include "chat/attachments/preview_chrome.h"
#include "look/app_theme.h"
#include "navigation/navigator.h"
#include "support/async.h"
#include "support/log.h"
#include "widgets/eliding_label.h"
#include "widgets/progress_ring.h"

namespace {

// A picture view that the wheel zooms (around the pointer) and a drag pans.
class ZoomView : public QGraphicsView {
 public:
  explicit ZoomView(QWidget* parent) : QGraphicsView(parent) {
    setScene(new QGraphicsScene(this));
    setDragMode(QGraphicsView::ScrollHandDrag);
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    setFrameShape(QFrame::NoFrame);
    setBackgroundBrush(Qt::black);
    // The hidden bars still hold the scroll range that a hand drag moves, so panning works without
    // them.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setRenderHint(QPainter::SmoothPixmapTransform);
  }

  void show(const QImage& image) {
    scene()->clear();
    scene()->addPixmap(QPixmap::fromImage(image));
    // The scene rectangle is exactly the picture, because fit() takes the picture's size from it.
    scene()->setSceneRect(QRectF(QPointF(0, 0), image.size()));
    fit();
  }

 protected:
  void wheelEvent(QWheelEvent* event) override {
    const double factor = event->angleDelta().y() > 0 ? 1.15 : 1 / 1.15;
    // m11 is the current zoom, as the view is only ever scaled evenly on both axes.
    const double zoom = transform().m11() * factor;
    // The limits follow the fitted zoom: a picture fitted at 0.2 can go from 0.1 to 1.6. A step
    // that would pass a limit is dropped whole, not shortened to reach it.
    if (zoom < m_fitted * 0.5 || zoom > m_fitted * 8) return;
    scale(factor, factor);
    event->accept();
  }
  void resizeEvent(QResizeEvent* event) override {
    QGraphicsView::resizeEvent(event);
    // Fitting again on a resize discards the zoom and position the user had chosen.
    fit();
  }

 private:
  // The whole picture in view, never enlarged past its own size.
  void fit() {
    const QRectF picture = sceneRect();
    // Before a picture is loaded the scene is empty, and the division below would be by zero.
    if (picture.isEmpty() || viewport()->width() <= 0) return;
    // A 4000 x 3000 picture in an 800 x 900 viewport gives min(0.2, 0.3), so 0.2; a 200 x 100
    // picture there stays at 1.0.
    const double zoom = qMin(1.0, qMin(viewport()->width() / picture.width(), viewport()->height() / picture.height()));
    // scale() multiplies the current transform, so the old zoom has to be cleared first.
    resetTransform();
    scale(zoom, zoom);
    m_fitted = zoom;
    centerOn(picture.center());
  }

  double m_fitted = 1;
};

}  // namespace

ImagePreviewWidget::ImagePreviewWidget(QString file, QString fileName, QString initialCaption, SendOperation onSend,
                                       QWidget* parent)
    : Page(parent),
      m_file(std::move(file)),
      m_fileName(std::move(fileName)),
      m_onSend(std::move(onSend)),
      m_topBar(new QWidget(this)),
      m_close(new QPushButton(m_topBar)),
      m_loading(new ProgressRing(QColor::fromRgba(0xFF34B7F1), 3, this)),
      m_view(new ZoomView(this)),
      m_busyLayer(nullptr) {
  setObjectName(QStringLiteral("imagePreview"));
  QVBoxLayout* column = preview_chrome::blackColumn(this);

  m_topBar->setObjectName(QStringLiteral("previewBar"));
  auto* bar = new QHBoxLayout(m_topBar);
  bar->setContentsMargins(8, 8, 16, 8);
  preview_chrome::styleCloseButton(m_close);
  bar->addWidget(m_close);
  auto* title = new ElidingLabel(m_fileName, m_topBar);
  title->setObjectName(QStringLiteral("previewTitle"));
  title->setFont(AppTheme::current().font(18, QFont::Medium));
  QPalette titlePalette = title->palette();
  titlePalette.setColor(QPalette::WindowText, Qt::white);
  title->setPalette(titlePalette);
  bar->addWidget(title, 1);
  column->addWidget(m_topBar);

  auto* bodyHolder = new QWidget(this);
  auto* body = new QStackedLayout(bodyHolder);
  auto* loadingHolder = new QWidget(bodyHolder);
  auto* loadingLayout = new QVBoxLayout(loadingHolder);
  loadingLayout->addWidget(m_loading, 0, Qt::AlignCenter);
  body->addWidget(loadingHolder);
  body->addWidget(m_view);
  m_view->setObjectName(QStringLiteral("picture"));
  column->addWidget(bodyHolder, 1);

  column->addWidget(buildCaptionBar(initialCaption));
  m_busyLayer = new BusyLayer(0.45, this);

  connect(m_close, &QPushButton::clicked, this, &ImagePreviewWidget::close);
  connect(this, &ImagePreviewWidget::imageLoadEnded, this, [this, body] {
    if (hasImage()) body->setCurrentWidget(m_view);
  });
  // Started after the connection above; the result arrives through the event loop, so not before
  // this constructor has returned.
  loadImage();
}

QWidget* ImagePreviewWidget::buildCaptionBar(const QString& initialCaption) {
  m_captionBar = new CaptionBar(initialCaption, QColor::fromRgba(0xFFBDBDBD), this);
  connect(m_captionBar, &CaptionBar::sendRequested, this,
          [this] { startDetached(send(), QStringLiteral("the picture preview's send")); });
  return m_captionBar;
}

void ImagePreviewWidget::loadImage() {
  QPointer<ImagePreviewWidget> page(this);
  const QString path = m_file;
  // The worker uses only its captured copies and a QImage, which may be decoded off the UI thread;
  // the QPixmap is made later, in ZoomView::show().
  QThreadPool::globalInstance()->start([page, path] {
    QFile file(path);
    QImage image;
    QString failure;
    if (!file.open(QIODevice::ReadOnly)) {
      failure = file.errorString();
    } else if (!image.loadFromData(file.readAll())) {
      failure = QStringLiteral("the file is not a picture this computer can read");
    }
    // The page is only looked at back on the UI thread.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [page, image, failure, path] {
          // An empty failure text marks success. A failure is logged even when the page has closed
          // meanwhile.
          if (!failure.isEmpty())
            logLine(QStringLiteral("Error loading image: ") + path + QStringLiteral(": ") + failure);
          if (!page) return;
          if (failure.isEmpty()) page->showImage(image);
          // Emitted after showImage(), so that listeners asking hasImage() see the finished state.
          emit page->imageLoadEnded();
        },
        Qt::QueuedConnection);
  });
}

void ImagePreviewWidget::showImage(const QImage& image) {
  m_imageBytes = image;
  static_cast<ZoomView*>(m_view)->show(image);
}

// This also works during a send: the page goes, while the operation runs on in send()'s own frame.
void ImagePreviewWidget::close() { navigator()->remove(this, m_captionBar->text()); }

QCoro::Task<> ImagePreviewWidget::send() {
  if (m_isSending) co_return;
  auto self = guarded(this);
  m_isSending = true;
  m_captionBar->setBusy(true);
  m_busyLayer->show();
  m_busyLayer->raise();
  // The close button stays usable over the layer.
  m_topBar->raise();
  // Copied so that the callable survives the page being closed during the await.
  const SendOperation operation = m_onSend;
  const QString caption = m_captionBar->text().trimmed();
  std::exception_ptr failure;
  try {
    co_await operation(caption);
  } catch (...) {
    // Kept rather than handled here, so that the page is removed first and the error then reaches
    // whoever awaits send().
    failure = std::current_exception();
  }
  // A page the user has already closed is not removed a second time.
  if (self.shown()) self->navigator()->remove(self.get(), QVariant());
  if (failure) std::rethrow_exception(failure);
}
