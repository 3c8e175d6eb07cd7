/*
 * Supplies a factory that makes a new ChatDetailScreen on each call and passes it no parent.
 */
#include "home/conversation_factory.h"

#include "chat/chat_detail_screen.h"

ConversationFactory conversationScreens() {
  return [](const chatModel& chat, ChatType chatType, ChatDetailCallbacks callbacks) -> QWidget* {
    return new ChatDetailScreen(chat, chatType, std::move(callbacks));
  };
}
