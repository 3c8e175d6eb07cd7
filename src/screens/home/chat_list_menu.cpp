#include "home/chat_list_menu.h"

#include <cmath>

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QProxyStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include "home/home_rules.h"
#include "look/app_icon.h"
#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "look/notice_kind.h"
#include "look/theme_manager.h"
#include "support/async.h"
#include "widgets/keyboard_focus.h"
#include "widgets/plain_label.h"

namespace {

// Where every row's icon and text begin, whether an entry or a control.
constexpr int kMenuIconLeft = 16;
constexpr int kMenuTextGap = 16;

// The menu's icons at the menu's own size: a menu draws its entries' icons at
// the style's small icon size, about 16 pixels, whatever size they were made at.
class MenuIconStyle : public QProxyStyle {
 public:
  MenuIconStyle(int iconSize, QObject* owner) : m_iconSize(iconSize) { setParent(owner); }
  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    if (metric == PM_SmallIconSize) return m_iconSize;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }

 private:
  int m_iconSize;
};

// A row of the menu that is a control rather than an entry ("Font Size",
// "Logout"): its icon and text stand where the entries' do. It is lit while
// it is the menu's current row, from the pointer or the arrows (which give it
// the focus); Enter and Space click it, the arrows stay the menu's.
class MenuRowButton : public QAbstractButton {
 public:
  MenuRowButton(const QString& symbol, const QString& text, const QColor& colour, int iconSize)
      : m_symbol(symbol), m_colour(colour), m_iconSize(iconSize) {
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
  }

  // The menu row the button stands in.
  void setRow(const QMenu* menu, const QAction* row) {
    m_menu = menu;
    m_row = row;
  }

  // Where the text begins, from the row's left edge.
  int textLeft() const { return kMenuIconLeft + m_iconSize + kMenuTextGap; }

  QSize sizeHint() const override {
    const QFontMetrics metrics(font());
    return {textLeft() + metrics.horizontalAdvance(text()) + 24, std::max(m_iconSize, metrics.height()) + 16};
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (entersFocused(event)) {
      click();
      return;
    }
    switch (event->key()) {
      case Qt::Key_Up:
      case Qt::Key_Down:
      case Qt::Key_Left:
      case Qt::Key_Right: event->ignore(); return;
      default: QAbstractButton::keyPressEvent(event);
    }
  }

  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_row ? m_menu->activeAction() == m_row : underMouse()) painter.fillRect(rect(), AppTheme::current().hover);
    AppIcon::paint(painter, QRectF(kMenuIconLeft, (height() - m_iconSize) / 2.0, m_iconSize, m_iconSize), m_symbol,
                   m_colour, m_iconSize);
    painter.setPen(m_colour == noticeColour(NoticeKind::Failure) ? m_colour : AppTheme::current().menuText);
    painter.setFont(font());
    painter.drawText(rect().adjusted(textLeft(), 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text());
  }

 private:
  QString m_symbol;
  QColor m_colour;
  int m_iconSize;
  const QMenu* m_menu = nullptr;
  const QAction* m_row = nullptr;
};

// "Font Size": besides its click (back to 100 %), Left and Right (or − and +)
// step the size as the buttons under it do, and the menu stays open.
class FontSizeRowButton : public MenuRowButton {
 public:
  FontSizeRowButton(int iconSize, const QColor& colour, QAbstractButton* smaller, QAbstractButton* larger)
      : MenuRowButton(QStringLiteral("text_fields"), QStringLiteral("Font Size"), colour, iconSize),
        m_smaller(smaller),
        m_larger(larger) {
    setAccessibleDescription(QStringLiteral("Enter returns to 100%, Left and Right change the size"));
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    switch (event->key()) {
      case Qt::Key_Left:
      case Qt::Key_Minus: m_smaller->click(); return;
      case Qt::Key_Right:
      case Qt::Key_Plus:
      case Qt::Key_Equal: m_larger->click(); return;
      default: MenuRowButton::keyPressEvent(event);
    }
  }

 private:
  QAbstractButton* m_smaller;
  QAbstractButton* m_larger;
};

}  // namespace

ChatListMenu::ChatListMenu(int windowWidth, QWidget* parent)
    : QMenu(parent), m_minus(new QToolButton), m_plus(new QToolButton), m_scaleText(new PlainLabel) {
  const QFont font = AppTextStyles::text(home_rules::sized(windowWidth, 16, 13)).font;
  const int iconSize = qRound(home_rules::sized(windowWidth, 22, 20));
  setFont(font);
  setStyle(new MenuIconStyle(iconSize, this));
  // The menu puts an entry's text its icon's width and 4 pixels after the item's left padding.
  setStyleSheet(QStringLiteral("QMenu::item { padding: 8px 24px 8px %1px; } QMenu::icon { left: %2px; }")
                    .arg(kMenuIconLeft + kMenuTextGap - 4)
                    .arg(kMenuIconLeft));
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

  // The font size control: a label that resets to 100 %, and − / value / + under its text.
  auto* fontLabel = new FontSizeRowButton(iconSize, icon, m_minus, m_plus);
  fontLabel->setFont(font);
  m_fontLabel = fontLabel;
  auto* control = new QWidget;
  // Chosen with the arrows, the row's focus is its label's.
  control->setFocusPolicy(Qt::StrongFocus);
  control->setFocusProxy(m_fontLabel);
  auto* column = new QVBoxLayout(control);
  column->setContentsMargins(0, 0, 0, 4);
  column->setSpacing(0);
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
  // The minus button's icon starts where the texts do.
  steps->setContentsMargins(fontLabel->textLeft() - (m_minus->sizeHint().width() - iconSize) / 2, 0, 12, 0);
  steps->addWidget(m_minus);
  steps->addWidget(m_scaleText);
  steps->addWidget(m_plus);
  steps->addStretch(1);
  column->addLayout(steps);
  auto* controlAction = new QWidgetAction(this);
  controlAction->setDefaultWidget(control);
  controlAction->setText(m_fontLabel->text());
  addAction(controlAction);
  fontLabel->setRow(this, controlAction);
  connect(m_fontLabel, &QAbstractButton::clicked, this, [this] {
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
  // A menu entry cannot carry a colour of its own, so "Logout" is a red row of the menu.
  auto* logout = new MenuRowButton(QStringLiteral("logout"), QStringLiteral("Logout"),
                                   noticeColour(NoticeKind::Failure), iconSize);
  logout->setFont(font);
  m_logout = logout;
  auto* logoutAction = new QWidgetAction(this);
  logoutAction->setDefaultWidget(logout);
  logoutAction->setText(QStringLiteral("Logout"));
  addAction(logoutAction);
  logout->setRow(this, logoutAction);
  // The row answers as an entry does, however it is chosen.
  connect(logout, &QAbstractButton::clicked, logoutAction, &QAction::trigger);
  connect(logoutAction, &QAction::triggered, this, [this] {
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
    else if (const auto* row = qobject_cast<const QWidgetAction*>(action);
             row && row->defaultWidget()->isAncestorOf(m_fontLabel))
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
