#include "lists/message_list_view.h"

#include <QIdentityProxyModel>
#include <QPainter>
#include <QScrollBar>

#include "lists/message_bubble_delegate.h"
#include "lists/message_list_model.h"
#include "lists/message_row_state.h"
#include "look/app_theme.h"
#include "look/appearance_watch.h"

namespace {

// Passes the rows on unchanged but never asks the model for more.
class WithoutFetchAtEnd : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;
  bool canFetchMore(const QModelIndex&) const override { return false; }
  void fetchMore(const QModelIndex&) override {}
};

}  // namespace

MessageListView::MessageListView(QWidget* parent) : QListView(parent) {
  m_proxy = new WithoutFetchAtEnd(this);
  setItemDelegate(new MessageBubbleDelegate(this));
  setModel(m_proxy);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  setResizeMode(QListView::Adjust);  // bubble heights follow the width
  setSelectionMode(QAbstractItemView::NoSelection);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  connect(m_proxy, &QAbstractItemModel::rowsAboutToBeInserted, this,
          [this](const QModelIndex&, int first, int) { rowsComing(first); });
  connect(m_proxy, &QAbstractItemModel::modelReset, this, [this] { m_stickToBottom = true; });
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &MessageListView::scrolled);
  // The conversation's own backdrop, behind the bubbles, in either theme.
  AppearanceWatch::attach(this, [this] {
    m_backdrop = AppTheme::current().dark ? QColor::fromRgba(0xFF0D0D0D) : QColor::fromRgba(0xFFECE5DD);
    viewport()->update();
  });
}

void MessageListView::paintEvent(QPaintEvent* event) {
  // Painted here rather than through the palette, which the theme's style sheet overrides.
  QPainter(viewport()).fillRect(viewport()->rect(), m_backdrop);
  QListView::paintEvent(event);
}

void MessageListView::setMessageModel(MessageListModel* model) {
  m_model = model;
  m_proxy->setSourceModel(model);
  m_stickToBottom = true;
}

void MessageListView::setRowState(MessageRowState* state) {
  if (m_rowState) disconnect(m_rowState, nullptr, this, nullptr);
  m_rowState = state;
  if (state) connect(state, &MessageRowState::changed, viewport(), qOverload<>(&QWidget::update));
  viewport()->update();
}

void MessageListView::rowsComing(int first) {
  const int rows = m_proxy->rowCount();
  const QScrollBar* bar = verticalScrollBar();
  if (rows == 0 || (first == rows && bar->value() == bar->maximum())) {
    m_stickToBottom = true;
  } else if (first == 0) {
    m_anchor = indexAt(QPoint(0, 0));
    m_anchorTop = m_anchor.isValid() ? visualRect(m_anchor).top() : 0;
  }
}

void MessageListView::updateGeometries() {
  QListView::updateGeometries();
  if (m_anchor.isValid()) {
    const int moved = visualRect(m_anchor).top() - m_anchorTop;
    m_anchor = QPersistentModelIndex();
    verticalScrollBar()->setValue(verticalScrollBar()->value() + moved);
  } else if (m_stickToBottom && m_proxy->rowCount() > 0) {
    m_stickToBottom = false;
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
  }
}

void MessageListView::scrolled(int value) {
  if (!m_model || value - verticalScrollBar()->minimum() > kFetchDistance) return;
  if (m_model->canFetchMore({})) m_model->fetchMore({});
}
