// The chat list and the pages of one conversation's messages.
#include <algorithm>

#include <QJsonArray>

#include "endpoints.h"
#include "json_views.h"
#include "request_reading.h"

namespace fake {
namespace {
// The check in messagePage includes both ends: a limit of 500 passes, 501 is refused.
constexpr int kLargestPage = 500;

// The caller's conversations, the one with the newest message first; those
// without messages last, in the order they began.
Reply chatList(Call& call) {
  // Keeps the sort key beside the finished JSON, so sorting need not parse a time back out of the
  // object.
  struct Entry {
    qint64 lastSentMs;
    QJsonObject json;
  };
  std::vector<Entry> entries;
  const QString& viewer = call.caller->id;
  for (const Conversation* conversation : call.state.messages.directsOf(viewer)) {
    const auto newest = conversation->newest();
    // A conversation without messages gets the key 0, which the descending sort places behind real
    // send times.
    entries.push_back({newest ? newest->sentMs : 0, directChatJson(*conversation, viewer, call.state)});
  }
  for (const Group* group : call.state.groups.groupsOf(viewer)) {
    // The lookup may find nothing for a group nobody has written in. The null pointer is then
    // passed on to groupChatJson, so the group still appears in the list.
    const Conversation* conversation = call.state.messages.findGroup(group->id);
    const auto newest = conversation ? conversation->newest() : std::nullopt;
    entries.push_back({newest ? newest->sentMs : 0, groupChatJson(*group, conversation, viewer, call.state)});
  }
  // Stability matters for equal keys: the chats with key 0 keep the order in which they were
  // pushed, one-to-one chats before groups.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return a.lastSentMs > b.lastSentMs; });
  QJsonArray list;
  for (const Entry& entry : entries) list.append(entry.json);
  return Reply::json(succeeded(QStringLiteral("Chats fetched successfully"), list));
}

// A page of `conversation` (none: no messages yet), after which the caller has
// read everything in it.
Reply messagePage(Call& call, Conversation* conversation) {
  const qint64 limit = requiredQueryInteger(call.request, QStringLiteral("limit"));
  if (limit < 1 || limit > kLargestPage)
    badRequest(QStringLiteral("\"limit\" must lie between 1 and %1").arg(kLargestPage));
  // A missing parameter becomes 0, which Conversation::page takes as no upper bound, so the first
  // request gets the newest messages.
  const qint64 before = optionalQueryInteger(call.request, QStringLiteral("beforeMessageId")).value_or(0);
  if (before < 0) badRequest(QStringLiteral("\"beforeMessageId\" cannot be negative"));
  QJsonArray page;
  if (conversation) {
    // The mark goes to the newest message even when an older page was asked for. It is set before
    // the page is fetched, so the page is built from the state after reading.
    if (const auto newest = conversation->newest())
      call.state.messages.markRead(*conversation, call.caller->id, newest->id, call.state.nowMs());
    for (const Message& message : conversation->page(int(limit), before))
      page.append(messageJson(message, *conversation, call.state));
  }
  return Reply::json(succeeded(QStringLiteral("Messages fetched successfully"), page));
}

Reply directMessages(Call& call) {
  // The lines below rely on refuse not returning. An unknown user is reported before the check for
  // a chat with oneself.
  if (!call.state.users.find(call.tail)) refuse(404, QStringLiteral("User not found"));
  if (call.tail == call.caller->id) badRequest(QStringLiteral("A conversation needs another user"));
  return messagePage(call, call.state.messages.findDirect(call.caller->id, call.tail));
}

Reply groupMessages(Call& call) {
  const Group* group = call.state.groups.find(call.tail);
  if (!group) refuse(404, QStringLiteral("Group not found"));
  // Membership is checked before any message is fetched or marked as read, so an outsider changes
  // nothing.
  if (!group->member(call.caller->id)) refuse(403, QStringLiteral("You are not a member of this group"));
  return messagePage(call, call.state.messages.findGroup(group->id));
}
}  // namespace

// Both chat list paths share one handler. The two message routes are added with an id, which their
// handlers read from call.tail.
void addChatEndpoints(Router& router) {
  const QString get = QStringLiteral("GET");
  router.add(get, QStringLiteral("/api/home/chats"), Access::Bearer, chatList);
  router.add(get, QStringLiteral("/api/home/user-chats"), Access::Bearer, chatList);
  router.addWithId(get, QStringLiteral("/api/chat/messages"), Access::Bearer, directMessages);
  router.addWithId(get, QStringLiteral("/api/group/messages"), Access::Bearer, groupMessages);
}

}  // namespace fake
