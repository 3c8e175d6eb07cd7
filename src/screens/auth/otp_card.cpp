/*
 * Shows the code entry form and reports its three buttons as signals; it keeps no timer and sends
 * no request itself. The owner drives it through the show methods for countdown, resend, submit
 * and expiry, and through applyLayout(), which stores the layout that applyLooks() and
 * paintEvent() read later. Progress rings sit on the buttons as child widgets and take the place
 * of their labels, and an event filter keeps them centred. Card and shadow are painted by hand
 * inside a margin that belongs to the widget.
 */
#include "auth/otp_card.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtMath>

#include "look/app_icon.h"
#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "look/root_appearance.h"
#include "widgets/code_field.h"
#include "widgets/plain_label.h"
#include "widgets/progress_ring.h"
#include "widgets/text_button.h"

namespace {
constexpr int kRingSize = 22;
constexpr int kSmallRingSize = 16;
constexpr double kRingStroke = 2.5;

// A ring that stands in for the label of `button`, centred on it.
ProgressRing* ringOn(QPushButton* button, const QColor& colour, int size) {
  // The button is the parent, so the ring moves with it and is deleted with it.
  auto* ring = new ProgressRing(colour, kRingStroke, button);
  ring->setFixedSize(size, size);
  // Lets clicks pass through to the button underneath.
  ring->setAttribute(Qt::WA_TransparentForMouseEvents);
  QRect box = ring->rect();
  // This centring holds for the button's present size only; eventFilter() repeats it whenever the
  // button is resized.
  box.moveCenter(button->rect().center());
  ring->move(box.topLeft());
  ring->hide();
  return ring;
}
constexpr double kCornerRadius = 20;
constexpr double kOtpShadowBlur = 24;
constexpr double kShadowOffset = 8;
constexpr double kCardPadding = 32;
constexpr int kArrowSize = 24;
}  // namespace

// m_submitRing is built on m_submit, so m_submit has to be declared before it in the class.
OtpCard::OtpCard(const QString& phoneNumber, int codeLength, QWidget* parent)
    : QWidget(parent),
      m_back(new QToolButton),
      m_title(new PlainLabel(QStringLiteral("Verify phone number"))),
      m_sentTo(new PlainLabel(QStringLiteral("The OTP has been sent to ") + phoneNumber)),
      m_code(new CodeField(codeLength)),
      m_countdown(new PlainLabel),
      m_resend(new TextButton(QStringLiteral("Resend OTP"))),
      m_submit(new QPushButton(QStringLiteral("Submit"))),
      m_submitRing(ringOn(m_submit, Qt::white, kRingSize)),
      m_expired(new PlainLabel(QStringLiteral("OTP has expired. Please request a new one."))) {
  m_back->setCursor(Qt::PointingHandCursor);
  m_back->setAccessibleName(QStringLiteral("Back"));
  m_back->setIconSize(QSize(kArrowSize, kArrowSize));
  // A large font scale makes the title wider than a narrow card: it wraps.
  m_title->setWordWrap(true);
  m_sentTo->setWordWrap(true);
  m_expired->setAlignment(Qt::AlignCenter);
  m_expired->setWordWrap(true);
  m_submit->setCursor(Qt::PointingHandCursor);
  // Creates the resend ring. It must come before the event filters are installed, since
  // eventFilter() uses both rings without testing for null.
  followProgressColour();
  m_submit->installEventFilter(this);
  m_resend->installEventFilter(this);

  auto* column = new QVBoxLayout(this);
  column->setSpacing(0);
  column->addWidget(m_back, 0, Qt::AlignLeft);
  column->addSpacing(8);
  column->addWidget(m_title);
  column->addSpacing(10);
  column->addWidget(m_sentTo);
  column->addSpacing(32);
  column->addWidget(m_code);
  column->addSpacing(16);
  auto* resendRow = new QHBoxLayout;
  resendRow->addStretch(1);
  resendRow->addWidget(m_countdown);
  resendRow->addWidget(m_resend);
  column->addLayout(resendRow);
  column->addSpacing(28);
  column->addWidget(m_submit, 0, Qt::AlignHCenter);
  column->addSpacing(16);
  column->addWidget(m_expired);

  connect(m_back, &QToolButton::clicked, this, &OtpCard::backPressed);
  connect(m_resend, &QPushButton::clicked, this, &OtpCard::resendPressed);
  connect(m_submit, &QPushButton::clicked, this, &OtpCard::submitPressed);
}

