/*
 * Hands out one shared, modifiable set of links, built on first call.
 */
#include "chat/conversation_links.h"

ConversationLinks& conversationLinks() {
  static ConversationLinks links;
  return links;
}
