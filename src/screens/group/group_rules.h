#pragma once

#include <optional>

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include "records/contact.h"
#include "records/member_model.h"

// The rules of the group screens that need no widget.
namespace group_rules {

// A group name has at most this many characters.
constexpr int kNameLength = 50;

// The users whose title, in lower case, holds `query` in lower case, in their
// order; every user for an empty query (blanks count as typed).
QList<Contact> searchContacts(const QList<Contact>& contacts, const QString& query);
// `selected` with `contact` taken out when an equal record is there, else added at the end.
QList<Contact> toggled(QList<Contact> selected, const Contact& contact);
// The name field's counter: the characters left, then one blank.
QString charactersLeft(const QString& name);
// The id as the creation dialog shows it: its first 20 characters, then "...".
QString shortenedId(const QString& id);

// "1 member", "0 members", "12 members".
QString memberCountText(qsizetype count);
// The group of a member answer: "data" when it is an object (whatever
// "success" says), else the first element of a non-empty list. Throws
// MessageException("Invalid member response format") for anything else, and
// JsonTypeError for records that do not read.
membermodel readGroup(const QJsonValue& answer);
// Whether the stored user id names an administrator among `members` (ids
// compared in lower case; a member without an id never matches).
bool isAdmin(const std::optional<QString>& storedUserId, const QList<GroupMembersList>& members);
// The header's picture: the last uploaded one, else the group's own picture
// as the conversation holds it, else "".
QString headerPicture(const std::optional<QString>& uploaded, const std::optional<QString>& groupImage);

// An administrator change succeeded: an object whose "status" or "success" is true.
bool adminChangeSucceeded(const QJsonValue& answer);
// The "message" of an answer when it has one that is not null; throws
// JsonTypeError when it is there but not a text.
std::optional<QString> answerMessage(const QJsonValue& answer);
// A member removal or addition succeeded: an empty object, or "success" or "status" true.
bool memberChangeSucceeded(const QJsonObject& answer);

// Why the file at `path` cannot be a group picture ("" when it can): an
// empty file or one that does not read as a picture is never uploaded.
QString pictureProblem(const QString& path);

// The text of the copied group details.
QString groupDetails(const QString& title, const QString& groupId);

}  // namespace group_rules
