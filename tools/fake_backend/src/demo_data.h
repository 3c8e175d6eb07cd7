#pragma once

#include "backend_state.h"

namespace fake {

// The signed-in user of the demo: Aarav Sharma, +91 9876543210.
inline constexpr char kDemoMobile[] = "9876543210";
inline constexpr char kDemoCountryCode[] = "+91";

// A handful of users with pictures, one-to-one and group chats of a few
// hundred messages (replies, edits, deletions, a picture, a PDF and a text
// file among them), applications, saved accounts and other signed-in devices.
// Returns the demo user's id.
QString loadDemoData(BackendState& state);

// `chats` one-to-one chats of the demo user (made when missing) with
// `messagesPerChat` messages each, generated on demand so that thousands of
// chats of many thousand messages cost next to nothing. Returns the demo user's id.
QString loadScaleData(BackendState& state, int chats, int messagesPerChat);

}  // namespace fake
