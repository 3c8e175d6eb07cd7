#include "widgets/page_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

#include "look/app_icon.h"
#include "look/app_text_styles.h"

PageBar::PageBar(const QString& title, QWidget* parent)
    : QWidget(parent), m_back(new QToolButton), m_title(new QLabel(title)), m_row(new QHBoxLayout(this)) {
  setFixedHeight(56);
  m_back->setFixedSize(48, 48);
  m_back->setAutoRaise(true);
  m_back->setIconSize(QSize(24, 24));
  m_back->setCursor(Qt::PointingHandCursor);
  m_row->setContentsMargins(4, 0, 4, 0);
  m_row->setSpacing(0);
  m_row->addWidget(m_back);
  m_row->addSpacing(12);
  m_row->addWidget(m_title, 1);
  connect(m_back, &QToolButton::clicked, this, &PageBar::backClicked);
  setColours(m_background, m_foreground);
}

void PageBar::setTitle(const QString& title) { m_title->setText(title); }
void PageBar::setBackVisible(bool visible) { m_back->setVisible(visible); }
void PageBar::addTrailing(QWidget* widget) { m_row->addWidget(widget); }

void PageBar::setColours(const QColor& background, const QColor& foreground) {
  m_background = background;
  m_foreground = foreground;
  m_back->setIcon(AppIcon::icon(QStringLiteral("arrow_back"), foreground, 24));
  AppTextStyles::apply(m_title, AppTextStyles::text(20, QFont::Medium, foreground));
  update();
}

void PageBar::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), m_background); }
