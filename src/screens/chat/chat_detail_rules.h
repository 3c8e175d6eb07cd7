#pragma once

#include <optional>

#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include "api/auth_api.h"
#include "hub/chat_stream_service.h"
#include "records/chat_type.h"

// The conversation's rules that need no widget: what a send carries, which
// messages count, what a copy takes, how sizes follow the window.
namespace chat_detail_rules {

// Pages of the full load and of every older page.
inline constexpr int kPageSize = 200;
// A window wider than this is a desktop window; wider than the large one, a large screen.
inline constexpr int kDesktopWidth = 768;
inline constexpr int kLargeWidth = 1024;
// How near (in pixels) the newest message counts as being there.
inline constexpr int kNearNewest = 100;
// The distance one message takes when its row was never laid out.
inline constexpr int kEstimatedRowHeight = 80;

bool isDesktopOrWeb(int windowWidth);
bool isLargeScreen(int windowWidth);
// `size` × 1.2 on a large screen, × 1.1 on a desktop window, else as it is.
double responsiveTextSize(double size, int windowWidth);

// Whether `message` was sent by `currentUserId` (nobody's without an id).
bool isMine(const messageModel& message, const std::optional<QString>& currentUserId);

// The messages of a page answer: a map whose "success" is true and whose
// "data" is a list, read in the service's order; a true "success" without
// "data" holds no message. Throws MessageException for a map without a true
// "success" (the service refused the page), and JsonTypeError for an answer
// that is not a map, a "success" that is not a flag, a "data" that is not a
// list, and a message with members of the wrong kind.
MessageList readPage(const QJsonValue& answer);

// Whether the newest message of `after` is another one than that of `before`
// (a message came in), rather than an older page put in front or a change.
bool newestChanged(const MessageList& before, const MessageList& after);

// What the user's own copy of a text in flight is made of.
struct LocalCopyInput {
  qint64 temporaryId = 0;
  QString text;  // trimmed
  std::optional<QString> currentUserId;
  std::optional<QString> chatId;
  ChatType chatType = ChatType::USER;
  QString sentTime;  // UTC, ISO-8601
  std::optional<QString> userFullName;
  std::optional<QString> profileImage;
  const messageModel* replyingTo = nullptr;
};
messageModel localCopy(const LocalCopyInput& input);

// The body of a text send.
SendMessageRequest sendRequest(const QString& text, ChatType chatType, const std::optional<QString>& chatId,
                               const messageModel* replyingTo);

// Whether a failure text of delete-all speaks of an expired or invalid token.
bool isTokenExpiredError(const QString& text);

// The texts a copy of `selected` takes, in the order of `messages`: set,
// not empty once the escaped line breaks are real ones, not deleted.
QStringList copyTexts(const MessageList& messages, const QStringList& selected);

// The selected ids, in the order of selection, whose message is not marked
// deleted (an id not in the list counts as not deleted).
QList<qint64> deleteCandidates(const MessageList& messages, const QStringList& selected);

// The texts shared for several selected messages, in list order, absent and
// empty ones left out.
QStringList shareTexts(const MessageList& messages, const QStringList& selected);

// The first message with `messageId`, or none.
MessagePtr findMessage(const MessageList& messages, qint64 messageId);
// The id of the first message that came from the service (the anchor of the
// older page); a local copy's temporary id means nothing to the service.
std::optional<qint64> oldestId(const MessageList& messages);

// The avatar's initial: the title's first character upper-cased, "U" for none.
QString initialOf(const std::optional<QString>& title);

}  // namespace chat_detail_rules
