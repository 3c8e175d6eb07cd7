#include "home/chat_list_menu.h"

#include <cmath>

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include "home/home_rules.h"
#include "look/app_icon.h"
#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "look/theme_manager.h"
#include "support/async.h"
#include "widgets/plain_label.h"

namespace {

const QColor kMenuRed = QColor::fromRgba(0xFFE16B6B);

}  // namespace

ChatListMenu::ChatListMenu(int windowWidth, QWidget* parent)
    : QMenu(parent),
      m_fontLabel(new QToolButton),
      m_minus(new QToolButton),
      m_plus(new QToolButton),
      m_scaleText(new PlainLabel) {
  const QFont font = AppTextStyles::text(home_rules::sized(windowWidth, 16, 13)).font;
  const int iconSize = qRound(home_rules::sized(windowWidth, 22, 20));
  setFont(font);
  const QColor icon = AppTheme::current().icon;
  const auto add = [&](const QString& symbol, const QString& text, const QString& value, const QColor& colour) {
    QAction* action = addAction(AppIcon::icon(symbol, colour, iconSize), text);
    connect(action, &QAction::triggered, this, [this, value] { emit selected(value); });
    return action;
  };
  add(QStringLiteral("refresh"), QStringLiteral("Refresh"), QStringLiteral("refresh"), icon);
  const bool dark = ThemeManager::instance().isDark();
  QAction* theme =
      addAction(AppIcon::icon(dark ? QStringLiteral("dark_mode") : QStringLiteral("light_mode"), icon, iconSize),
                dark ? QStringLiteral("Switch to Light") : QStringLiteral("Switch to Dark"));
  connect(theme, &QAction::triggered, this,
          [] { startDetached(ThemeManager::instance().toggleTheme(), QStringLiteral("toggleTheme")); });

  // The font size control: a label that resets to 100 %, and − / value / +.
  auto* control = new QWidget;
  auto* column = new QVBoxLayout(control);
  column->setContentsMargins(12, 4, 12, 4);
  m_fontLabel->setText(QStringLiteral("Font Size"));
  m_fontLabel->setIcon(AppIcon::icon(QStringLiteral("text_fields"), icon, iconSize));
  m_fontLabel->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  m_fontLabel->setAutoRaise(true);
  m_fontLabel->setFont(font);
  column->addWidget(m_fontLabel);
  auto* steps = new QHBoxLayout;
  m_minus->setIcon(AppIcon::icon(QStringLiteral("remove"), icon, iconSize));
  m_plus->setIcon(AppIcon::icon(QStringLiteral("add"), icon, iconSize));
  m_minus->setAccessibleName(QStringLiteral("Smaller"));
  m_plus->setAccessibleName(QStringLiteral("Larger"));
  m_minus->setAutoRaise(true);
  m_plus->setAutoRaise(true);
  QFont bold = font;
  bold.setBold(true);
  m_scaleText->setFont(bold);
  m_scaleText->setAlignment(Qt::AlignCenter);
  m_scaleText->setMinimumWidth(QFontMetrics(bold).horizontalAdvance(QStringLiteral("180%")) + 8);
  steps->addWidget(m_minus);
  steps->addWidget(m_scaleText);
  steps->addWidget(m_plus);
  steps->addStretch(1);
  column->addLayout(steps);
  auto* controlAction = new QWidgetAction(this);
  controlAction->setDefaultWidget(control);
  addAction(controlAction);
  connect(m_fontLabel, &QToolButton::clicked, this, [this] {
    startDetached(ThemeManager::instance().setFontScale(1.0), QStringLiteral("setFontScale"));
    close();
  });
  connect(m_minus, &QToolButton::clicked, this,
          [] { startDetached(ThemeManager::instance().decreaseFontScale(), QStringLiteral("decreaseFontScale")); });
  connect(m_plus, &QToolButton::clicked, this,
          [] { startDetached(ThemeManager::instance().increaseFontScale(), QStringLiteral("increaseFontScale")); });
  connect(&ThemeManager::instance(), &ThemeManager::changed, this, &ChatListMenu::refreshFontControl);
  refreshFontControl();

  addSeparator();
  add(QStringLiteral("group_add"), QStringLiteral("New group"), QStringLiteral("New group"), icon);
  add(QStringLiteral("person"), QStringLiteral("Profile"), QStringLiteral("profile"), icon);
  add(QStringLiteral("settings"), QStringLiteral("Settings"), QStringLiteral("settings"), icon);
  addSeparator();
  // A menu entry cannot carry a colour of its own, so "Logout" is a red button in the menu.
  auto* logout = new QToolButton;
  logout->setText(QStringLiteral("Logout"));
  logout->setIcon(AppIcon::icon(QStringLiteral("logout"), kMenuRed, iconSize));
  logout->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  logout->setAutoRaise(true);
  logout->setFont(font);
  QPalette red = logout->palette();
  red.setColor(QPalette::ButtonText, kMenuRed);
  red.setColor(QPalette::WindowText, kMenuRed);
  logout->setPalette(red);
  logout->setStyleSheet(QStringLiteral("QToolButton { color: #E16B6B; border: none; padding: 4px 12px; }"));
  m_logout = logout;
  auto* logoutAction = new QWidgetAction(this);
  logoutAction->setDefaultWidget(logout);
  logoutAction->setText(QStringLiteral("Logout"));
  addAction(logoutAction);
  connect(logout, &QToolButton::clicked, this, [this] {
    close();
    emit selected(QStringLiteral("logout"));
  });
}

void ChatListMenu::refreshFontControl() {
  const double scale = ThemeManager::instance().fontScale();
  m_scaleText->setText(QString::number(std::lround(scale * 100)) + QLatin1Char('%'));
  // Compared with a little room, so that 0.8 reached by tenths counts as 0.8.
  m_minus->setEnabled(scale > ThemeManager::minimumFontScale + 1e-9);
  m_plus->setEnabled(scale < ThemeManager::maximumFontScale - 1e-9);
}

QStringList ChatListMenu::entryTexts() const {
  QStringList texts;
  for (const QAction* action : actions()) {
    if (action->isSeparator())
      texts.append(QStringLiteral("-"));
    else if (qobject_cast<const QWidgetAction*>(action) && action->text().isEmpty())
      texts.append(m_fontLabel->text() + QLatin1Char(' ') + m_scaleText->text());
    else
      texts.append(action->text());
  }
  return texts;
}

QAction* ChatListMenu::entry(const QString& text) const {
  for (QAction* action : actions())
    if (action->text() == text) return action;
  return nullptr;
}
