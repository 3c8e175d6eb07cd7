#include "home/conversation_factory.h"

#include "shell/unknown_route_page.h"

ConversationFactory conversationScreens() {
  return [](const chatModel&, ChatType, ChatDetailCallbacks) -> QWidget* { return new UnknownRoutePage; };
}
