list(APPEND chat_sources
  chat/info/message_info_screen.cpp
  chat/info/message_info_screen.h)
