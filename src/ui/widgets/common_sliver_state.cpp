/*
 * Switches a stacked layout between a spinner, an empty notice and the page's content. The setters
 * record what was asked for, setChild() also exchanges the stacked widget, and each leaves the
 * visible effect to apply(), which picks the section and sets the switch's own height. A fill
 * height given while the content shows is kept and takes effect when the spinner or the notice
 * comes up.
 */
#include "widgets/common_sliver_state.h"

#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "look/app_icon.h"
#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "look/appearance_watch.h"
#include "widgets/plain_label.h"
#include "widgets/progress_ring.h"

namespace {

// A filling section never gets smaller than its spinner or notice.
constexpr int kLeastFill = 80;

QWidget* loadingSection(QWidget* parent) {
  auto* section = new QWidget(parent);
  section->setObjectName(QStringLiteral("sliverLoading"));
  auto* column = new QVBoxLayout(section);
  auto* ring = new ProgressRing(AppTheme::current().progress, 4, section);
  AppearanceWatch::attach(ring, [ring] { ring->setColor(AppTheme::current().progress); });
  column->addWidget(ring, 0, Qt::AlignCenter);
  return section;
}

QWidget* emptySection(QWidget* parent) {
  auto* section = new QWidget(parent);
  section->setObjectName(QStringLiteral("sliverEmpty"));
  auto* column = new QVBoxLayout(section);
  // Equal stretches above and below hold the icon and the notice together in the middle.
  column->addStretch();
  column->addWidget(new AppIcon(QStringLiteral("inbox"), {}, 24, section), 0, Qt::AlignHCenter);
  column->addSpacing(12);
  auto* notice = new PlainLabel(QStringLiteral("No data found"), section);
  notice->setObjectName(QStringLiteral("sliverEmptyText"));
  notice->setAlignment(Qt::AlignCenter);
  AppTextStyles::follow(notice, [](const QWidget*) { return AppTextStyles::text(16); });
  column->addWidget(notice);
  column->addStretch();
  return section;
}

}  // namespace

CommonSliverState::CommonSliverState(QWidget* parent)
    : QWidget(parent), m_stack(new QStackedLayout(this)), m_loading(loadingSection(this)), m_empty(emptySection(this)) {
  m_stack->setContentsMargins(0, 0, 0, 0);
  m_stack->addWidget(m_loading);
  m_stack->addWidget(m_empty);
  apply();
}

void CommonSliverState::setState(bool isLoading, bool isEmpty) {
  m_shown = isLoading ? Shown::Loading : isEmpty ? Shown::Empty : Shown::Content;
  apply();
}

void CommonSliverState::setChild(QWidget* child) {
  // Without this return, setting the same child again would schedule it for deletion while it is
  // still in use.
  if (m_child == child) return;
  if (m_child) {
    m_stack->removeWidget(m_child);
    // Deletion waits for the event loop, so a child can be replaced from within one of its own
    // signals.
    m_child->deleteLater();
  }
  m_child = child;
  // The layout makes the switch the child's parent, and with that its owner.
  if (m_child) m_stack->addWidget(m_child);
  apply();
}

void CommonSliverState::setFillHeight(int height) {
  m_fillHeight = std::max(0, height);
  apply();
}

void CommonSliverState::apply() {
  QWidget* shown = m_shown == Shown::Loading ? m_loading : m_shown == Shown::Empty ? m_empty : m_child;
  if (shown) m_stack->setCurrentWidget(shown);
  // Filling sections take the rest of the view; the content takes its own height.
  if (m_shown == Shown::Content) {
    // setFixedHeight() below sets both the minimum and the maximum, so both have to be released
    // for the content.
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
  } else {
    // A fill height of 30 still gives a section 80 high.
    setFixedHeight(std::max(m_fillHeight, kLeastFill));
  }
}
