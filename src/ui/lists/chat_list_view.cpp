#include "lists/chat_list_view.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "lists/chat_list_model.h"
#include "lists/row_effects.h"
#include "lists/row_picture_cache.h"
#include "widgets/keyboard_focus.h"
#include "widgets/wheel_pull.h"

ChatListView::ChatListView(QWidget* parent)
    : QListView(parent),
      m_delegate(new ChatListDelegate(this)),
      m_pictures(new RowPictureCache(this)),
      m_effects(std::make_unique<RowEffects>(viewport())) {
  m_delegate->setPictures(m_pictures);
  m_delegate->setEffects(m_effects.get());
  setItemDelegate(m_delegate);
  setAccessibleName(QStringLiteral("Chats"));
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  // Rows are as wide as the list, whatever width they were first measured at.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setMouseTracking(true);  // rows follow the pointer
  setFrameShape(QFrame::NoFrame);
  viewport()->setAttribute(Qt::WA_Hover);
  viewport()->setCursor(Qt::PointingHandCursor);
  connect(m_pictures, &RowPictureCache::arrived, viewport(), qOverload<>(&QWidget::update));
  connect(this, &QListView::clicked, this, &ChatListView::onClicked);
  connect(new WheelPull(this), &WheelPull::pulled, this, &ChatListView::refreshRequested);
}

void ChatListView::setChatModel(ChatListModel* model) {
  m_model = model;
  setModel(model);
}

void ChatListView::setSelectedChat(const std::optional<ChatKey>& chat) {
  m_delegate->setSelectedChat(chat);
  viewport()->update();
  if (!m_model || !selectionModel()) return;
  const int row = chat ? m_model->rowOf(*chat) : -1;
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

ChatListView::~ChatListView() = default;

void ChatListView::setBottomRoom(int pixels) {
  // A margin below the rows rather than a longer scroll range: a range past the
  // rows' own would make the vertical bar come and go with every layout.
  if (pixels != viewportMargins().bottom()) setViewportMargins(0, 0, 0, pixels);
}

void ChatListView::keyPressEvent(QKeyEvent* event) {
  // Enter opens the current row, as a click does (the view's own activation
  // would also follow double clicks, opening a chat twice).
  if (entersFocused(event) && currentIndex().isValid()) {
    emit chatActivated(currentIndex().row());
    event->accept();
    return;
  }
  QListView::keyPressEvent(event);
}

void ChatListView::hoverAt(const QPoint& position) {
  const QModelIndex index = indexAt(position);
  m_effects->setHovered(index.isValid() ? index.data(ChatListModel::KeyRole).toString() : QString());
}

void ChatListView::mousePressEvent(QMouseEvent* event) {
  const QPoint position = event->position().toPoint();
  hoverAt(position);  // a touch lands without moving there first
  if (const QModelIndex index = indexAt(position); index.isValid() && event->button() == Qt::LeftButton) {
    const QRect row = visualRect(index);
    m_effects->press(index.data(ChatListModel::KeyRole).toString(), position - row.topLeft(), row.size());
  }
  QListView::mousePressEvent(event);
}

void ChatListView::mouseMoveEvent(QMouseEvent* event) {
  hoverAt(event->position().toPoint());
  QListView::mouseMoveEvent(event);
}

bool ChatListView::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::Leave) m_effects->setHovered(QString());
  return QListView::viewportEvent(event);
}

void ChatListView::mouseReleaseEvent(QMouseEvent* event) {
  m_releasedAt = event->position().toPoint();
  QListView::mouseReleaseEvent(event);
}

void ChatListView::onClicked(const QModelIndex& index) {
  const bool onAvatar = m_delegate->avatarRect(visualRect(index)).contains(m_releasedAt);
  if (onAvatar && !index.data(ChatListModel::MainImageRole).toString().isEmpty())
    emit avatarActivated(index.row());
  else
    emit chatActivated(index.row());
}
