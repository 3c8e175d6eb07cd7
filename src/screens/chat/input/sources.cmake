list(APPEND chat_sources
  chat/input/chat_input_widget.cpp
  chat/input/chat_input_widget.h)
