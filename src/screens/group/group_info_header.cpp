/*
 * Paints and lays out the top of the group page: a round picture with its own click and hold
 * handling, and around it a gradient header with a bar, a title and a subtitle. Values come in
 * through setValues(), which sizes the picture first and then runs applyLayout(), since the
 * header's height is worked out from the picture's. The labels only hold shortened text; the full
 * texts stay in the header and are cut again at each resize. The picture's signals are passed on
 * as the header's own.
 */
#include "group/group_info_header.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "look/app_icon.h"
#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "look/theme_manager.h"
#include "services/picture_cache.h"

namespace {
// applyLayout() has the same 56 as a plain number in its height sum, so the two must change
// together.
constexpr int kBarHeight = 56;
constexpr auto kHoldTime = std::chrono::milliseconds(500);
}  // namespace

HeaderPicture::HeaderPicture(QWidget* parent) : QWidget(parent), m_hold(new QTimer(this)) {
  setObjectName(QStringLiteral("headerPicture"));
  setCursor(Qt::PointingHandCursor);
  m_hold->setSingleShot(true);
  m_hold->setInterval(kHoldTime);
  // Fires while the button is still down. The flag is set before the signal, so the release that
  // follows is not also taken for a tap.
  connect(m_hold, &QTimer::timeout, this, [this] {
    m_longPressed = true;
    emit longPressed();
  });
  // The cache announces arrivals for any address; only the one shown now needs a repaint.
  connect(&PictureCache::instance(), &PictureCache::pictureArrived, this, [this](const QString& address) {
    if (address == m_url) update();
  });
}

void HeaderPicture::setPicture(const QString& url, int radius) {
  m_url = url;
  m_radius = radius;
  // The 4 extra pixels hold the ring: radius 70 gives a 144 px widget, and the two 1 px insets on
  // each side in paintEvent() leave a circle of 140, twice the radius.
  setFixedSize(2 * radius + 4, 2 * radius + 4);
  update();
}

bool HeaderPicture::showsPicture() const { return !m_url.isEmpty(); }

void HeaderPicture::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // The 2 px pen is centred on this edge, so an inset of 1 keeps the whole stroke inside the
  // widget.
  const QRectF ring = QRectF(rect()).adjusted(1, 1, -1, -1);
  painter.setPen(QPen(Qt::white, 2));
  painter.setBrush(ThemeManager::instance().isDark() ? QColor::fromRgba(0xFF424242) : QColor::fromRgba(0xFFE0E0E0));
  painter.drawEllipse(ring);
  const QRectF circle = ring.adjusted(1, 1, -1, -1);
  if (m_url.isEmpty()) {
    // The icon grows with the picture: 50 at radius 70, about 71 at radius 100.
    AppIcon::paint(painter, circle, QStringLiteral("person"), Qt::white, m_radius * 50.0 / 70.0);
    return;
  }
  // A picture that does not arrive leaves the circle in its colour, with no icon.
  const qreal ratio = devicePixelRatioF();
  // Asked for in device pixels, so the picture stays sharp on a scaled display: a 140 px circle at
  // ratio 2 asks for 280.
  const QSize size(qRound(circle.width() * ratio), qRound(circle.height() * ratio));
  const QPixmap picture = PictureCache::instance().pictureFor(m_url, size, PictureFit::Cover);
  if (picture.isNull()) return;
  QPainterPath clip;
  clip.addEllipse(circle);
  painter.setClipPath(clip);
  painter.drawPixmap(circle.toRect(), picture);
}

void HeaderPicture::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  m_longPressed = false;
  m_hold->start();
}

void HeaderPicture::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // Read before the timer is stopped, because stopping it would make every release look held.
  const bool wasHeld = m_longPressed || !m_hold->isActive();
  m_hold->stop();
  // Letting go outside the picture cancels the tap.
  if (!wasHeld && rect().contains(event->position().toPoint())) emit tapped();
}

// A right click counts as a long press at once; mousePressEvent() ignores that button, so the hold
// timer is not involved.
void HeaderPicture::contextMenuEvent(QContextMenuEvent* event) {
  event->accept();
  emit longPressed();
}

