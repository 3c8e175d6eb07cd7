#pragma once

#include <functional>

#include <QWidget>

#include "chat/chat_detail_callbacks.h"
#include "records/chat_model.h"
#include "records/chat_type.h"

// Makes the conversation widget the home screen shows for a chat: pushed as a
// page of its own in one pane, or in the right pane of two. The home screen
// opens every conversation through one of these, so it can be given another.
using ConversationFactory =
    std::function<QWidget*(const chatModel& chat, ChatType chatType, ChatDetailCallbacks callbacks)>;

// The application's conversation screen.
ConversationFactory conversationScreens();
