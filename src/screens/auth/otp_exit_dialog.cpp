/*
 * Asks the user to confirm leaving the code entry. The constructor stacks a badge, two texts and
 * two buttons in one column, and either button only emits `answered`, so closing is left to the
 * receiver. Text colours come from the theme through refresh(), while the card behind them is
 * painted by hand. The size hint follows the window's width, so the wrapped message can grow
 * downwards in a narrow window.
 */
#include "auth/otp_exit_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include "look/app_icon.h"
#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "look/appearance_watch.h"
#include "look/notice_kind.h"
#include "widgets/plain_label.h"
#include "widgets/text_button.h"

namespace {
const QColor kExitRed = noticeColour(NoticeKind::Failure);
constexpr int kWidth = 340;
constexpr int kExitRadius = 16;
constexpr int kBadge = 64;

// The logout symbol in its light red circle.
class ExitBadge : public QWidget {
 public:
  ExitBadge() {
    setFixedSize(kBadge, kBadge);
    auto* icon = new AppIcon(QStringLiteral("logout"), kExitRed, 32, this);
    auto* centre = new QHBoxLayout(this);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->addWidget(icon, 0, Qt::AlignCenter);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // At 15% opacity the dialog's own colour shows through, so the circle is a tint of whatever
    // background the theme gives.
    painter.setBrush(AppTheme::withOpacity(kExitRed, 0.15));
    painter.drawEllipse(rect());
  }
};
}  // namespace

OtpExitDialog::OtpExitDialog(QWidget* parent)
    : QWidget(parent),
      m_title(new PlainLabel(QStringLiteral("Exit Verification?"))),
      m_message(new PlainLabel(
          QStringLiteral("Are you sure you want to go back? You will need to request a new OTP to log in."))),
      m_cancel(new TextButton(QStringLiteral("Cancel"))),
      m_exit(new QPushButton(QStringLiteral("Exit"))) {
  m_title->setAlignment(Qt::AlignCenter);
  m_message->setAlignment(Qt::AlignCenter);
  m_message->setWordWrap(true);
  m_exit->setCursor(Qt::PointingHandCursor);
  // Padding of 8 above and below a 24 px minimum height makes 40 px, so the 20 px radius gives
  // fully round ends; change one and the other has to follow.
  m_exit->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: white; border-radius: 20px;"
                                       " padding: 8px 28px; min-height: 24px; }")
                            .arg(kExitRed.name()));

  // The labels and buttons were created without a parent; the layouts installed here make the
  // dialog their owner.
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(24, 28, 24, 20);
  column->setSpacing(14);
  column->addWidget(new ExitBadge, 0, Qt::AlignHCenter);
  column->addWidget(m_title);
  column->addWidget(m_message);
  auto* actions = new QHBoxLayout;
  actions->setSpacing(12);
  actions->addStretch(1);
  actions->addWidget(m_cancel);
  actions->addWidget(m_exit);
  column->addSpacing(6);
  column->addLayout(actions);

  connect(m_cancel, &QPushButton::clicked, this, [this] { emit answered(false); });
  connect(m_exit, &QPushButton::clicked, this, [this] { emit answered(true); });
  AppearanceWatch::attach(this, [this] { refresh(); });
}

void OtpExitDialog::refresh() {
  AppTextStyles::apply(m_title, AppTextStyles::text(20, QFont::Bold, AppTheme::getTextColor(true)));
  AppTextStyles::apply(m_message, AppTextStyles::text(14, QFont::Normal, AppTheme::getTextColor(false)));
  // The card's background is read from the theme while painting, so restyling the labels alone
  // would leave the old colour behind them.
  update();
}

QSize OtpExitDialog::sizeHint() const {
  // A 360 px window gives 328, a 500 px one the full 340. The height is then asked for that width
  // because the message wraps.
  const int width = qMin(kWidth, window()->width() - 32);
  return {width, layout()->heightForWidth(width)};
}

void OtpExitDialog::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath card;
  card.addRoundedRect(QRectF(rect()), kExitRadius, kExitRadius);
  painter.fillPath(card, AppTheme::current().dialogBackground);
}
