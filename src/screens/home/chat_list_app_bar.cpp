/*
 * Draws a bar with two faces that share one row and turns its clicks into signals, leaving all
 * decisions to its owner. setSearchMode swaps the faces by visibility alone, and applyLayout sets
 * fonts, icon size and height and then has refreshIcons redraw the icons. The icons stay empty
 * until applyLayout has run once, and it has to run again after a change of theme or window width.
 */
#include "home/chat_list_app_bar.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>

#include "home/home_rules.h"
#include "look/app_icon.h"
#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "widgets/plain_label.h"

namespace {

QToolButton* barButton(QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setAutoRaise(true);
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

}  // namespace

ChatListAppBar::ChatListAppBar(QWidget* parent)
    : QWidget(parent),
      m_back(barButton(this)),
      m_title(new PlainLabel(QStringLiteral("Tavelo Chat"), this)),
      m_search(new QLineEdit(this)),
      m_searchButton(barButton(this)),
      m_menuButton(barButton(this)) {
  m_back->setAccessibleName(QStringLiteral("Back"));
  m_searchButton->setAccessibleName(QStringLiteral("Search"));
  m_menuButton->setAccessibleName(QStringLiteral("Menu"));
  m_search->setPlaceholderText(QStringLiteral("Search by name or phone..."));
  // Both actions start with an empty icon, because colour and symbol are filled in by
  // refreshIcons.
  m_searchIcon = m_search->addAction(QIcon(), QLineEdit::LeadingPosition);
  m_clear = m_search->addAction(QIcon(), QLineEdit::TrailingPosition);
  m_clear->setToolTip(QStringLiteral("Clear"));
  m_clear->setVisible(false);

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(16, 4, 8, 4);
  row->addWidget(m_back);
  row->addWidget(m_title, 1);
  row->addWidget(m_search, 1);
  row->addWidget(m_searchButton);
  row->addWidget(m_menuButton);

  connect(m_searchButton, &QToolButton::clicked, this, &ChatListAppBar::searchRequested);
  connect(m_menuButton, &QToolButton::clicked, this, &ChatListAppBar::menuRequested);
  connect(m_back, &QToolButton::clicked, this, &ChatListAppBar::backRequested);
  connect(m_clear, &QAction::triggered, this, &ChatListAppBar::clearRequested);
  // This follows the field's own signal, so code that changes the text while the field's signals
  // are blocked has to show or hide the clear button itself.
  connect(m_search, &QLineEdit::textChanged, this,
          [this](const QString& text) { m_clear->setVisible(!text.isEmpty()); });
  setSearchMode(false);
}

// Title and field both have stretch 1 in the row, so whichever is visible takes the free width.
// The field is shown before it gets the focus, and each call with true focuses it again. Its text
// is left as it is when the mode ends.
void ChatListAppBar::setSearchMode(bool on) {
  m_back->setVisible(on);
  m_search->setVisible(on);
  m_title->setVisible(!on);
  m_searchButton->setVisible(!on);
  m_menuButton->setVisible(!on);
  if (on) m_search->setFocus(Qt::OtherFocusReason);
}

void ChatListAppBar::applyLayout(int windowWidth) {
  const ThemeData theme = AppTheme::current();
  AppTextStyles::apply(
      m_title, AppTextStyles::text(home_rules::sized(windowWidth, 22, 22), QFont::DemiBold, theme.appBarForeground));
  m_search->setFont(AppTextStyles::text(home_rules::sized(windowWidth, 16, 14)).font);
  m_search->setFixedHeight(42);
  // Stored before refreshIcons runs, since that method draws every button at m_iconSize.
  m_iconSize = qRound(home_rules::sized(windowWidth, 24, 22));
  refreshIcons();
  // The bar leaves 32 pixels around the icon but is at least 56 high: an icon of 24 gives exactly
  // 56, one of 22 would give 54 and is raised to 56.
  setFixedHeight(std::max(56, m_iconSize + 32));
  update();
}

// The colour is part of each icon when it is made, so a theme change needs new icons and not just
// a repaint. The two icons inside the field keep a fixed size of 20 and the hint colour.
void ChatListAppBar::refreshIcons() {
  const QColor foreground = AppTheme::current().appBarForeground;
  const QSize size(m_iconSize, m_iconSize);
  for (QToolButton* button : {m_back, m_searchButton, m_menuButton}) button->setIconSize(size);
  m_back->setIcon(AppIcon::icon(QStringLiteral("arrow_back"), foreground, m_iconSize));
  m_searchButton->setIcon(AppIcon::icon(QStringLiteral("search"), foreground, m_iconSize));
  m_menuButton->setIcon(AppIcon::icon(QStringLiteral("more_vert"), foreground, m_iconSize));
  const QColor hint = AppTheme::current().inputHint;
  m_searchIcon->setIcon(AppIcon::icon(QStringLiteral("search"), hint, 20));
  m_clear->setIcon(AppIcon::icon(QStringLiteral("clear"), hint, 20));
}

void ChatListAppBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The background is looked up at each paint, so the update() in applyLayout is enough to show a
  // new theme's colour.
  painter.fillRect(rect(), AppTheme::current().appBarBackground);
}
