/*
 * Keeps a header drawn over the top of one scrolling column and sizes it by the scroll offset. The
 * column holds a spacer as tall as the expanded header, the state switch, the added sections and a
 * final stretch. relayout() measures the header and sections and gives the switch the height left
 * over; followScroll() only resizes the header. Resizes of the view, its viewport or a section
 * lead to the first, which ends with the second, while scroll bar changes lead to the second
 * alone.
 */
#include "widgets/profile_sliver_scroll_view.h"

#include <algorithm>
#include <cmath>

#include <QCoreApplication>
#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "widgets/common_profile_sliver_app_bar.h"
#include "widgets/common_sliver_state.h"

ProfileSliverScrollView::ProfileSliverScrollView(QWidget* parent)
    : QWidget(parent),
      m_scroll(new QScrollArea(this)),
      m_content(new QWidget),
      m_sections(new QVBoxLayout(m_content)),
      m_headerSpace(new QWidget(m_content)),
      m_state(new CommonSliverState(m_content)),
      m_header(new CommonProfileSliverAppBar(this)) {
  m_scroll->setObjectName(QStringLiteral("profileSliverScroll"));
  m_scroll->setFrameShape(QFrame::NoFrame);
  m_scroll->setWidgetResizable(true);
  m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_content->setAutoFillBackground(false);
  m_scroll->viewport()->setAutoFillBackground(false);
  m_sections->setContentsMargins(0, 0, 0, 0);
  m_sections->setSpacing(0);
  // The header is drawn over this space, which scrolls away under it.
  m_sections->addWidget(m_headerSpace);
  m_sections->addWidget(m_state);
  m_sections->addStretch();
  m_scroll->setWidget(m_content);
  // The header is a sibling of the scroll area, not part of its content, so it has to lie above it
  // to be seen.
  m_header->raise();
  connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &ProfileSliverScrollView::followScroll);
  // The header takes the viewport's width, which can change when a new range brings the scroll bar
  // in or out, so the range is followed too.
  connect(m_scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, &ProfileSliverScrollView::followScroll);
  // The header's height follows the window's height as well as this view's.
  m_scroll->viewport()->installEventFilter(this);
}

void ProfileSliverScrollView::addSection(QWidget* section) {
  // The stretch stays last: with only spacer, switch and stretch, count() is 3 and the first
  // section goes in at index 2.
  m_sections->insertWidget(m_sections->count() - 1, section);
  // A section that grows or shrinks changes what is left to fill.
  section->installEventFilter(this);
  relayout();
}

void ProfileSliverScrollView::scrollTo(int offset) { m_scroll->verticalScrollBar()->setValue(offset); }

int ProfileSliverScrollView::scrollOffset() const { return m_scroll->verticalScrollBar()->value(); }

int ProfileSliverScrollView::headerHeight() const { return m_header->height(); }

void ProfileSliverScrollView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  relayout();
}

void ProfileSliverScrollView::wheelEvent(QWheelEvent* event) {
  // A wheel over the header scrolls the list beneath it.
  QCoreApplication::sendEvent(m_scroll->viewport(), event);
}

bool ProfileSliverScrollView::eventFilter(QObject* watched, QEvent* event) {
  // The layout makes each section a child of m_content, so the parent test recognises sections
  // without a list of them.
  if (event->type() == QEvent::Resize && (watched == m_scroll->viewport() || watched->parent() == m_content))
    relayout();
  return QWidget::eventFilter(watched, event);
}

void ProfileSliverScrollView::relayout() {
  m_scroll->setGeometry(rect());
  const ProfileHeaderMetrics sizes = m_header->metrics();
  const int expanded = int(std::round(sizes.expandedHeight));
  m_headerSpace->setFixedHeight(expanded);
  int sections = 0;
  const int width = m_scroll->viewport()->width();
  for (int i = 0; i < m_sections->count(); ++i) {
    QLayoutItem* item = m_sections->itemAt(i);
    QWidget* section = item->widget();
    // The spacer is already counted in `expanded`, the switch is what is being sized, and the
    // stretch has no widget.
    if (!section || section == m_headerSpace || section == m_state) continue;
    // Hidden by its page, rather than not shown yet.
    if (section->isHidden() && section->testAttribute(Qt::WA_WState_ExplicitShowHide)) continue;
    sections += item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
  }
  // A viewport 800 high, a header of 300 and sections of 120 leave 380 for the switch.
  m_state->setFillHeight(m_scroll->viewport()->height() - expanded - sections);
  followScroll();
}

void ProfileSliverScrollView::followScroll() {
  const ProfileHeaderMetrics sizes = m_header->metrics();
  // Expanded 300 and collapsed 56 give 200 at offset 100, and 56 from offset 244 on.
  const double extent = std::max(sizes.collapsedHeight, sizes.expandedHeight - scrollOffset());
  const int barWidth = m_scroll->viewport()->width();
  m_header->setGeometry(0, 0, std::max(barWidth, 0), int(std::round(extent)));
}
