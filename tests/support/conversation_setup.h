#pragma once

#include <QString>

#include "records/chat_model.h"

class ChatDetailScreen;
class ManualClock;
class PreferenceStore;
namespace fake {
class BackendState;
struct IssuedTokens;
}  // namespace fake

// What the conversation tests stand on, whatever harness runs them: the
// signed-in user's session as the code login stores it, the person on the
// other side of a one-to-one chat, and the chat record the list opens it with.
namespace conversation_setup {

// Stores the session of `userId` in `store`: its tokens, the user and the session id.
void storeSession(PreferenceStore& store, const QString& userId, const fake::IssuedTokens& tokens);

// Adds Meera Iyer (+91 9123456780) to the backend; her id.
QString addPartner(fake::BackendState& state);
inline const QString kPartnerName = QStringLiteral("Meera Iyer");

// The one-to-one chat with `partnerId` as the chat list hands it to the conversation.
chatModel oneToOneChat(const QString& partnerId, const QString& title = kPartnerName);

// Hands out the lists the hub has posted and not delivered yet. The hub posts
// every list, so one caused by an earlier step can still be on its way when
// the step returns; after this call, a listener hears only what comes next.
void deliverPostedLists();

// Lets the full load of `screen` whose request is out end: moves `clock` past
// the load's least duration and waits until it has ended. A load that ends by
// starting the next one (a refused delete reloads, then the next delete
// reloads again) has ended too, though the screen is loading again at once.
// Whether it ended in time.
bool endLoad(ChatDetailScreen* screen, ManualClock& clock);

}  // namespace conversation_setup
