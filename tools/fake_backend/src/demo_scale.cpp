// The large data sets for benchmarks.

#include "demo_data.h"
#include "demo_files.h"
#include "demo_texts.h"
#include "demo_writer.h"

namespace fake {
namespace {
// One list behind a shared pointer serves all chats of a load, so the texts are not held once per
// chat.
std::shared_ptr<QStringList> everydayTexts() { return std::make_shared<QStringList>(demo_texts::everyday()); }

// Pictures for many users from a few drawings: the bytes are shared, the
// addresses are not, as with real users.
QString sharedAvatar(BackendState& state, int k, bool thumbnail) {
  static const QRgb colours[] = {0x1e88e5, 0xd81b60, 0x43a047, 0x8e24aa, 0xf4511e, 0x00897b,
                                 0x6d4c41, 0x546e7a, 0x3949ab, 0xc0ca33, 0x5e35b1, 0x00acc1};
  // Letter and colour both follow from this number, so there are at most twelve drawings per size.
  // k = 14 gives look 2, the letter C on the third colour. k must not be negative, as it would
  // index before the array.
  const int look = k % int(std::size(colours));
  const QString letters(QChar(u'A' + look));
  const QRgb colour = colours[look];
  // The name carries the full k and the size, so users who share a drawing still have their own
  // file. The table's colours have no alpha byte, but QColor makes an opaque colour from them.
  return state.files.add(QStringLiteral("profile"),
                         QStringLiteral("%1bench-%2.png").arg(thumbnail ? "thumb-" : "").arg(k),
                         QStringLiteral("image/png"), cachedAvatarPng(letters, QColor(colour), thumbnail ? 96 : 256));
}

// The 10,000 messages of the benchmarks' long chat: every tenth a file, three
// in ten replies, links, emoji and right-to-left lines among the rest, one
// message every six minutes or so up to a minute ago.
void writeLongBenchmarkChat(BackendState& state, const QString& me, const QString& partner) {
  const ChatFiles files = storeChatFiles(state);
  ConversationWriter writer(state, files, {}, 17);
  const qint64 last = state.nowMs() - kMinuteMs;
  for (int i = 0; i < kScaleSetMessages; ++i) {
    // Each run of three goes me, partner, me: for i = 3, 4, 5 the sums are 4, 5 and 6. So two
    // messages of mine often stand together, and two in three are mine.
    const QString sender = (i / 3 + i) % 2 == 0 ? me : partner;
    const QString receiver = sender == me ? partner : me;
    // Widened to 64 bits because the oldest message lies 9,999 × 6 minutes back, about 3.6 billion
    // milliseconds. The added 0 to 4 seconds are far less than the gap, so times keep rising with
    // i.
    const qint64 sent = last - qint64(kScaleSetMessages - 1 - i) * 6 * kMinuteMs + (i % 5) * 1000;
    const int slot = i % 10;
    if (slot == 0) {
      const std::vector<ChatFile>& kind = i % 20 == 0 ? files.pictures : files.documents;
      // Dividing by 20 moves both lists on by one each twenty messages: i = 20 takes picture 1 and
      // i = 30 document 1. Neither list may be empty, since its size is the divisor.
      writer.writeFile(sender, receiver, sent, kind[size_t(i / 20) % kind.size()]);
      continue;
    }
    MessageKind kind = MessageKind::Plain;
    // Slots 2, 5 and 8 make the three replies in ten. One in thirty messages, i = 5, 35, 65 and so
    // on, is a far reply. Slots 1 and 7 stay plain.
    if (slot == 2 || slot == 5 || slot == 8)
      kind = i % 30 == 5 ? MessageKind::FarReply : MessageKind::Reply;
    else if (slot == 3)
      kind = MessageKind::Link;
    else if (slot == 4)
      kind = MessageKind::Emoji;
    else if (slot == 6)
      kind = MessageKind::RightToLeft;
    else if (slot == 9)
      kind = i % 50 == 49 ? MessageKind::Long : MessageKind::Emphasis;
    writer.write(sender, receiver, sent, kind, {}, true);
  }
  setReadMarks(state, state.messages.direct(me, partner), me, {partner}, 0);
}
}  // namespace

QString loadScaleData(BackendState& state, int chats, int messagesPerChat) {
  const QString owner = ensureDemoUser(state);
  const auto texts = everydayTexts();
  const qint64 now = state.nowMs();
  for (int k = 0; k < chats; ++k) {
    User partner;
    partner.firstName = QStringLiteral("Scale");
    partner.lastName = QStringLiteral("User %1").arg(k + 1);
    // The number is different for each k, and needs 64 bits. The benchmark set counts from
    // 8,000,000,000 instead, which keeps the two sets' numbers apart.
    partner.mobileNo = QString::number(7000000000LL + k);
    partner.countryCode = QString::fromUtf8(kDemoCountryCode);
    const QString partnerId = state.users.add(std::move(partner)).id;
    Conversation& conversation = state.messages.direct(owner, partnerId);
    // The end time moves back a minute per chat, so the chats are ordered by k with the first one
    // newest.
    state.messages.generate(conversation, partnerId, owner, messagesPerChat, now - qint64(k + 1) * kMinuteMs, kMinuteMs,
                            texts);
    // With no messages per chat there is no newest one, and no mark to set.
    if (const auto newest = conversation.newest()) {
      state.messages.markRead(conversation, partnerId, newest->id, now);
      // The owner's mark goes back two ids for each message left unread: k = 3 sets it six ids
      // before the newest.
      state.messages.markRead(conversation, owner, newest->id - 2 * (k % 4), now);  // k % 4 unread
    }
  }
  return owner;
}

ScaleSet loadScaleSet(BackendState& state) {
  constexpr int kGroups = 50;
  constexpr int kMessagesPerChat = 30;
  ScaleSet set;
  set.ownerId = ensureDemoUser(state);
  // Refers to the field inside the result, so the owner's id must not be changed while the chats
  // are being filled.
  const QString& me = set.ownerId;
  const auto texts = everydayTexts();
  const qint64 now = state.nowMs();

  User longPartner;
  longPartner.firstName = QStringLiteral("Benchmark");
  longPartner.lastName = QStringLiteral("Partner");
  longPartner.mobileNo = QStringLiteral("8000000000");
  longPartner.countryCode = QString::fromUtf8(kDemoCountryCode);
  longPartner.profileImage = sharedAvatar(state, 0, false);
  longPartner.profileThumbnail = sharedAvatar(state, 0, true);
  set.longChatId = state.users.add(std::move(longPartner)).id;
  // Its last message is about a minute old and the next chat's is seven, which puts this chat at
  // the top.
  writeLongBenchmarkChat(state, me, set.longChatId);

  // The other 999: one-to-one chats and every twentieth a group, older the
  // further down; every fiftieth has no messages, and the unread counts run 0 to 4.
  for (int k = 1; k < kScaleSetChats; ++k) {
    const qint64 lastSent = now - qint64(k) * 7 * kMinuteMs;
    const int unread = k % 5;
    const bool empty = k % 50 == 0;
    User partner;
    partner.firstName = QStringLiteral("Bench");
    partner.lastName = QStringLiteral("User %1").arg(k);
    partner.mobileNo = QString::number(8000000000LL + k);
    partner.countryCode = QString::fromUtf8(kDemoCountryCode);
    // Every third partner has no picture, so that clients also show their fallback.
    if (k % 3 != 0) {
      partner.profileImage = sharedAvatar(state, k, false);
      partner.profileThumbnail = sharedAvatar(state, k, true);
    }
    const QString partnerId = state.users.add(std::move(partner)).id;
    Conversation* conversation = nullptr;
    // Holds for k = 10, 30, up to 990, which gives fifty groups numbered 1 to 50. The group is
    // dated a day before its newest message, ahead of the thirty messages, which go back about an
    // hour and a half.
    if (k % 20 == 10 && k / 20 < kGroups) {
      Group& group =
          state.groups.create(QStringLiteral("Bench Group %1").arg(k / 20 + 1), me, {partnerId}, lastSent - kDayMs);
      group.image = sharedAvatar(state, k + 500, false);
      group.thumbnail = sharedAvatar(state, k + 500, true);
      conversation = &state.messages.group(group.id);
    } else {
      conversation = &state.messages.direct(me, partnerId);
    }
    // Leaves only after the conversation has been fetched, so the chat exists without messages. k
    // = 50, 150 and so on up to 950 are groups, so both kinds occur empty. It also means that
    // newest() below has a message to return.
    if (empty) continue;
    state.messages.generate(*conversation, partnerId, me, kMessagesPerChat, lastSent, 3 * kMinuteMs, texts);
    const qint64 newest = conversation->newest()->id;
    state.messages.markRead(*conversation, partnerId, newest, now);
    state.messages.markRead(*conversation, me, newest - 2 * unread, now);
  }
  return set;
}

}  // namespace fake
