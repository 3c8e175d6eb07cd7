/*
 * Turns the height the header has at the moment into its layout and its fade. Changes of size,
 * scale, parent, actions or appearance run refresh(), which takes the metrics for the window,
 * updates the picture, and places first the bar's buttons and then the picture block.
 * layoutBlock() also works out m_opacity, which paintEvent() reads, so the gradient and the block
 * fade together. Taps on the picture go to the page's callbacks, and the back button pops the
 * navigator.
 */
#include "widgets/common_profile_sliver_app_bar.h"

#include <algorithm>
#include <cmath>

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QToolButton>

#include "look/app_icon.h"
#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "look/appearance_state.h"
#include "look/appearance_watch.h"
#include "navigation/navigator.h"
#include "widgets/eliding_label.h"
#include "widgets/profile_picture_circle.h"

namespace {

const QColor kTopBlue = QColor::fromRgba(0xFF2196F3);
const QColor kBottomBlue = QColor::fromRgba(0xFF34B7F1);
constexpr double kButtonEdge = 40;
constexpr double kRingWidth = 2;
// The picture block's fixed spaces, from the top: above the picture, under it,
// between the title and the subtitle, under the subtitle.
constexpr double kTopSpace = 56, kPictureGap = 6, kTitleGap = 10, kBottomSpace = 6;

// One line that can be selected and copied, cut with an ellipsis when it does not fit.
class SelectableLine : public ElidingLabel {
 public:
  explicit SelectableLine(QWidget* parent) : ElidingLabel({}, parent) {
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setAlignment(Qt::AlignCenter);
  }
};

QToolButton* backArrow(QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QStringLiteral("profileHeaderBack"));
  button->setAutoRaise(true);
  button->setCursor(Qt::PointingHandCursor);
  button->setIcon(AppIcon::icon(QStringLiteral("arrow_back"), Qt::white, 24));
  button->setIconSize({24, 24});
  button->setToolTip(QStringLiteral("Back"));
  return button;
}

}  // namespace

CommonProfileSliverAppBar::CommonProfileSliverAppBar(QWidget* parent)
    : QWidget(parent),
      m_back(backArrow(this)),
      m_block(new QWidget(this)),
      m_picture(new ProfilePictureCircle(m_block)),
      m_titleLabel(new SelectableLine(m_block)),
      m_subtitleLabel(new SelectableLine(m_block)) {
  m_titleLabel->setObjectName(QStringLiteral("profileHeaderTitle"));
  m_subtitleLabel->setObjectName(QStringLiteral("profileHeaderSubtitle"));
  // The block owns this effect. layoutBlock() fetches it back with a static cast, so an effect of
  // another kind must not take its place.
  auto* fade = new QGraphicsOpacityEffect(m_block);
  fade->setOpacity(1);
  m_block->setGraphicsEffect(fade);
  connect(m_back, &QToolButton::clicked, this, [this] {
    if (Navigator* navigator = Navigator::of(this)) navigator->pop();
  });
  connect(m_picture, &ProfilePictureCircle::tapped, this, [this] {
    // The callback is looked up at the time of the tap, so it may be set or changed later; calling
    // an empty one would throw.
    if (m_onImageTap) m_onImageTap();
  });
  connect(m_picture, &ProfilePictureCircle::longPressed, this, [this] {
    if (m_onImageLongPress) m_onImageLongPress();
  });
  AppearanceWatch::attach(this, [this] { refresh(); });
}

void CommonProfileSliverAppBar::setTitle(const QString& title) {
  m_title = title;
  // The member is declared as a QLabel because SelectableLine is local to this file. The cast
  // holds as long as the constructor creates the label as a SelectableLine.
  static_cast<SelectableLine*>(m_titleLabel)->setFullText(title);
}

void CommonProfileSliverAppBar::setSubtitle(const QString& subtitle) {
  m_subtitle = subtitle;
  static_cast<SelectableLine*>(m_subtitleLabel)->setFullText(subtitle);
}

void CommonProfileSliverAppBar::setImageUrl(const std::optional<QString>& imageUrl) {
  m_picture->setPictureUrl(imageUrl.value_or(QString()));
}

void CommonProfileSliverAppBar::addAction(QWidget* action) {
  action->setParent(this);
  // setParent() hides a widget, so the action has to be shown again.
  action->show();
  m_actions.append(action);
  refresh();
}

void CommonProfileSliverAppBar::setScale(double scale) {
  m_scale = scale;
  refresh();
}

ProfileHeaderMetrics CommonProfileSliverAppBar::metrics() const {
  // Without a parent, window() is the header itself, and the sizes then follow from the header's
  // own size.
  const QWidget* shown = window();
  return profileHeaderMetrics(QSizeF(shown->size()), m_scale);
}

void CommonProfileSliverAppBar::refresh() {
  const ProfileHeaderMetrics sizes = metrics();
  const bool dark = AppearanceState::isDark();
  m_picture->setColours(dark ? QColor::fromRgba(0xFF424242) : QColor::fromRgba(0xFFE0E0E0), Qt::white, Qt::white);
  m_picture->setIconSize(50 * sizes.scale);
  // The comparison uses the full diameter with the ring on both sides. Differences below one pixel
  // are ignored, so refreshes that merely follow the header's height do not set the radius again.
  if (std::abs(m_picture->fullSize().width() - 2 * (sizes.pictureRadius + kRingWidth)) >= 1)
    m_picture->setRadius(sizes.pictureRadius, kRingWidth);
  layoutBar(sizes);
  layoutBlock(sizes);
  update();
}

