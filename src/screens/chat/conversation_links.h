#pragma once

#include <functional>

#include <QString>
#include <QWidget>

#include "records/chat_model.h"

// The pages the conversation opens that belong to the areas above it (which
// open conversations themselves). The application sets them at start-up; one
// that is not set is logged and opens nothing.
struct ConversationLinks {
  // Another user's profile, for a one-to-one chat's "Tap for info" and a group sender's name.
  std::function<QWidget*(const QString& userId)> userProfile;
  // The group's information, for a group chat's "Tap for info".
  std::function<QWidget*(const chatModel& chat)> groupInfo;
};

ConversationLinks& conversationLinks();
