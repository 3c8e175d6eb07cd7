#include "lists/chat_list_view.h"

#include "lists/chat_list_delegate.h"
#include "lists/chat_list_model.h"

ChatListView::ChatListView(QWidget* parent) : QListView(parent) {
  setItemDelegate(new ChatListDelegate(this));
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  setMouseTracking(true);  // rows follow the pointer
  setFrameShape(QFrame::NoFrame);
  viewport()->setAttribute(Qt::WA_Hover);
  connect(this, &QListView::clicked, this,
          [this](const QModelIndex& index) { emit chatActivated(index.data(ChatListModel::ChatIdRole).toString()); });
}

void ChatListView::setChatModel(ChatListModel* model) {
  m_model = model;
  setModel(model);
}

void ChatListView::setSelectedChatId(const QString& chatId) {
  if (!m_model || !selectionModel()) return;
  const int row = chatId.isEmpty() ? -1 : m_model->rowOf(chatId);
  if (row < 0)
    selectionModel()->clearSelection();
  else
    selectionModel()->setCurrentIndex(m_model->index(row), QItemSelectionModel::ClearAndSelect);
}
