#pragma once

#include <functional>

#include <QWidget>

#include "records/chat_model.h"

// The page a group conversation's "Tap for info" opens. The group screens
// open conversations themselves, so the application hands the conversation
// their page here instead of the conversation including them.
using GroupInfoPageFactory = std::function<QWidget*(const chatModel& chat)>;

void setGroupInfoPages(GroupInfoPageFactory factory);
// The group information page of `chat`, or nullptr when none was set.
QWidget* groupInfoPageFor(const chatModel& chat);
