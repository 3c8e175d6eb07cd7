#pragma once

#include "backend_state.h"

namespace fake {

// The signed-in user of the demo: Aarav Sharma, +91 9876543210.
inline constexpr char kDemoMobile[] = "9876543210";
inline constexpr char kDemoCountryCode[] = "+91";
// The partner of the demo's long chat (more than a thousand messages).
inline constexpr char kLongChatMobile[] = "9876543211";
// Where the demo serves the conversation wallpaper; the run build points the client there.
inline constexpr char kWallpaperPath[] = "/files/wallpaper/wallpaper.png";

// About thirty chats of the demo user (see the README): a long one-to-one
// chat, groups with several senders, every kind of message and file, chats
// without messages and one with a time that does not parse; users to find,
// applications, saved accounts and other signed-in devices. The same on every
// load for the same clock. Returns the demo user's id.
QString loadDemoData(BackendState& state);

// The demo data with markup planted in every text that comes from other
// people or the service: names, designations, group names, the last message
// of every chat, an application, a saved account and a device name. Each holds
// one of kHostileMarkers, which a client must show as typed. Returns the demo
// user's id.
QString loadHostileDemoData(BackendState& state);
inline const QStringList kHostileMarkers = {QStringLiteral("<b>"), QStringLiteral("<img src="),
                                            QStringLiteral("<a href=")};

// `chats` one-to-one chats of the demo user (made when missing) with
// `messagesPerChat` messages each, generated on demand so that thousands of
// chats of many thousand messages cost next to nothing. Returns the demo user's id.
QString loadScaleData(BackendState& state, int chats, int messagesPerChat);

// The benchmarks' set: 1,000 chats of the demo user, the newest of them a
// one-to-one chat of 10,000 messages (30 % replies, 10 % files, links, emoji,
// right-to-left text).
struct ScaleSet {
  QString ownerId;
  QString longChatId;  // the partner's user id
};
inline constexpr int kScaleSetChats = 1000;
inline constexpr int kScaleSetMessages = 10000;
ScaleSet loadScaleSet(BackendState& state);

}  // namespace fake
