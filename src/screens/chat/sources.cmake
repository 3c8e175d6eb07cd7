list(APPEND chat_sources
  chat/chat_detail_callbacks.h)
