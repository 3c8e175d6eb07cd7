#pragma once

#include <optional>

#include <QStringList>
#include <QWidget>

#include "hub/chat_stream_service.h"
#include "records/chat_model.h"
#include "records/chat_type.h"

class CircleAvatar;
class QLabel;
class QMenu;
class QToolButton;

// The conversation's top bar. Normal mode: back, the chat's avatar, title and
// "Tap for info", and the menu (Refresh, Delete All). Selection mode: close,
// the count selected, Reply (one selected), Copy, Forward and the menu (Edit
// for one own message, Share, Delete). It keeps no state: the conversation
// hands it its values at every change and reacts to its signals.
class ChatAppBarWidget : public QWidget {
  Q_OBJECT

 public:
  struct Values {
    bool isSelectionMode = false;
    double textScale = 1;
    double heightScale = 1;
    bool isWide = false;
    QStringList selectedIds;  // decimal texts, in the order of selection
    MessageList messages;     // chronological
    std::optional<QString> currentUserId;
  };

  ChatAppBarWidget(chatModel chat, ChatType chatType, QWidget* parent = nullptr);

  void setValues(const Values& values);
  // A new record of the same chat: its title and picture.
  void setChat(const chatModel& chat);
  const Values& values() const { return m_values; }

  // The bar's height: 56 × the font scale, never less than 56.
  static int preferredHeight(double textScale);

  QToolButton* leadingButton() const { return m_leading; }
  // The avatar with the title and "Tap for info": a click or Enter opens the chat's information.
  QWidget* titleBlock() const { return m_titleBlock; }
  CircleAvatar* avatar() const { return m_avatar; }
  QLabel* title() const { return m_title; }
  QLabel* subtitle() const { return m_subtitle; }
  QToolButton* replyButton() const { return m_reply; }
  QToolButton* copyButton() const { return m_copy; }
  QToolButton* forwardButton() const { return m_forward; }
  QToolButton* menuButton() const { return m_menuButton; }
  // The menu's entries for the present mode, by value ("refresh", "delete_all";
  // "edit", "share", "delete"), in order.
  QStringList menuEntries() const;
  // Runs the menu's entry `value` as if it was chosen.
  void choose(const QString& value);

 signals:
  void back();
  void clearSelection();
  void editRequested(qint64 messageId);
  void replyRequested(qint64 messageId);
  void copyRequested();
  void forwardRequested();
  void shareRequested(const MessagePtr& message);
  // Several selected messages' texts to share, "\n\n" between them.
  void shareTextsRequested(const QString& text);
  void refreshRequested(bool scrollToBottom);
  void deleteAllRequested(const QString& chatId);
  void deleteSelectedRequested();
  void showSnackbar(const QString& text, const QColor& colour);
  // The avatar, and the rest of the title block.
  void avatarTapped();
  void infoTapped();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void refresh();
  void showChat();
  void elideTitle();
  void openMenu();
  std::optional<qint64> singleSelectedId() const;
  bool singleSelectedIsMine() const;

  chatModel m_chat;
  ChatType m_chatType;
  Values m_values;

  QToolButton* m_leading;
  QWidget* m_titleBlock;
  CircleAvatar* m_avatar;
  QLabel* m_title;      // the title as it fits, cut with an ellipsis
  QString m_titleText;  // the whole title
  QLabel* m_subtitle;
  QLabel* m_count;
  QToolButton* m_reply;
  QToolButton* m_copy;
  QToolButton* m_forward;
  QToolButton* m_menuButton;
};
