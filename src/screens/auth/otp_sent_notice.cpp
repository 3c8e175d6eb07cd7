/*
 * Shows a short confirmation at the top right of a window, as a child widget laid over its
 * content. The static show() replaces a notice still on display, places the new one and schedules
 * its end; the close button leads to the same dismiss(). The object name is how a displayed notice
 * is found again, and an event filter on the window keeps it in position.
 */
#include "auth/otp_sent_notice.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QToolButton>

#include "look/app_icon.h"
#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "look/notice_kind.h"
#include "support/clock.h"
#include "widgets/plain_label.h"

namespace {
constexpr std::chrono::seconds kShownFor{4};
constexpr int kNoticeRadius = 12;
constexpr int kNoticeIconSize = 24;
const QColor kBoxColor = QColor::fromRgba(0xFFE8F5E9);
const QColor kCheckColor = noticeColour(NoticeKind::Confirmation);
const QString kObjectName = QStringLiteral("otpSentNotice");
}  // namespace

OtpSentNotice::OtpSentNotice(QWidget* window) : QWidget(window), m_text(new PlainLabel), m_close(new QToolButton) {
  setObjectName(kObjectName);
  m_text->setText(QStringLiteral("OTP sent successfully"));
  AppTextStyles::apply(m_text, AppTextStyles::text(15, QFont::DemiBold, QColor::fromRgba(0xFF1B5E20)));
  m_close->setIcon(AppIcon::icon(QStringLiteral("close"), QColor::fromRgba(0xFF616161), 20));
  m_close->setIconSize(QSize(20, 20));
  m_close->setCursor(Qt::PointingHandCursor);
  auto* check = new PlainLabel;
  check->setPixmap(AppIcon::icon(QStringLiteral("check_circle"), kCheckColor, kNoticeIconSize)
                       .pixmap(kNoticeIconSize, kNoticeIconSize));

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(16, 12, 8, 12);
  row->setSpacing(12);
  row->addWidget(check);
  row->addWidget(m_text, 1);
  row->addWidget(m_close);
  AppTheme::getLightShadow().applyTo(this);

  connect(m_close, &QToolButton::clicked, this, &OtpSentNotice::dismiss);
  // The notice is in no layout of the window, so it has to watch for resizes itself.
  window->installEventFilter(this);
}

OtpSentNotice* OtpSentNotice::current(QWidget* window) {
  return window->findChild<OtpSentNotice*>(kObjectName, Qt::FindDirectChildrenOnly);
}

OtpSentNotice* OtpSentNotice::show(QWidget* window) {
  // Dismissing the old notice first keeps two from lying on top of each other after quick resends.
  if (OtpSentNotice* shown = current(window)) shown->dismiss();
  auto* notice = new OtpSentNotice(window);
  notice->place();
  // The static show(QWidget*) hides the inherited one, so the base class must be named.
  notice->QWidget::show();
  notice->raise();
  // The QPointer turns null once the notice is deleted, so one that was closed early or replaced
  // leaves this call with nothing to do.
  Clock::current().callAfter(kShownFor, [notice = QPointer(notice)] {
    if (notice) notice->dismiss();
  });
  return notice;
}

void OtpSentNotice::dismiss() {
  // Gone at once for finders, deleted once the events under way are done.
  setObjectName({});
  hide();
  deleteLater();
}

void OtpSentNotice::place() {
  const QWidget* window = parentWidget();
  const int fullWidth = window->width() - 2 * kInset;
  // Up to 600 the notice spans the window between its insets; beyond that it takes its natural
  // width and keeps to the right edge.
  const int width = window->width() > 600 ? qMin(sizeHint().width(), fullWidth) : fullWidth;
  setGeometry(window->width() - kInset - width, kInset, width, sizeHint().height());
}

bool OtpSentNotice::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) place();
  // False lets the window go on to handle its own events, the resize included.
  return false;
}

void OtpSentNotice::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath box;
  box.addRoundedRect(QRectF(rect()), kNoticeRadius, kNoticeRadius);
  painter.fillPath(box, kBoxColor);
}
