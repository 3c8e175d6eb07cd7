/*
 * Shows one picture on a black page: a bar above a stack of spinner, zoomable picture and
 * placeholder, switched when the cache's request finishes. The first show event starts the flight
 * in from the opener's circle, so setHeroSource() has to be called before the page is shown. That
 * flight in also sets up the flight back, which starts when the navigator's stack no longer holds
 * the page. An address that is empty or "null" is not fetched, and the page removes itself after
 * its first showing. Saving is a coroutine that downloads the address again into a file, apart
 * from the picture on screen.
 */
#include "widgets/profile_viewer.h"

#include <QPainter>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "files/download_folder.h"
#include "files/download_names.h"
#include "files/file_download.h"
#include "look/app_icon.h"
#include "look/app_theme.h"
#include "navigation/hero_flight.h"
#include "navigation/navigator.h"
#include "navigation/page_transition.h"
#include "services/picture_cache.h"
#include "support/async.h"
#include "support/failure.h"
#include "widgets/page_bar.h"
#include "widgets/picture_zoom_area.h"
#include "widgets/profile_picture_circle.h"
#include "widgets/progress_ring.h"
#include "widgets/snack_bar.h"

namespace {

// What stands in for a picture: a dark grey area with a faint person in its centre.
class PicturePlaceholder : public QWidget {
 public:
  explicit PicturePlaceholder(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("placeholder")); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(0xFF212121));
    AppIcon::paint(painter, QRectF(rect()), QStringLiteral("person"), AppTheme::withOpacity(Qt::white, 0.24), 100);
  }
};

}  // namespace

ProfileViewer::ProfileViewer(QString imageUrl, QString title, QWidget* parent)
    : Page(parent),
      m_imageUrl(std::move(imageUrl)),
      m_title(std::move(title)),
      m_bar(new PageBar(m_title, this)),
      m_download(new QToolButton(this)),
      m_pictureArea(new QWidget(this)),
      m_stack(new QStackedLayout(m_pictureArea)),
      m_spinner(new ProgressRing(AppTheme::current().primary, 4)),
      m_zoom(new PictureZoomArea),
      m_placeholder(new PicturePlaceholder(nullptr)) {
  setObjectName(QStringLiteral("ProfileViewer"));
  setAutoFillBackground(true);
  QPalette black = palette();
  black.setColor(QPalette::Window, Qt::black);
  setPalette(black);

  m_bar->setColours(Qt::black, Qt::white);
  m_download->setObjectName(QStringLiteral("saveImage"));
  m_download->setAutoRaise(true);
  m_download->setCursor(Qt::PointingHandCursor);
  m_download->setIcon(AppIcon::icon(QStringLiteral("download"), Qt::white, 24));
  m_download->setIconSize({24, 24});
  m_download->setToolTip(QStringLiteral("Save"));
  m_bar->addTrailing(m_download);
  connect(m_bar, &PageBar::backClicked, this, [this] {
    // A click can still arrive while the page is moving out, when it has already left the stack.
    if (isStillShown()) navigator()->remove(this);
  });
  connect(m_download, &QToolButton::clicked, this,
          [this] { startDetached(saveImage(), QStringLiteral("_saveImage")); });

  auto* spinnerBox = new QWidget;
  auto* spinnerColumn = new QVBoxLayout(spinnerBox);
  spinnerColumn->addWidget(m_spinner, 0, Qt::AlignCenter);
  // The three are added in the order of the enum Shown, because show() uses the enum's value as
  // the stack index.
  m_stack->addWidget(spinnerBox);
  m_stack->addWidget(m_zoom);
  m_stack->addWidget(m_placeholder);
  // While the picture flies in or out its place stays, empty.
  QSizePolicy keepsItsPlace = m_pictureArea->sizePolicy();
  keepsItsPlace.setRetainSizeWhenHidden(true);
  m_pictureArea->setSizePolicy(keepsItsPlace);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(m_bar);
  column->addWidget(m_pictureArea, 1);

  if (!hasPicture()) {
    show(Shown::Placeholder);
    return;
  }
  show(Shown::Loading);
  // flightPicture() asks the cache with the same size and fit, so both mean the same picture;
  // change them together.
  m_request = PictureCache::instance().request(m_imageUrl, QSize(), PictureFit::Inside, this);
  connect(m_request, &PictureRequest::finished, this, [this](const QPixmap& picture) {
    m_request->deleteLater();
    if (picture.isNull()) return show(Shown::Placeholder);
    m_zoom->setPicture(picture);
    show(Shown::Picture);
    // The flight may have started with the opener's cut-out; if it is still under way, it goes on
    // with the whole picture.
    if (m_flight) m_flight->setPicture(picture);
  });
}

HeroFlight* ProfileViewer::flight() const { return m_flight; }

void ProfileViewer::setHeroSource(const QString& heroTag, ProfilePictureCircle* source) {
  if (!source || heroTag != m_imageUrl || !hasPicture()) return;
  // Held through a QPointer: if the opener's circle is destroyed while the viewer is open, the
  // page goes out without a flight.
  m_heroSource = source;
}

bool ProfileViewer::hasPicture() const { return !m_imageUrl.isEmpty() && m_imageUrl != QLatin1String("null"); }

void ProfileViewer::show(Shown shown) {
  m_shown = shown;
  m_stack->setCurrentIndex(int(shown));
  // The zoom area takes the focus only once it has a picture, so that key presses then reach it.
  if (shown == Shown::Picture) m_zoom->setFocus();
}

