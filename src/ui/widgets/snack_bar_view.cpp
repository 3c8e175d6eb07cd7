/*
 * Builds the bar of one notice as a child of its area. The constructor copies the notice, settles
 * colour and radius, and lays out the text or content and the action; painting then uses those
 * stored values. A press on the action emits actionPressed and does not run the notice's onAction
 * here.
 */
#include "widgets/snack_bar_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "widgets/plain_label.h"
#include "widgets/text_button.h"

SnackBarView::SnackBarView(const SnackBarNotice& notice, QWidget* area) : QFrame(area), m_notice(notice) {
  const ThemeData theme = AppTheme::current();
  // Read once, so a bar already up keeps its colours when the theme changes.
  m_background = notice.background.isValid() ? notice.background : theme.snackBarBackground;
  m_radius = theme.snackBarRadius;

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(16, 14, notice.actionLabel.isEmpty() ? 16 : 8, 14);
  row->setSpacing(8);
  if (notice.content) {
    // Adding it to the row makes the returned widget a child of the bar, which then deletes it.
    row->addWidget(notice.content(), 1);
  } else {
    auto* message = new PlainLabel(notice.message);
    message->setWordWrap(true);
    AppTextStyles::apply(message, AppTextStyles::text(14, QFont::Normal, theme.snackBarText));
    row->addWidget(message, 1);
  }
  if (!notice.actionLabel.isEmpty()) {
    auto* action = new TextButton(notice.actionLabel);
    AppTextStyles::apply(action, AppTextStyles::text(14, QFont::DemiBold));
    action->setStyleSheet(QStringLiteral("color: white;"));
    connect(action, &QPushButton::clicked, this, &SnackBarView::actionPressed);
    row->addWidget(action, 0, Qt::AlignVCenter);
  }
  // The lift of a floating notice above the page.
  ShadowSpec{AppTheme::withOpacity(Qt::black, 0.35), QPointF(0, 3), 12}.applyTo(this);
}

void SnackBarView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath ground;
  ground.addRoundedRect(QRectF(rect()), m_radius, m_radius);
  painter.fillPath(ground, m_background);
}
