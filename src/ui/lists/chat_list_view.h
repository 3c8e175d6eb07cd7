#pragma once

#include <memory>

#include <QListView>
#include <QString>

#include "lists/chat_list_delegate.h"

class ChatListModel;
class RowEffects;
class RowPictureCache;

// The chat list: a list view over ChatListModel whose rows are painted by
// ChatListDelegate (no widget per row). A click on a row reports its chat; a
// click on the avatar of a chat with a full-size picture reports that instead.
class ChatListView : public QListView {
  Q_OBJECT

 public:
  explicit ChatListView(QWidget* parent = nullptr);
  ~ChatListView() override;

  void setChatModel(ChatListModel* model);
  ChatListModel* chatModel() const { return m_model; }
  // Draws the row of `chatId` as selected (the chat open beside the list); "" for none.
  void setSelectedChatId(const QString& chatId);
  QString selectedChatId() const { return m_delegate->selectedChatId(); }
  // The rows' sizes (see ChatListDelegate::Look).
  void setLook(ChatListDelegate::Look look);
  ChatListDelegate* chatDelegate() const { return m_delegate; }
  RowPictureCache* pictures() const { return m_pictures; }
  // The rows' hover fades and press ripples.
  const RowEffects& effects() const { return *m_effects; }

 signals:
  void chatActivated(const QString& chatId);
  void avatarActivated(const QString& chatId);
  // The list was pulled down past its top (the wheel or the touchpad turned on upward there).
  void refreshRequested();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool viewportEvent(QEvent* event) override;

 private:
  void onClicked(const QModelIndex& index);
  void hoverAt(const QPoint& position);

  ChatListModel* m_model = nullptr;
  ChatListDelegate* m_delegate;
  RowPictureCache* m_pictures;
  std::unique_ptr<RowEffects> m_effects;
  QPoint m_releasedAt;
};
