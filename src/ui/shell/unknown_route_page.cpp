#include "shell/unknown_route_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "look/app_icon.h"
#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "look/appearance_watch.h"
#include "navigation/navigator.h"

namespace {

constexpr int kAppBarHeight = 56;

}  // namespace

UnknownRoutePage::UnknownRoutePage(QWidget* parent)
    : Page(parent),
      m_appBar(new QWidget),
      m_back(new QToolButton),
      m_appBarTitle(new QLabel(QStringLiteral("Page Not Found"))),
      m_icon(new QLabel),
      m_goHome(new QPushButton(QStringLiteral("Go Home"))) {
  setAutoFillBackground(true);
  m_appBar->setAutoFillBackground(true);
  m_appBar->setFixedHeight(kAppBarHeight);
  auto* bar = new QHBoxLayout(m_appBar);
  bar->setContentsMargins(4, 0, 16, 0);
  bar->setSpacing(8);
  m_back->setIconSize(QSize(24, 24));
  m_back->setFixedSize(48, 48);
  m_back->hide();
  bar->addWidget(m_back);
  bar->addSpacing(12);
  bar->addWidget(m_appBarTitle, 1);

  auto* heading = new QLabel(QStringLiteral("Page Not Found"));
  heading->setAlignment(Qt::AlignCenter);
  AppTextStyles::follow(heading, [](const QWidget*) { return AppTextStyles::text(18, QFont::Bold); });
  AppTextStyles::follow(m_appBarTitle, [](const QWidget*) {
    return AppTextStyles::text(20, QFont::Medium, AppTheme::current().appBarForeground);
  });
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
  column->addWidget(m_appBar);
  column->addLayout(centre, 1);

  connect(m_goHome, &QPushButton::clicked, this, [this] {
    if (Navigator* shownBy = navigator()) shownBy->replaceAll(QStringLiteral("/home"));
  });
  connect(m_back, &QToolButton::clicked, this, [this] {
    if (Navigator* shownBy = navigator()) shownBy->remove(this);
  });
  AppearanceWatch::attach(this, [this] { refresh(); });
}

void UnknownRoutePage::showEvent(QShowEvent*) {
  const Navigator* shownBy = navigator();
  m_back->setVisible(shownBy && shownBy->canPop() && shownBy->topPage() == this);
}

void UnknownRoutePage::refresh() {
  const ThemeData theme = AppTheme::current();
  QPalette page = palette();
  page.setColor(QPalette::Window, theme.background);
  setPalette(page);
  QPalette bar = m_appBar->palette();
  bar.setColor(QPalette::Window, theme.appBarBackground);
  m_appBar->setPalette(bar);
  m_back->setIcon(AppIcon::icon(QStringLiteral("arrow_back"), theme.appBarForeground, 24));
}
