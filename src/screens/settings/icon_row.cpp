#include "settings/icon_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "look/app_icon.h"
#include "look/app_theme.h"
#include "look/focus_mark.h"
#include "widgets/plain_label.h"

IconRow::IconRow(AppIcon* icon, const QString& title, const QString& subtitle, QWidget* trailing, QWidget* parent)
    : QAbstractButton(parent),
      m_icon(icon),
      m_title(new PlainLabel(title)),
      m_subtitle(new PlainLabel(subtitle)),
      m_row(new QHBoxLayout(this)) {
  setCursor(Qt::PointingHandCursor);
  // On the keyboard's path (Space clicks it), while a click leaves the focus where it is.
  setFocusPolicy(Qt::TabFocus);
  setText(title);
  // A button is fixed to its one-line height; the row grows with its wrapped texts.
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
  m_title->setWordWrap(true);
  m_subtitle->setWordWrap(true);
  for (QWidget* part : std::initializer_list<QWidget*>{m_icon, m_title, m_subtitle})
    part->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(m_title);
  texts->addWidget(m_subtitle);
  m_row->setContentsMargins(16, 8, 16, 8);
  m_row->setSpacing(24);
  m_row->addWidget(m_icon, 0, Qt::AlignVCenter);
  m_row->addLayout(texts, 1);
  if (trailing) m_row->addWidget(trailing, 0, Qt::AlignVCenter);
}

QSize IconRow::sizeHint() const {
  // At its own width, the height of its texts wrapped there: the layout's own
  // hint wraps them at a narrower width, and a page of rows held to that
  // height would scroll with room to spare.
  QSize hint = QAbstractButton::sizeHint();
  if (width() > 0 && hasHeightForWidth()) hint.setHeight(heightForWidth(width()));
  return hint;
}

void IconRow::resizeEvent(QResizeEvent* event) {
  QAbstractButton::resizeEvent(event);
  if (event->size().width() != event->oldSize().width()) updateGeometry();
}

void IconRow::setTitle(const QString& title) {
  m_title->setText(title);
  setText(title);
}

void IconRow::setSubtitle(const QString& subtitle) { m_subtitle->setText(subtitle); }

void IconRow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (underMouse()) painter.fillRect(rect(), AppTheme::current().hover);
  if (hasFocus()) paintFocusMark(painter, rect(), 8);
}
