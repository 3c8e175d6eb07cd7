/*
 * Shows a page with a bar, an icon, a heading and a button home. Both ways out look up the
 * navigator at the moment of the click and do nothing without one: the button replaces the whole
 * stack, the back arrow removes this page alone. The arrow's visibility is decided anew when the
 * page is shown, and the colours are set in refresh(), which is handed to the appearance watch.
 */
#include "shell/unknown_route_page.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "look/app_icon.h"
#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "look/appearance_watch.h"
#include "navigation/navigator.h"
#include "widgets/page_bar.h"
#include "widgets/plain_label.h"

UnknownRoutePage::UnknownRoutePage(QWidget* parent)
    : Page(parent),
      m_bar(new PageBar(QStringLiteral("Page Not Found"))),
      m_icon(new PlainLabel),
      m_goHome(new QPushButton(QStringLiteral("Go Home"))) {
  // Makes Qt fill the page with its palette's Window colour, the one refresh() sets; without it
  // that colour would not be drawn.
  setAutoFillBackground(true);
  // Hidden until showEvent(), which can ask the navigator whether there is a way back.
  m_bar->setBackVisible(false);

  auto* heading = new PlainLabel(QStringLiteral("Page Not Found"));
  heading->setAlignment(Qt::AlignCenter);
  AppTextStyles::follow(heading, [](const QWidget*) { return AppTextStyles::text(18, QFont::Bold); });
  m_icon->setFixedSize(64, 64);
  m_icon->setPixmap(AppIcon::icon(QStringLiteral("error_outline"), AppTheme::orange(), 64).pixmap(64, 64));

  auto* centre = new QVBoxLayout;
  centre->setSpacing(0);
  centre->addStretch(1);
  centre->addWidget(m_icon, 0, Qt::AlignHCenter);
  centre->addSpacing(20);
  centre->addWidget(heading);
  centre->addSpacing(10);
  centre->addWidget(m_goHome, 0, Qt::AlignHCenter);
  centre->addStretch(1);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(m_bar);
  column->addLayout(centre, 1);

  connect(m_goHome, &QPushButton::clicked, this, [this] {
    if (Navigator* shownBy = navigator()) shownBy->replaceAll(QStringLiteral("/home"));
  });
  connect(m_bar, &PageBar::backClicked, this, [this] {
    if (Navigator* shownBy = navigator()) shownBy->remove(this);
  });
  AppearanceWatch::attach(this, [this] { refresh(); });
}

QToolButton* UnknownRoutePage::backButton() const { return m_bar->backButton(); }

void UnknownRoutePage::showEvent(QShowEvent*) {
  const Navigator* shownBy = navigator();
  // Needs a navigator that can pop and this page on top of it; if either is missing the arrow is
  // hidden.
  m_bar->setBackVisible(shownBy && shownBy->canPop() && shownBy->topPage() == this);
}

void UnknownRoutePage::refresh() {
  const ThemeData theme = AppTheme::current();
  // Changes a copy of the page's palette, so its other colour roles stay as they were.
  QPalette page = palette();
  page.setColor(QPalette::Window, theme.background);
  setPalette(page);
  m_bar->setColours(theme.appBarBackground, theme.appBarForeground);
}
