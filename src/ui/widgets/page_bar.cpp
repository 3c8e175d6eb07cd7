#include "widgets/page_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include "look/app_icon.h"

PageBar::PageBar(const QString& title, QWidget* parent)
    : QWidget(parent), m_back(new QToolButton), m_title(new QLabel(title)), m_row(new QHBoxLayout(this)) {
  setFixedHeight(56);
  setAutoFillBackground(true);
  m_back->setFixedSize(48, 48);
  m_back->setAutoRaise(true);
  m_back->setAccessibleName(QStringLiteral("Back"));
  m_row->setContentsMargins(4, 0, 8, 0);
  m_row->addWidget(m_back);
  m_row->addSpacing(12);
  m_row->addWidget(m_title, 1);
  connect(m_back, &QToolButton::clicked, this, &PageBar::backClicked);
  setColours(Qt::white, Qt::black);
}

void PageBar::setTitle(const QString& title) { m_title->setText(title); }
void PageBar::setBackVisible(bool visible) { m_back->setVisible(visible); }
void PageBar::addTrailing(QWidget* widget) { m_row->addWidget(widget); }

void PageBar::setColours(const QColor& background, const QColor& foreground) {
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, background);
  palette.setColor(QPalette::WindowText, foreground);
  setPalette(palette);
  m_title->setPalette(palette);
  m_back->setIcon(AppIcon::icon(QStringLiteral("arrow_back"), foreground, 24));
  m_back->setIconSize(QSize(24, 24));
}
