#pragma once

#include <QListView>
#include <QString>

class ChatListModel;

// The chat list: a list view over ChatListModel whose rows are painted by
// ChatListDelegate (no widget per row). A click on a row reports its chat.
class ChatListView : public QListView {
  Q_OBJECT

 public:
  explicit ChatListView(QWidget* parent = nullptr);

  void setChatModel(ChatListModel* model);
  ChatListModel* chatModel() const { return m_model; }
  // Draws the row of `chatId` as selected (the chat open beside the list); "" for none.
  void setSelectedChatId(const QString& chatId);

 signals:
  void chatActivated(const QString& chatId);

 private:
  ChatListModel* m_model = nullptr;
};
