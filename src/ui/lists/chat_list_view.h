#pragma once

#include <memory>
#include <optional>

#include <QListView>
#include <QString>

#include "records/chat_model.h"

#include "lists/chat_list_delegate.h"

class ChatListModel;
class RowEffects;
class RowPictureCache;

// The chat list: a list view over ChatListModel whose rows are painted by
// ChatListDelegate (no widget per row). A click on a row, or Enter on the
// current row, reports its row; a click on the avatar of a chat with a
// full-size picture reports that instead. The list never scrolls sideways and
// can end with room to spare, so floating buttons leave its last row clear.
class ChatListView : public QListView {
  Q_OBJECT

 public:
  explicit ChatListView(QWidget* parent = nullptr);
  ~ChatListView() override;

  void setChatModel(ChatListModel* model);
  ChatListModel* chatModel() const { return m_model; }
  // Draws the row of `chat` as selected (the chat open beside the list); none for none.
  void setSelectedChat(const std::optional<ChatKey>& chat);
  const std::optional<ChatKey>& selectedChat() const { return m_delegate->selectedChat(); }
  // Room below the rows, where floating buttons may stand.
  void setBottomRoom(int pixels);
  // The rows' sizes (see ChatListDelegate::Look).
  void setLook(ChatListDelegate::Look look);
  ChatListDelegate* chatDelegate() const { return m_delegate; }
  RowPictureCache* pictures() const { return m_pictures; }
  // The rows' hover fades and press ripples.
  const RowEffects& effects() const { return *m_effects; }

 signals:
  void chatActivated(int row);
  void avatarActivated(int row);
  // The list was pulled down past its top (the wheel or the touchpad turned on upward there).
  void refreshRequested();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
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
