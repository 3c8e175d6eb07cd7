/*
 * Shows one centred message with an icon, a hint and a button, and swaps its texts between
 * "nothing here" and "loading failed". The owner drives it through three independent setters, and
 * the widget answers with two signals, one for the button and one for an upward pull. Fonts,
 * colours and the box height come from applyLayout, which must run again when the window or the
 * theme changes.
 */
#include "home/chat_list_empty_state.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "home/home_rules.h"
#include "look/app_icon.h"
#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "widgets/plain_label.h"
#include "widgets/wheel_pull.h"

ChatListEmptyState::ChatListEmptyState(QWidget* parent)
    : QWidget(parent),
      m_icon(new AppIcon(QStringLiteral("chat_bubble_outline"), AppTheme::blue(), 80)),
      m_heading(new PlainLabel(QStringLiteral("No conversations yet"))),
      m_hint(new PlainLabel(QStringLiteral("Start a new chat by tapping the chat button below"))),
      m_start(new QPushButton(QStringLiteral("Start New Chat"))),
      m_box(new QWidget) {
  m_hint->setWordWrap(true);
  m_hint->setAlignment(Qt::AlignCenter);
  m_heading->setAlignment(Qt::AlignCenter);
  // A failure may carry the service's own words.
  m_heading->setTextFormat(Qt::PlainText);
  m_heading->setWordWrap(true);
  m_start->setCursor(Qt::PointingHandCursor);
  auto* column = new QVBoxLayout(m_box);
  // The equal stretches above and below the content centre it within m_box, whose height
  // applyLayout fixes.
  column->addStretch(1);
  column->addWidget(m_icon, 0, Qt::AlignHCenter);
  column->addSpacing(16);
  column->addWidget(m_heading);
  column->addSpacing(8);
  column->addWidget(m_hint);
  column->addSpacing(24);
  column->addWidget(m_start, 0, Qt::AlignHCenter);
  column->addStretch(1);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(24, 0, 24, 0);
  // The box sits at the top and the stretch after it takes what is left, so the content is centred
  // in the box and not in the whole widget.
  outer->addWidget(m_box, 0, Qt::AlignTop);
  outer->addStretch(1);
  connect(m_start, &QPushButton::clicked, this, &ChatListEmptyState::startRequested);
  connect(new WheelPull(static_cast<QWidget*>(this)), &WheelPull::pulled, this, &ChatListEmptyState::refreshRequested);
}

void ChatListEmptyState::setStartButtonShown(bool shown) { m_start->setVisible(shown); }

// The choice depends on whether a value is present and not on its text: an empty string still
// counts as a failure and leaves the heading blank. Passing no value restores the first texts, so
// the call can be repeated after every load.
void ChatListEmptyState::setFailure(const std::optional<QString>& failure) {
  m_icon->setSymbol(failure ? QStringLiteral("cloud_off") : QStringLiteral("chat_bubble_outline"));
  m_heading->setText(failure ? *failure : QStringLiteral("No conversations yet"));
  m_hint->setText(failure ? QStringLiteral("Pull down or choose Refresh in the menu to try again")
                          : QStringLiteral("Start a new chat by tapping the chat button below"));
}

void ChatListEmptyState::applyLayout(int windowWidth, int windowHeight) {
  // Taken from the window and not from this widget: a window 812 high gives 649.6, rounded to 650.
  m_box->setFixedHeight(qRound(windowHeight * 0.8));
  AppTextStyles::apply(m_heading, AppTextStyles::text(home_rules::sized(windowWidth, 20, 18), QFont::DemiBold));
  AppTextStyles::apply(m_hint, AppTextStyles::text(home_rules::sized(windowWidth, 15, 13), QFont::Normal,
                                                   AppTheme::getTextColor(false)));
  m_start->setFont(AppTextStyles::text(home_rules::sized(windowWidth, 16, 14), QFont::DemiBold).font);
  m_start->setIcon(AppIcon::icon(QStringLiteral("add"), Qt::white, 20));
}
