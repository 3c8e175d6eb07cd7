/*
 * Lays out a scrolling, centred column with a theme switch floating above it. The constructor
 * builds the widget tree once; after that, a resize or a changed top inset recomputes the geometry
 * of the two direct children by hand, as no layout manages them.
 */
#include "auth/auth_page.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include "auth/auth_theme_switch.h"

namespace {
constexpr int kSwitchInset = 16;  // from the top and the end edge of the page
constexpr auto kFailureShownFor = std::chrono::seconds(3);
}  // namespace

AuthPage::AuthPage(QWidget* parent)
    : Page(parent), m_scroll(new QScrollArea(this)), m_content(new QVBoxLayout), m_themeSwitch(new ThemeSwitch(this)) {
  setAutoFillBackground(true);
  m_scroll->setFrameShape(QFrame::NoFrame);
  // Lets the body grow to the viewport's height, which gives the stretches above and below the
  // content room to centre it; a taller body scrolls instead.
  m_scroll->setWidgetResizable(true);
  m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* body = new QWidget;
  body->setAutoFillBackground(false);
  m_scroll->viewport()->setAutoFillBackground(false);
  auto* centred = new QVBoxLayout(body);
  // The cards' widths are shares of the window's: the column keeps no side margins of its own.
  QMargins margins = centred->contentsMargins();
  margins.setLeft(0);
  margins.setRight(0);
  centred->setContentsMargins(margins);
  centred->addStretch(1);
  centred->addLayout(m_content);
  centred->addStretch(1);
  m_content->setContentsMargins(0, 0, 0, 0);
  m_content->setSpacing(0);
  // The body's layout has to be in place before this call, or the body would not show. The scroll
  // area then owns the body.
  m_scroll->setWidget(body);
  m_themeSwitch->raise();
}

void AuthPage::showRedNotice(const QString& text, QMargins margins) {
  showNotice(text, NoticeKind::Failure, kFailureShownFor, margins);
}

void addCentred(QBoxLayout* column, QWidget* widget) {
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(widget);
  row->addStretch(1);
  column->addLayout(row);
}

int AuthPage::windowWidth() const { return window()->width(); }

void AuthPage::setTopInset(int inset) {
  m_topInset = inset;
  placeChildren();
}

void AuthPage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placeChildren();
}

void AuthPage::placeChildren() {
  // The inset moves the scroll area only, not the switch. An inset larger than the page leaves a
  // height of 0 rather than a negative one.
  m_scroll->setGeometry(0, m_topInset, width(), qMax(0, height() - m_topInset));
  const QSize size = m_themeSwitch->sizeHint();
  // On a page 1280 wide, a switch 56 wide starts at x = 1208, which leaves 16 to the edge.
  m_themeSwitch->setGeometry(width() - kSwitchInset - size.width(), kSwitchInset, size.width(), size.height());
  m_themeSwitch->raise();
}
