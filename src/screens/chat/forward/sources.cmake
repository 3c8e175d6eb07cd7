# Forwarding: the forward-to page and the forward loop (paths from src/screens).
list(APPEND chat_sources
  chat/forward/forward_avatar.cpp
  chat/forward/forward_avatar.h
  chat/forward/forward_chat_delegate.cpp
  chat/forward/forward_chat_delegate.h
  chat/forward/forward_chat_list_model.cpp
  chat/forward/forward_chat_list_model.h
  chat/forward/forward_chosen_delegate.cpp
  chat/forward/forward_chosen_delegate.h
  chat/forward/forward_look.cpp
  chat/forward/forward_look.h
  chat/forward/forward_rules.cpp
  chat/forward/forward_rules.h
  chat/forward/forward_target.cpp
  chat/forward/forward_target.h
  chat/forward/forward_to_screen.cpp
  chat/forward/forward_to_screen.h
  chat/forward/message_forwarding.cpp
  chat/forward/message_forwarding.h)
