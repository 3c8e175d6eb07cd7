#pragma once

#include <memory>

#include "support/fake_backend_fixture.h"
#include "wire_client.h"

// A fake-backend test that talks to it through bare clients of both schemes,
// with three registered users, none of them signed in yet.
class WireTest : public FakeBackendTest {
 protected:
  void SetUp() override;

  WireClient& https() { return *m_https; }
  WireClient& http() { return *m_http; }

  // A registered user (+91 and the number); returns its id.
  QString addUser(const QString& firstName, const QString& lastName, const QString& mobile);
  // A stored message from `senderId` to a user (`receiverId`) or to a group (`groupId`); returns its id.
  qint64 addMessage(const QString& senderId, const QString& receiverId, const QString& text,
                    const QString& groupId = {});
  // Opens a session for `userId` without the code round trip and lets https() send its token.
  fake::IssuedTokens signIn(const QString& userId);

  QString me;     // Asha Rao, 9876500001
  QString priya;  // Priya Patel, 9876500002
  QString rohan;  // Rohan Mehta, 9876500003

 private:
  std::unique_ptr<WireClient> m_https;
  std::unique_ptr<WireClient> m_http;
};