void OtpCard::applyLayout(const OtpLayout& layout) {
  // Kept first, because applyLooks() at the end takes the title size from it and later repaints
  // need its scale.
  m_layout = layout;
  const double s = layout.scale;
  // The shadow is painted in a margin around the card: a graphics effect would
  // repaint the whole card for every tick of the countdown and blink of the cursor.
  m_shadowMargin = layout.cardBackground ? qCeil((kOtpShadowBlur + kShadowOffset) * s) : 0;
  // The widget is wider than the visible card: at scale 1 the margin is 24 + 8 = 32, so a 400
  // pixel card needs 464.
  setFixedWidth(qRound(layout.cardWidth) + 2 * m_shadowMargin);
  // Contents start inside the card, past the shadow margin: 32 + 32 = 64 at scale 1, or just 8
  // without a card.
  const int padding = (layout.cardBackground ? qRound(kCardPadding * s) : 8) + m_shadowMargin;
  // The parameter named layout hides the widget's layout() here, hence the qualified call.
  this->QWidget::layout()->setContentsMargins(padding, padding, padding, padding);
  m_back->setVisible(layout.backArrow);
  m_code->setCellWidth(layout.cellWidth);
  // A stadium, its ends rounded by half the height. The sizes go in the sheet:
  // the theme's sheet would otherwise size the button again on every repolish.
  m_submit->setStyleSheet(QStringLiteral("QPushButton { border-radius: %1px; padding: 0px; min-width: %2px;"
                                         " max-width: %2px; min-height: %3px; max-height: %3px; }")
                              .arg(qFloor(layout.submitHeight / 2))
                              .arg(qRound(layout.submitWidth))
                              .arg(qRound(layout.submitHeight)));
  applyLooks();
}

// Replaces the resend ring when the theme's progress colour has changed, and creates it on the
// first call. The submit ring is white in every theme and needs no such step.
void OtpCard::followProgressColour() {
  const QColor colour = AppTheme::current().progress;
  if (m_resendRing && m_resendRing->color() == colour) return;
  // Asks for visibility relative to the button, so a busy ring counts as shown even while the
  // button or the whole card is hidden. The new ring then takes over that state.
  const bool shown = m_resendRing && m_resendRing->isVisibleTo(m_resend);
  delete m_resendRing;
  m_resendRing = ringOn(m_resend, colour, kSmallRingSize);
  m_resendRing->setVisible(shown);
}

bool OtpCard::eventFilter(QObject* watched, QEvent* event) {
  // The resize event arrives after the new geometry is in place, so rect() already gives the final
  // size.
  if (event->type() == QEvent::Resize && (watched == m_submit || watched == m_resend)) {
    ProgressRing* ring = watched == m_submit ? m_submitRing : m_resendRing;
    QRect box = ring->rect();
    box.moveCenter(static_cast<QWidget*>(watched)->rect().center());
    ring->move(box.topLeft());
  }
  // The event is only observed; returning true would keep it from the button.
  return false;
}

// The visible card without its shadow margin; it equals the whole widget when no card is drawn.
QRect OtpCard::cardRect() const {
  return rect().adjusted(m_shadowMargin, m_shadowMargin, -m_shadowMargin, -m_shadowMargin);
}

