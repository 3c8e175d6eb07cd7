/*
 * Arranges a back button, a wrapping title, a balancing space and the page's own widgets in one
 * row, and reports a back press as a signal without acting on it. The title's size, weight and
 * colour are kept as members. The setters change them and restyle the title through
 * `applyTitleStyle`, so changing one keeps the others.
 */
#include "widgets/page_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include "look/app_icon.h"
#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "widgets/keyboard_focus.h"
#include "widgets/plain_label.h"
#include "widgets/shown_text.h"

PageBar::PageBar(const QString& title, QWidget* parent)
    : QWidget(parent),
      m_back(new QToolButton),
      m_title(new PlainLabel(shown_text::bounded(title))),
      m_row(new QHBoxLayout(this)),
      m_balance(new QWidget),
      m_foreground(AppTheme::current().appBarForeground) {
  setAutoFillBackground(true);
  // A title too long for one line, in a narrow window or at a large font
  // scale, wraps, and the bar grows with it rather than cut the title.
  setMinimumHeight(kHeight);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
  m_title->setWordWrap(true);
  m_row->setContentsMargins(4, 4, 16, 4);
  m_row->setSpacing(8);
  m_back->setAutoRaise(true);
  focusFromKeyboardOnly(m_back);
  m_back->setIconSize(QSize(24, 24));
  m_back->setFixedSize(48, 48);
  m_back->setAccessibleName(QStringLiteral("Back"));
  m_row->addWidget(m_back);
  m_row->addSpacing(12);
  m_row->addWidget(m_title, 1, Qt::AlignVCenter);
  m_balance->setFixedSize(48, 48);
  m_balance->hide();
  m_row->addWidget(m_balance);
  connect(m_back, &QToolButton::clicked, this, &PageBar::backClicked);
  // The function reads the members each time it is called, so it gives the style set last by the
  // page rather than the one from construction.
  AppTextStyles::follow(
      m_title, [this](const QWidget*) { return AppTextStyles::text(m_titleSize, m_titleWeight, m_foreground); });
  setColours(AppTheme::current().appBarBackground, m_foreground);
}

void PageBar::setTitle(const QString& title) { m_title->setText(shown_text::bounded(title)); }

void PageBar::setBackVisible(bool visible) { m_back->setVisible(visible); }

// Goes to the end of the row, behind the balancing space, so the widgets stand to the right of the
// title in the order of the calls.
void PageBar::addTrailing(QWidget* widget) { m_row->addWidget(widget); }

void PageBar::setColours(const QColor& background, const QColor& foreground) {
  QPalette bar = palette();
  // The constructor's setAutoFillBackground paints the bar with this palette role; without it the
  // colour would not show.
  bar.setColor(QPalette::Window, background);
  setPalette(bar);
  m_foreground = foreground;
  // The arrow's colour is part of the icon, so a new foreground needs a new icon.
  m_back->setIcon(AppIcon::icon(QStringLiteral("arrow_back"), foreground, 24));
  applyTitleStyle();
}

void PageBar::setTitleFont(double size, int weight) {
  m_titleSize = size;
  m_titleWeight = weight;
  applyTitleStyle();
}

void PageBar::setTitleCentred(bool centred) {
  m_title->setAlignment(centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
  // A hidden widget takes no room in a layout, so the space narrows the title only while it is
  // centred.
  m_balance->setVisible(centred);
}

void PageBar::applyTitleStyle() {
  AppTextStyles::apply(m_title, AppTextStyles::text(m_titleSize, m_titleWeight, m_foreground));
}
