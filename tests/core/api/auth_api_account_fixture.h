#pragma once

// What the tests of the sign-in, profile, device and saved-account operations
// share: a signed-in client against the fake backend, and checks of what was sent.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "config/app_config.h"
#include "support/qt_printers.h"
#include "support/await.h"
#include "support/client_test.h"
#include "support/failure.h"

namespace account_tests {

inline QByteArray compact(const QJsonValue& value) {
  if (value.isObject()) return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
  if (value.isArray()) return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
  return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
}

inline QByteArray bytesOf(const char* json) { return QByteArray(json); }

// The failure a task raised: its class and text form.
struct Raised {
  bool messageException = false;
  QString text;
};

template <typename T>
Raised failureOf(QCoro::Task<T> task) {
  try {
    awaitTask(std::move(task));
  } catch (const MessageException& error) {
    return {true, error.text()};
  } catch (const std::exception& error) {
    return {false, failureText(error)};
  }
  return {false, QStringLiteral("nothing raised")};
}

class AuthApiAccountTest : public ClientTest {
 protected:
  struct Sent {
    QString method;
    QString query;  // raw, as it went over the wire
    bool token;     // whether "Authorization" was sent
  };
  // The one request sent to `path`, once its method, query and token are checked.
  fake::RecordedRequest sentOnce(const QString& path, const Sent& expected) {
    const std::vector<fake::RecordedRequest> requests = sentTo(path);
    EXPECT_EQ(requests.size(), 1u) << path.toStdString();
    if (requests.empty()) return {};
    const fake::RecordedRequest& request = requests.front();
    EXPECT_EQ(request.method, expected.method) << path.toStdString();
    EXPECT_EQ(request.query, expected.query) << path.toStdString();
    EXPECT_EQ(request.hasHeader("Authorization"), expected.token) << path.toStdString();
    return request;
  }

  QString addUser(const QString& firstName, const QString& mobileNo) {
    fake::User user;
    user.firstName = firstName;
    user.lastName = QStringLiteral("Iyer");
    user.mobileNo = mobileNo;
    user.countryCode = QStringLiteral("+91");
    return state().users.add(user).id;
  }

  qint64 addSavedAccount(const QString& userId) {
    const qint64 appId = state().credentials.addApplication({0, "Mail", "https://mail.example/login", "web", ""}).id;
    return state().credentials.save({0, userId, appId, "work", "asha@mail.example", "hunter2-pass"}).id;
  }

  void goOffline() { fakes.connectivity->report({platform::ConnectionKind::None}); }

  QString base() const { return config::backendBaseUrl(); }
};

}  // namespace account_tests
