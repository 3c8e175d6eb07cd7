/*
 * Holds the decisions of the group screens as plain functions over values, without state. Some
 * shape texts and lists for display, others read the service's answers, whose form varies, and
 * turn them into a record, a yes or no, or an exception. Callers are expected to catch what
 * readGroup() and answerMessage() throw.
 */
#include "group/group_rules.h"

#include <QFileInfo>
#include <QImageReader>
#include <QJsonArray>

#include "api/answer_reading.h"
#include "config/app_config.h"
#include "support/failure.h"

namespace group_rules {

QList<Contact> searchContacts(const QList<Contact>& contacts, const QString& query) {
  if (query.isEmpty()) return contacts;
  const QString folded = query.toLower();
  QList<Contact> found;
  for (const Contact& contact : contacts)
    if (contact.title.toLower().contains(folded)) found.append(contact);
  return found;
}

// Works on its own copy, so the caller's list changes only when the result is assigned.
QList<Contact> toggled(QList<Contact> selected, const Contact& contact) {
  if (!selected.removeOne(contact)) selected.append(contact);
  return selected;
}

// A name of 4 characters gives "46 ".
QString charactersLeft(const QString& name) { return QString::number(kNameLength - name.size()) + QLatin1Char(' '); }

// The dots are added to short ids too: "abc" becomes "abc...".
QString shortenedId(const QString& id) { return id.left(20) + QStringLiteral("..."); }

QString memberCountText(qsizetype count) {
  return QString::number(count) + (count == 1 ? QStringLiteral(" member") : QStringLiteral(" members"));
}

membermodel readGroup(const QJsonValue& answer) {
  // toObject() on a list gives an empty object, so this lookup is harmless there and the list
  // branch below still gets its turn.
  const QJsonValue data = answer.toObject().value(QStringLiteral("data"));
  if (answer.isObject() && data.isObject()) return membermodel::fromJson(data.toObject());
  if (answer.isArray() && !answer.toArray().isEmpty()) {
    const QJsonValue first = answer.toArray().first();
    // Without this check toObject() would turn a wrong element into an empty object, read as a
    // group without values.
    if (!first.isObject()) throw JsonTypeError(QStringLiteral("a group must be an object"));
    return membermodel::fromJson(first.toObject());
  }
  throw MessageException(QStringLiteral("Invalid member response format"));
}

bool isAdmin(const std::optional<QString>& storedUserId, const QList<GroupMembersList>& members) {
  if (!storedUserId || members.isEmpty()) return false;
  const QString folded = storedUserId->toLower();
  for (const GroupMembersList& member : members)
    if (member.userId && member.userId->toLower() == folded && member.isAdmin.value_or(false)) return true;
  return false;
}

QString headerPicture(const std::optional<QString>& uploaded, const std::optional<QString>& groupImage) {
  const QString fromUpload = config::pictureAddress(uploaded);
  return fromUpload.isEmpty() ? config::pictureAddress(groupImage) : fromUpload;
}

bool adminChangeSucceeded(const QJsonValue& answer) {
  // Unlike memberChangeSucceeded(), an empty object is not a success here.
  return answer.isObject() && (answer_reading::statusTrue(answer) || answer_reading::succeeded(answer));
}

std::optional<QString> answerMessage(const QJsonValue& answer) {
  const QJsonValue message = answer.toObject().value(QStringLiteral("message"));
  if (message.isUndefined() || message.isNull()) return std::nullopt;
  if (!message.isString()) throw JsonTypeError(QStringLiteral("\"message\" must be a text"));
  return message.toString();
}

bool memberChangeSucceeded(const QJsonObject& answer) {
  return answer.isEmpty() || answer_reading::succeeded(answer) || answer_reading::statusTrue(answer);
}

QString pictureProblem(const QString& path) {
  const QFileInfo file(path);
  if (!file.isFile()) return QStringLiteral("The picture file cannot be read");
  if (file.size() == 0) return QStringLiteral("The picture file is empty");
  QImageReader reader(path);
  // The content decides, not the file's ending: a PNG named .jpg is accepted. canRead() is only a
  // quick test and does not decode the whole picture.
  reader.setDecideFormatFromContent(true);
  if (!reader.canRead()) return QStringLiteral("The file is not a picture");
  return {};
}

QString groupDetails(const QString& title, const QString& groupId) {
  return QStringLiteral("Group Name: ") + title + QLatin1Char('\n') + QStringLiteral("Group ID: ") + groupId;
}

}  // namespace group_rules