// Applies everything that depends on theme or font but no layout sizes, so it can run again alone
// after an appearance change. It relies on m_layout for the title size.
void OtpCard::applyLooks() {
  const QColor primary = AppTheme::getTextColor(true);
  m_back->setIcon(AppIcon::icon(QStringLiteral("arrow_back"), primary, kArrowSize));
  AppTextStyles::apply(m_title, AppTextStyles::text(m_layout.titleSize, QFont::Bold, primary));
  AppTextStyles::apply(m_sentTo, AppTextStyles::text(16, QFont::Normal, AppTheme::getTextColor(false)));
  AppTextStyles::apply(m_countdown, AppTextStyles::text(14, QFont::Medium, AppTheme::getTextColor(false)));
  AppTextStyles::apply(m_expired, AppTextStyles::bottomData(this));
  m_submit->setFont(AppTextStyles::text(18, QFont::DemiBold).font);
  followProgressColour();
  m_code->update();
  // Card and shadow take their colours during painting, so a new theme shows only after a repaint.
  update();
}

void OtpCard::showCountdown(bool shown, const QString& text) {
  m_countdown->setText(text);
  m_countdown->setVisible(shown);
}

// While busy the button stays in place, disabled, with the ring instead of its text. The order of
// the steps matters: the label must be present when the width is measured.
void OtpCard::showResendButton(bool shown, bool busy) {
  m_resend->setVisible(shown);
  m_resend->setEnabled(!busy);
  // Restores the label that an earlier busy call removed; measured without it, the button would
  // shrink around an empty text.
  m_resend->setText(QStringLiteral("Resend OTP"));
  // The ring takes the label's place; the button keeps its width.
  m_resend->setMinimumWidth(m_resend->sizeHint().width());
  if (busy) m_resend->setText({});
  m_resendRing->setVisible(busy);
}

// The two flags are independent: loading swaps the label for the ring but does not disable the
// button, so the caller must also pass available as false to block clicks.
void OtpCard::showSubmit(bool available, bool loading) {
  m_submit->setEnabled(available);
  m_submit->setText(loading ? QString() : QStringLiteral("Submit"));
  m_submitRing->setVisible(loading);
}

void OtpCard::showExpiryNotice(bool shown) { m_expired->setVisible(shown); }

void OtpCard::paintEvent(QPaintEvent*) {
  // Without a card the page behind shows through, and the margin is 0 as well.
  if (!m_layout.cardBackground) return;
  const bool dark = RootAppearance::instance().isDark();
  const double s = m_layout.scale;
  const double radius = kCornerRadius * s;
  const QRectF card = cardRect();
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);

  // A soft shadow: layers that grow and fade, shifted down a little.
  const QColor shadow = AppTheme::current().shadow;
  constexpr int kLayers = 10;
  // The widest layer ends 24 + 8 = 32 scaled pixels below the card, which is the room
  // applyLayout() reserves; a larger blur or offset has to enter that sum too, or the shadow is
  // cut off.
  const QRectF shadowBase = card.translated(0, kShadowOffset * s);
  for (int layer = kLayers; layer >= 1; --layer) {
    // Runs from the widest layer to the narrowest: at scale 1 layer 10 reaches 24 pixels out and
    // layer 1 only 2.4.
    const double grow = kOtpShadowBlur * s * layer / kLayers;
    QColor tint = shadow;
    // The widest layer gets 0.2 * 0.1 = 0.02 of the shadow's opacity and the narrowest 0.2. Inner
    // areas lie under more layers, so the shadow darkens towards the card.
    tint.setAlphaF(shadow.alphaF() * 2.0 / kLayers * (1.0 - double(layer - 1) / kLayers));
    QPainterPath spread;
    // The corner radius grows with the layer, which keeps the corners concentric with the card's.
    spread.addRoundedRect(shadowBase.adjusted(-grow, -grow, grow, grow), radius + grow, radius + grow);
    painter.fillPath(spread, tint);
  }

  const QColor fill =
      dark ? AppTheme::withOpacity(QColor::fromRgba(0xFF212121), 0.90) : AppTheme::withOpacity(Qt::white, 0.95);
  QPainterPath background;
  background.addRoundedRect(card, radius, radius);
  // Painted last, because the shadow layers also cover the card's own area.
  painter.fillPath(background, fill);
}