void CommonProfileSliverAppBar::layoutBar(const ProfileHeaderMetrics& sizes) {
  const int top = int(std::round(8 * sizes.barFactor));
  // The back button stays inside the leading area, which shrinks with the scale.
  const int backEdge = int(std::clamp(sizes.leadingWidth - 8, 1.0, kButtonEdge));
  m_back->setGeometry(8, top, backEdge, backEdge);
  int right = width() - 4;
  // Placing starts at the right end with the action added last, which keeps the order of adding
  // from left to right. In a width of 400, two actions 40 wide land at 356 and 316.
  for (auto it = m_actions.crbegin(); it != m_actions.crend(); ++it) {
    QWidget* action = *it;
    // An action deleted elsewhere leaves a null pointer in the list and takes up no room.
    if (!action) continue;
    const QSize hint = action->sizeHint().expandedTo(QSize(int(kButtonEdge), int(kButtonEdge)));
    right -= hint.width();
    action->setGeometry(right, top, hint.width(), int(kButtonEdge));
    action->raise();
  }
  // The block is created after the back button and would otherwise lie over it and take its
  // clicks.
  m_back->raise();
}

void CommonProfileSliverAppBar::layoutBlock(const ProfileHeaderMetrics& sizes) {
  const double textScale = AppearanceState::textScale();
  const double titleSize = 24 * sizes.scale * textScale;
  const double subtitleSize = 18 * sizes.scale * textScale;
  const double pictureEdge = 2 * (sizes.pictureRadius + kRingWidth);
  // With a picture radius of 60 and both scales at 1 this is 56 + 124 + 6 + 24 + 10 + 18 + 6 =
  // 244. A header 122 high then gives a factor of 0.5.
  const double naturalHeight =
      kTopSpace + pictureEdge + kPictureGap + titleSize + kTitleGap + subtitleSize + kBottomSpace;
  const double inset = 20 * sizes.scale;
  const double naturalWidth = std::max(1.0, width() - 2 * inset);
  // The block is shrunk as a whole, never grown, to the height the header has now.
  m_blockFactor = std::clamp(std::min(height() / naturalHeight, 1.0), 0.0, 1.0);
  const double f = m_blockFactor;
  const double blockWidth = naturalWidth * f;
  const double blockHeight = naturalHeight * f;
  // The block is centred across the width and stands on the header's bottom edge, so it moves up
  // with that edge as the header collapses.
  m_block->setGeometry(int(std::round((width() - blockWidth) / 2)), int(std::round(height() - blockHeight)),
                       int(std::ceil(blockWidth)), int(std::ceil(blockHeight)));

  const int edge = std::max(1, int(std::round(pictureEdge * f)));
  m_picture->setGeometry(int(std::round((blockWidth - edge) / 2)), int(std::round(kTopSpace * f)), edge, edge);

  const auto placeLine = [&](QLabel* line, double pixelSize, int weight, double slotTop) {
    AppTextStyles::apply(line, TextStyle{AppTheme::current().font(pixelSize * f, weight), Qt::white, pixelSize * f});
    // Line height 1.0: the slot is as high as the font size; the glyphs may reach past it.
    const int lineHeight = line->fontMetrics().height();
    const double slot = pixelSize * f;
    line->setGeometry(0, int(std::round(slotTop + (slot - lineHeight) / 2)), int(std::ceil(blockWidth)), lineHeight);
  };
  const double titleTop = (kTopSpace + pictureEdge + kPictureGap) * f;
  placeLine(m_titleLabel, titleSize, QFont::ExtraBold, titleTop);
  placeLine(m_subtitleLabel, subtitleSize, QFont::Normal, titleTop + (titleSize + kTitleGap) * f);

  // Over the last bar height of the collapse the gradient and the block fade into the plain bar.
  const double delta = sizes.expandedHeight - sizes.collapsedHeight;
  // With heights of 300 expanded and 60 collapsed, delta is 240 and the fade starts at 0.75, which
  // is a height of 120. At 90 the collapse is 0.875 and the opacity 0.5; at 60 it is 0. If the two
  // heights do not differ, the header counts as expanded.
  const double collapsed = delta > 0 ? std::clamp(1 - (height() - sizes.collapsedHeight) / delta, 0.0, 1.0) : 0.0;
  const double fadeStart = delta > 0 ? std::max(0.0, 1 - sizes.collapsedHeight / delta) : 0.0;
  // A collapsed height of 0 makes fadeStart 1; the first test then gives 1.0 and keeps the
  // division by zero from being reached.
  m_opacity = collapsed <= fadeStart ? 1.0 : std::clamp(1 - (collapsed - fadeStart) / (1 - fadeStart), 0.0, 1.0);
  static_cast<QGraphicsOpacityEffect*>(m_block->graphicsEffect())->setOpacity(m_opacity);
  // An invisible block would still receive the mouse, so it is hidden once it has faded out.
  m_block->setVisible(m_opacity > 0);
}

void CommonProfileSliverAppBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The plain blue lies under the gradient, so a fading gradient blends into the bar's colour and
  // not into whatever is behind the header.
  painter.fillRect(rect(), kTopBlue);
  if (m_opacity <= 0) return;
  QLinearGradient gradient(0, 0, 0, height());
  gradient.setColorAt(0, kTopBlue);
  gradient.setColorAt(1, kBottomBlue);
  painter.setOpacity(m_opacity);
  painter.fillRect(rect(), gradient);
}

void CommonProfileSliverAppBar::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  refresh();
}

void CommonProfileSliverAppBar::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ParentChange) refresh();
}
