/*
 * Prepares what the wire tests start from: a client for each scheme and three users stored
 * directly in the backend's state, without requests that would show up in its log. SetUp() runs
 * the base set-up first, because the clients need the backend's addresses. signIn() also works on
 * the state and gives the token to the HTTPS client only, so plain HTTP requests stay without one
 * unless a test sets it.
 */
#include "wire_test.h"

void WireTest::SetUp() {
  FakeBackendTest::SetUp();
  m_https = std::make_unique<WireClient>(backend().httpsBaseUrl());
  m_http = std::make_unique<WireClient>(backend().httpBaseUrl());
  me = addUser(QStringLiteral("Asha"), QStringLiteral("Rao"), QStringLiteral("9876500001"));
  priya = addUser(QStringLiteral("Priya"), QStringLiteral("Patel"), QStringLiteral("9876500002"));
  rohan = addUser(QStringLiteral("Rohan"), QStringLiteral("Mehta"), QStringLiteral("9876500003"));
}

QString WireTest::addUser(const QString& firstName, const QString& lastName, const QString& mobile) {
  fake::User user;
  user.firstName = firstName;
  user.lastName = lastName;
  user.mobileNo = mobile;
  user.countryCode = QStringLiteral("+91");
  return state().users.add(std::move(user)).id;
}

qint64 WireTest::addMessage(const QString& senderId, const QString& receiverId, const QString& text,
                            const QString& groupId) {
  fake::Message message;
  message.senderId = senderId;
  message.receiverId = receiverId;
  message.groupId = groupId;
  message.text = text;
  message.sentMs = state().nowMs();
  return state().messages.append(std::move(message)).id;
}

fake::IssuedTokens WireTest::signIn(const QString& userId) {
  const fake::IssuedTokens tokens = state().signIn(userId);
  m_https->setToken(tokens.accessToken);
  return tokens;
}
