#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QEasingCurve>
#include <QPoint>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include "chat/chat_detail_callbacks.h"
#include "hub/chat_stream_service.h"
#include "look/notice_kind.h"
#include "navigation/page.h"
#include "records/chat_model.h"
#include "records/chat_type.h"
#include "support/clock.h"

class AttachmentFlow;
class ChatDetailView;
class EditMessageDialog;
class MessageDownloads;
class MessageSharing;
struct ConversationHooks;
class MessageListModel;
class MessageRowState;
class QMenu;
class QPropertyAnimation;
class QScrollBar;
class QTextDocument;
class TokenManager;

// One conversation: its messages, paged in from the service through the hub,
// and everything done with them (send, reply, edit, delete, select, copy, jump
// to a quoted message). The messages live in the hub; the screen writes its
// changes there and shows each list the hub hands back.
//
// Its flows lie in one file each: opening, loading and paging
// (chat_detail_screen_loading.cpp); sending, reply, edit and delete
// (chat_detail_screen_sending.cpp); selection and the floating menu
// (chat_detail_screen_selection.cpp); the wiring and the rest here.
class ChatDetailScreen : public Page {
  Q_OBJECT

 public:
  ChatDetailScreen(chatModel chat, ChatType chatType, ChatDetailCallbacks callbacks = {}, QWidget* parent = nullptr);
  ~ChatDetailScreen() override;

  const chatModel& chat() const { return m_chat; }
  // A new record of the same chat, such as its group's new name: the bar
  // shows it; the messages stay.
  Q_INVOKABLE void setChat(const chatModel& chat);
  ChatType chatType() const { return m_chatType; }
  ChatDetailView* view() const { return m_view; }
  MessageListModel* listModel() const { return m_model; }
  MessageRowState* rowState() const { return m_rowState; }

  // The state, as the screen shows it.
  bool isLoading() const { return m_isLoading; }
  bool isLoadingMore() const { return m_isLoadingMore; }
  bool hasMoreMessages() const { return m_hasMoreMessages; }
  const std::optional<QString>& errorMessage() const { return m_errorMessage; }
  const MessageList& messages() const { return m_messages; }
  const QStringList& selectedMessageIds() const { return m_selectedMessageIds; }
  const std::optional<qint64>& editingMessageId() const { return m_editingMessageId; }
  const MessagePtr& replyingTo() const { return m_replyingTo; }
  bool showScrollToBottom() const { return m_showScrollToBottom; }
  int newMessageCount() const { return m_newMessageCount; }
  const std::optional<qint64>& highlightedMessageId() const { return m_highlightedMessageId; }
  bool showEmojiPicker() const { return m_showEmojiPicker; }
  QTextDocument* messageText() const { return m_messageText; }
  QTextDocument* editText() const { return m_editText; }

  // Still on the navigator's stack, itself or inside a page that is (the
  // two-pane layout holds it in a pane), and not closed.
  bool isStillShown() const;

  // --- opening, loading, live updates
  QCoro::Task<> loadMessages();
  // The full load of a pull on the list, with the pull's ring shown while it runs.
  QCoro::Task<> refreshFromPull();
  QCoro::Task<> loadMoreMessages();
  void scrollToBottom();
  // Every notice of the conversation goes through here.
  void showSnackbar(const QString& text, NoticeKind kind);

  // --- sending, reply, edit, delete
  QCoro::Task<> sendMessage();
  void startReplying(qint64 messageId);
  void cancelReply();
  void startEditingMessage(qint64 messageId);
  QCoro::Task<> performEditMessage(qint64 messageId, QString newText);
  void confirmAndDeleteMessage(qint64 messageId);
  // Whether the service deleted it.
  QCoro::Task<bool> deleteMessage(qint64 messageId);
  void deleteMultipleMessages();
  QCoro::Task<> deleteAllMessages(QString chatId);

  // --- selection, floating menu, copy, jumping to a message
  void toggleMessageSelection(std::optional<qint64> messageId);
  void clearSelection();
  void showDeletedMessageOptions(const MessagePtr& message);
  // The floating menu of one selected message, its entries by value in order
  // ("edit", "delete", "copy", "forward", "share", "info"); not shown.
  QMenu* buildFloatingMenu(const MessagePtr& message, bool isMine);
  void showFloatingMenu(const MessagePtr& message, const QPoint& globalPosition);
  void copySelectedMessages();
  void scrollToMessage(qint64 messageId);
  void triggerHighlight(qint64 messageId);
  void toggleMessageExpand(qint64 messageId);