GroupInfoHeader::GroupInfoHeader(QWidget* parent)
    : QWidget(parent),
      m_back(new QToolButton),
      m_bar(new QWidget),
      m_picture(new HeaderPicture),
      m_title(new QLabel),
      m_subtitle(new QLabel) {
  setObjectName(QStringLiteral("groupInfoHeader"));
  m_back->setObjectName(QStringLiteral("backButton"));
  m_back->setAccessibleName(QStringLiteral("Back"));
  m_back->setIcon(AppIcon::icon(QStringLiteral("arrow_back"), Qt::white, 24));
  m_back->setIconSize(QSize(24, 24));
  m_back->setAutoRaise(true);
  m_back->setFixedSize(40, 40);
  m_back->setCursor(Qt::PointingHandCursor);
  auto* bar = new QHBoxLayout(m_bar);
  bar->setContentsMargins(8, 8, 4, 0);
  bar->setSpacing(0);
  bar->addWidget(m_back);
  bar->addStretch(1);
  m_bar->setFixedHeight(kBarHeight);

  for (QLabel* label : {m_title, m_subtitle}) {
    label->setAlignment(Qt::AlignCenter);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    // An explicit minimum replaces the one taken from the text, so a long title cannot keep the
    // header from getting narrower.
    label->setMinimumWidth(1);
  }
  m_title->setObjectName(QStringLiteral("headerTitle"));
  m_subtitle->setObjectName(QStringLiteral("headerSubtitle"));

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(m_bar);
  column->addStretch(1);
  column->addWidget(m_picture, 0, Qt::AlignHCenter);
  column->addSpacing(6);
  column->addWidget(m_title);
  column->addSpacing(10);
  column->addWidget(m_subtitle);
  column->addSpacing(6);

  connect(m_back, &QToolButton::clicked, this, &GroupInfoHeader::backClicked);
  connect(m_picture, &HeaderPicture::tapped, this, &GroupInfoHeader::imageTapped);
  connect(m_picture, &HeaderPicture::longPressed, this, &GroupInfoHeader::imageLongPressed);
}

// Appends after the bar's stretch, which pushes the buttons to the right. A second call adds to
// the earlier buttons and does not replace them.
void GroupInfoHeader::setActions(const QList<QToolButton*>& actions) {
  auto* bar = static_cast<QHBoxLayout*>(m_bar->layout());
  for (QToolButton* action : actions) {
    action->setParent(m_bar);
    action->setAutoRaise(true);
    action->setIconSize(QSize(24, 24));
    action->setFixedSize(40, 40);
    action->setCursor(Qt::PointingHandCursor);
    bar->addWidget(action);
  }
}

QString GroupInfoHeader::imageUrl() const { return m_picture->url(); }

void GroupInfoHeader::setValues(const QString& title, const QString& subtitle, const QString& imageUrl, double scale) {
  // An infinite or NaN scale would spoil every size derived from it, so it counts as 1.
  m_scale = std::isfinite(scale) ? scale : 1.0;
  m_fullTitle = title;
  m_fullSubtitle = subtitle;
  const bool narrow = window()->width() < 600;
  m_picture->setPicture(imageUrl, qRound((narrow ? 70 : 100) * m_scale));
  applyLayout();
}

void GroupInfoHeader::applyLayout() {
  const bool narrow = window()->width() < 600;
  // A wide window takes 35% of its height within limits: 800 high gives 280, 700 gives 260 and
  // 1000 gives 320.
  const int expanded = narrow ? 260 : std::clamp(qRound(0.35 * window()->height()), 260, 320);
  // m_scale already contains the font scale, so it is divided out before the size goes to
  // AppTextStyles: with a width factor of 1.2 and a font scale of 1.5, 24 becomes 28.8.
  TextStyle title =
      AppTextStyles::text(24 * m_scale / ThemeManager::instance().fontScale(), QFont::ExtraBold, Qt::white);
  TextStyle subtitle =
      AppTextStyles::text(18 * m_scale / ThemeManager::instance().fontScale(), QFont::Normal, Qt::white);
  // The fonts must be set before the height sum and elideTexts(), which both measure with them.
  AppTextStyles::apply(m_title, title);
  AppTextStyles::apply(m_subtitle, subtitle);
  const int inset = qRound(20 * m_scale);
  layout()->setContentsMargins(0, 0, 0, 0);
  m_title->setContentsMargins(inset, 0, inset, 0);
  m_subtitle->setContentsMargins(inset, 0, inset, 0);
  // The block below the bar: 56 of space, the picture, the texts; the header
  // grows when the picture and texts need more than the expanded height.
  const int block = 56 + m_picture->height() + 6 + QFontMetrics(m_title->font()).height() + 10 +
                    QFontMetrics(m_subtitle->font()).height() + 6;
  setFixedHeight(std::max(expanded, block));
  elideTexts();
}

void GroupInfoHeader::elideTexts() {
  // One line each, cut with an ellipsis.
  const int width = std::max(1, this->width() - 2 * qRound(20 * m_scale));
  m_title->setText(QFontMetrics(m_title->font()).elidedText(m_fullTitle, Qt::ElideRight, width));
  m_subtitle->setText(QFontMetrics(m_subtitle->font()).elidedText(m_fullSubtitle, Qt::ElideRight, width));
}

void GroupInfoHeader::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  elideTexts();
}

void GroupInfoHeader::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Spans the present height, so the colours stretch when applyLayout() makes the header taller.
  QLinearGradient gradient(0, 0, 0, height());
  gradient.setColorAt(0, QColor::fromRgba(0xFF2196F3));
  gradient.setColorAt(1, QColor::fromRgba(0xFF34B7F1));
  painter.fillRect(rect(), gradient);
}
