/*
 * Writes a chat straight into the fake backend's state, the person first, because the message and
 * the chat both need the id that adding them yields.
 */
#include "support/seeded_chat.h"

#include "backend_state.h"

QString SeededChat::addTo(fake::BackendState& state, const QString& userId) const {
  fake::User user;
  user.firstName = firstName;
  user.lastName = lastName;
  user.mobileNo = mobileNo;
  user.countryCode = QStringLiteral("+91");
  const QString id = state.users.add(user).id;
  fake::Message message;
  message.senderId = id;
  message.receiverId = userId;
  message.text = text;
  message.sentMs = sentAt.toMSecsSinceEpoch();
  state.messages.direct(userId, id);
  state.messages.append(message);
  return id;
}

// Pads n with zeros to the digits the prefix leaves: "98765" and 7 give "9876500007". A longer n
// is not cut.
QString SeededChat::mobileNumber(const QString& prefix, int n) {
  return prefix + QStringLiteral("%1").arg(n, int(10 - prefix.size()), 10, QLatin1Char('0'));
}