void ProfileViewer::showEvent(QShowEvent* event) {
  Page::showEvent(event);
  // A widget gets a show event every time it is shown again; the flag keeps the flight and the
  // closing to the first.
  if (m_checkedAfterFirstFrame) return;
  m_checkedAfterFirstFrame = true;
  flyIn();
  // The placeholder stands for one frame before the page goes.
  if (!hasPicture()) QTimer::singleShot(0, this, &ProfileViewer::closeWithoutPicture);
}

QPixmap ProfileViewer::flightPicture() const {
  // The whole picture when it is at hand; until then the opener's cut-out of it.
  if (!m_zoom->picture().isNull()) return m_zoom->picture();
  // The cache can already hold the picture although the request has not yet reported it to the
  // zoom area.
  const QPixmap whole = PictureCache::instance().cached(m_imageUrl, QSize(), PictureFit::Inside);
  if (!whole.isNull()) return whole;
  return m_heroSource ? m_heroSource->shownPicture() : QPixmap();
}

void ProfileViewer::flyIn() {
  Navigator* shownBy = navigator();
  PageTransition* movement = shownBy ? shownBy->transition() : nullptr;
  // A flight needs a visible source and a running transition that brings in this very page.
  // Otherwise the page appears without one, and since the connection below is not made either, it
  // also leaves without one.
  if (!m_heroSource || !m_heroSource->isVisible() || !movement || movement->page() != this ||
      movement->direction() != PageTransition::Direction::In)
    return;
  // At the first show event the layout may not have run yet; running it now gives m_pictureArea
  // the place where the flight has to end.
  layout()->activate();
  // The page comes in to the navigator's origin: that is where the picture lands.
  const QRect from(m_heroSource->mapTo(shownBy, QPoint(0, 0)), m_heroSource->size());
  m_flight = HeroFlight::launch(shownBy, movement, flightPicture(), from, m_pictureArea->geometry(),
                                {m_heroSource, m_pictureArea});
  // Going back, the picture flies home again while the page goes out.
  connect(shownBy, &Navigator::stackChanged, this, [this] {
    if (!isStillShown()) flyBack();
  });
}

void ProfileViewer::flyBack() {
  Navigator* shownBy = navigator();
  PageTransition* movement = shownBy ? shownBy->transition() : nullptr;
  // The stack can change again while this page moves out; without the disconnect, each change
  // could launch another flight.
  disconnect(shownBy, &Navigator::stackChanged, this, nullptr);
  if (!m_heroSource || !movement || movement->page() != this || movement->direction() != PageTransition::Direction::Out)
    return;
  // Both ends are measured anew, since a resized window or a scrolled opener may have moved them
  // after the flight in.
  const QRect from(m_pictureArea->mapTo(shownBy, QPoint(0, 0)), m_pictureArea->size());
  const QRect to(m_heroSource->mapTo(shownBy, QPoint(0, 0)), m_heroSource->size());
  m_flight = HeroFlight::launch(shownBy, movement, flightPicture(), from, to, {m_heroSource, m_pictureArea});
}

void ProfileViewer::closeWithoutPicture() {
  // The user may have gone back between the show event and this call.
  if (!isStillShown()) return;
  // Taken before the removal, because the notice is shown on the navigator after this page has
  // left it.
  Navigator* below = navigator();
  below->remove(this);
  SnackBarNotice notice = SnackBarNotice::of(NoticeKind::Failure, QStringLiteral("No profile picture available"));
  showSnackBar(below, std::move(notice));
}

void ProfileViewer::showSnackbar(const QString& text) { showNotice(text, NoticeKind::Information); }

QCoro::Task<> ProfileViewer::saveImage() {
  // The page can be destroyed while the download is awaited. After the co_await only locals and
  // `self` may be used until `self` has been checked.
  auto self = guarded(this);
  if (!hasPicture()) {
    showSnackbar(QStringLiteral("No image to save"));
    emit saveFinished();
    co_return;
  }
  const std::optional<QString> folder = download_folder::downloadsFolder();
  if (!folder) {
    showSnackbar(QStringLiteral("Could not access downloads folder"));
    emit saveFinished();
    co_return;
  }
  // Only a web address is fetched: a picture address never opens a local file.
  const QUrl address = PictureCache::resolve(m_imageUrl);
  QString failure;
  if (address.isEmpty()) {
    failure = QStringLiteral("Exception: Invalid image address");
  } else {
    // Another file of that name stays: the picture gets the next free name beside it.
    const QString path = download_folder::reserve(*folder, download_names::pictureFileName(m_title));
    const file_download::Outcome outcome = co_await file_download::fetchToFile(address, path);
    // The reserved name is given back whatever the outcome, and before the check of `self`, so
    // that a page closed meanwhile does not keep it reserved.
    download_folder::release(path);
    // Refused carries a status and Failed an error text; with another kind `failure` stays empty,
    // which is reported below as saved.
    if (outcome.kind == file_download::Outcome::Kind::Refused)
      failure = QStringLiteral("Exception: Failed to download image: ") + QString::number(outcome.status);
    else if (outcome.kind == file_download::Outcome::Kind::Failed)
      failure = outcome.error;
  }
  if (!self) co_return;
  // A page that is alive but not shown gives no notice, yet saveFinished still goes out.
  if (self.shown())
    self->showSnackbar(failure.isEmpty() ? QStringLiteral("Saved to Downloads")
                                         : QStringLiteral("Save failed: ") + failure);
  emit self->saveFinished();
}
