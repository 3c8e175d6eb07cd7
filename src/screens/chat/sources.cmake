list(APPEND chat_sources
  chat/chat_app_bar_widget.cpp
  chat/chat_app_bar_widget.h
  chat/chat_detail_callbacks.h
  chat/chat_detail_rules.cpp
  chat/chat_detail_rules.h
  chat/chat_detail_screen.cpp
  chat/chat_detail_screen.h
  chat/chat_detail_view.cpp
  chat/chat_detail_view.h
  chat/conversation_links.cpp
  chat/conversation_links.h
  chat/edit_message_dialog.cpp
  chat/edit_message_dialog.h
  chat/hub_ownership.cpp
  chat/hub_ownership.h)