  // --- what the attachment, download, sharing, forwarding and information
  // parts of the conversation take over
  void showImagePickerOptions();
  void downloadFile(const MessagePtr& message);
  void shareMessage(const MessagePtr& message);
  void shareTexts(const QString& text);
  void forwardSelectedMessages();
  void openMessageInfo(const MessagePtr& message);
  QSet<QString> loadDownloadedIds();
  // The app bar's avatar (the picture viewer) and the rest of its title
  // block (the other user's or the group's information).
  void openProfileViewer();
  void openChatInfo();
  // Another user's profile: a one-to-one chat's, or a group sender's.
  void openUserProfile(const QString& userId);

 signals:
  // A full load ended on the shown screen, whichever way. The next one may
  // already have begun, so isLoading() alone cannot tell.
  void loadFinished();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  // Esc ends the selection, else the edit, else the reply.
  bool handleBackKey() override;
  // Text typed while the message list has the keyboard goes into the compose field.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  static std::optional<QString> storedText(const QString& key);
  static QPropertyAnimation* animateScroll(QScrollBar* bar, int target, QEasingCurve::Type curve);
  // What the attachment, download and sharing flows are given of this conversation.
  ConversationHooks fileHooks();
  QCoro::Task<> init();
  // Puts back what the user was composing when this chat was last closed.
  void takeDraft(const ConversationDraft& draft);
  // Leaves the screen, keeping the draft with the opener when it asked for it.
  void dispose();
  void onScroll();
  void onMessageStream(const MessageList& messages);
  void onChatEvent(const ChatMetadataEvent& event);
  QCoro::Task<> syncReadStatus();
  void regainHub();
  bool ownsHub() const;
  // The list a flow hands the hub; a conversation beneath another keeps it to itself.
  void putMessages(const MessageList& messages);
  // The hub's changes of one message, made in the conversation's own list
  // alone while another conversation above it owns the hub.
  void addToList(const MessagePtr& message);
  void removeFromList(qint64 messageId);
  void updateInList(const MessagePtr& message);
  void markDeletedInList(qint64 messageId);
  void onMessageTapped(const MessagePtr& message);
  void onMessageLongPressed(const MessagePtr& message, const QPoint& globalPosition);
  QCoro::Task<> editInDialog(qint64 messageId);
  QCoro::Task<> confirmDeleteOne(qint64 messageId);
  QCoro::Task<> deleteSelected(QList<qint64> candidates);
  QCoro::Task<bool> confirm(QString title, QString message, QString confirmText);
  void restoreScroll(int offset);
  int scrollOffset() const;
  void redirectToLogin();
  void toggleEmoji();
  void insertEmoji(const QString& emoji);
  void removeLastCharacter();
  void cancelEdit();
  // After an edit the keyboard is back in the compose field, unless the user
  // has gone on to something outside the conversation meanwhile.
  void returnKeyboardToField();
  void rebuild();
  int windowWidth() const;
  double heightScale() const;
  double textScale() const;
  bool isMine(const messageModel& message) const;
  std::optional<QString> chatId() const;

  // Fixed by the opener.
  chatModel m_chat;
  ChatType m_chatType;
  ChatDetailCallbacks m_callbacks;

  QTextDocument* m_messageText;  // the compose text
  QTextDocument* m_editText;     // the text of the message being edited
  TokenManager& m_tokenManager;
  MessageList m_messages;
  QStringList m_selectedMessageIds;  // in the order of selection
  bool m_isLoading = true;
  bool m_isLoadingMore = false;
  bool m_hasMoreMessages = true;
  std::optional<QString> m_errorMessage;
  std::optional<QString> m_currentUserId;
  std::optional<qint64> m_editingMessageId;
  QPointer<EditMessageDialog> m_editDialog;  // while the edit's dialog is open
  MessagePtr m_replyingTo;
  bool m_showEmojiPicker = false;
  QSet<QString> m_downloadedMessageIds;
  ChatStreamService& m_chatStreamService;
  int m_newMessageCount = 0;
  bool m_showScrollToBottom = false;
  std::optional<qint64> m_highlightedMessageId;
  std::optional<Clock::TimerId> m_highlightTimer;
  bool m_disposed = false;
  bool m_wasShown = false;  // closing is leaving the stack once on it
  int m_pulledLoads = 0;    // full loads under way that a pull started

  MessageListModel* m_model;
  MessageRowState* m_rowState;
  AttachmentFlow* m_attachments;
  MessageDownloads* m_downloads;
  MessageSharing* m_sharing;
  ChatDetailView* m_view;
};
