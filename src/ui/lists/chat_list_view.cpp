#include "lists/chat_list_view.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include "lists/chat_list_model.h"
#include "lists/row_picture_cache.h"

ChatListView::ChatListView(QWidget* parent)
    : QListView(parent), m_delegate(new ChatListDelegate(this)), m_pictures(new RowPictureCache(this)) {
  m_delegate->setPictures(m_pictures);
  setItemDelegate(m_delegate);
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  setMouseTracking(true);  // rows follow the pointer
  setFrameShape(QFrame::NoFrame);
  viewport()->setAttribute(Qt::WA_Hover);
  viewport()->setCursor(Qt::PointingHandCursor);
  connect(m_pictures, &RowPictureCache::arrived, viewport(), qOverload<>(&QWidget::update));
  connect(this, &QListView::clicked, this, &ChatListView::onClicked);
}

void ChatListView::setChatModel(ChatListModel* model) {
  m_model = model;
  setModel(model);
}

void ChatListView::setSelectedChatId(const QString& chatId) {
  m_delegate->setSelectedChatId(chatId);
  viewport()->update();
  if (!m_model || !selectionModel()) return;
  const int row = chatId.isEmpty() ? -1 : m_model->rowOf(chatId);
  if (row < 0)
    selectionModel()->clearSelection();
  else
    selectionModel()->setCurrentIndex(m_model->index(row), QItemSelectionModel::ClearAndSelect);
}

void ChatListView::setLook(ChatListDelegate::Look look) {
  m_delegate->setLook(look);
  // Uniform rows cache their height: tell the view it changed.
  scheduleDelayedItemsLayout();
  viewport()->update();
}

void ChatListView::mouseReleaseEvent(QMouseEvent* event) {
  m_releasedAt = event->position().toPoint();
  QListView::mouseReleaseEvent(event);
}

void ChatListView::onClicked(const QModelIndex& index) {
  const QString chatId = index.data(ChatListModel::ChatIdRole).toString();
  const bool onAvatar = m_delegate->avatarRect(visualRect(index)).contains(m_releasedAt);
  if (onAvatar && !index.data(ChatListModel::MainImageRole).toString().isEmpty())
    emit avatarActivated(chatId);
  else
    emit chatActivated(chatId);
}

void ChatListView::wheelEvent(QWheelEvent* event) {
  // A pull is a turn upward that goes on at the top, as far as three notches.
  constexpr int kPullDistance = 3 * 120;
  const int upward = event->angleDelta().y();
  if (upward > 0 && verticalScrollBar()->value() == verticalScrollBar()->minimum()) {
    m_pull += upward;
    if (m_pull >= kPullDistance) {
      m_pull = 0;
      emit refreshRequested();
    }
    event->accept();
    return;
  }
  m_pull = 0;
  QListView::wheelEvent(event);
}
