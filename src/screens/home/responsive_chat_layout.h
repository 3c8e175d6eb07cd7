#pragma once

#include <memory>
#include <optional>

#include <QPointer>
#include <QVariantMap>

#include "home/conversation_factory.h"
#include "hub/chat_metadata_event.h"
#include "navigation/page.h"
#include "records/chat_model.h"
#include "records/chat_type.h"

class ChatListScreen;
class QSplitter;
class QStackedWidget;

// The home page ("/home"). In a window at least 900 × 500 the chat list and
// the open conversation stand side by side with a draggable divider; in a
// smaller one the list stands alone and pushes the conversations it opens.
// The conversation beside the list follows the renaming and deletion of its
// group elsewhere.
class ResponsiveChatLayout : public Page {
  Q_OBJECT
 public:
  static constexpr int kTwoPaneWidth = 900;
  static constexpr int kTwoPaneHeight = 500;
  static constexpr double kStartFraction = 0.35;
  static constexpr double kMinimumFraction = 0.2;
  static constexpr double kMaximumFraction = 0.55;
  static constexpr int kDividerWidth = 3;

  // `arguments` are the route's; a "chat" entry (a chat record or its JSON
  // map) opens that chat once the page is first drawn.
  explicit ResponsiveChatLayout(ConversationFactory conversations, QVariantMap arguments = {},
                                QWidget* parent = nullptr);

  ChatListScreen* chatList() const { return m_list; }
  QSplitter* splitter() const { return m_splitter; }
  bool isTwoPane() const { return m_twoPane; }
  double leftPaneFraction() const { return m_leftPaneFraction; }
  const std::optional<chatModel>& selectedChat() const { return m_selectedChat; }
  // The conversation in the right pane, or none.
  QWidget* conversation() const { return m_conversation; }
  // The right pane's placeholder while nothing is selected.
  QWidget* welcomePlaceholder() const { return m_welcome; }

  // Moves the divider by `distance` pixels, as a drag of it does.
  void dragDivider(int distance);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // The kind and id of the selected chat; none without one.
  std::optional<ChatKey> selectedKey() const;
  void onChatSelected(const chatModel& chat, ChatType chatType);
  // The conversation the list pushes in one pane, with the draft kept for its chat.
  QWidget* pushedConversation(const chatModel& chat, ChatType chatType, ChatDetailCallbacks callbacks);
  void onBackToChatList();
  void showLeftSnackbar(const QString& text, const QColor& colour);
  void onChatEvent(const ChatMetadataEvent& event);
  void checkInitialChat();
  // Puts the panes in place for the window's size and the selection.
  void arrange();
  void applyFraction();
  void showConversation();
  void closeConversation();
  void forgetDraft();

  ConversationFactory m_conversations;
  QVariantMap m_arguments;
  std::optional<chatModel> m_selectedChat;
  std::optional<ChatType> m_selectedChatType;
  double m_leftPaneFraction = kStartFraction;
  bool m_twoPane = false;
  bool m_checkedInitialChat = false;
  int m_arrangedWidth = 0;
  std::optional<int> m_dragX;  // where on the screen the pointer dragging the divider was last

  QSplitter* m_splitter;
  ChatListScreen* m_list;
  QStackedWidget* m_right;
  QWidget* m_welcome;
  QPointer<QWidget> m_conversation;
  std::optional<ChatKey> m_conversationKey;  // the chat the conversation shows
  // What the user is composing in the selected chat, kept while one pane
  // holds no conversation, until a conversation of that chat takes it up.
  std::shared_ptr<ConversationDraft> m_draft;
  std::optional<ChatKey> m_draftKey;
};
