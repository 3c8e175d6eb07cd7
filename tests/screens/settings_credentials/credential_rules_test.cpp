// The rules of the saved credentials: sizes, field checks, the login address
// and the answers read.
#include <gtest/gtest.h>

#include <QJsonDocument>

#include "api/auth_api.h"
#include "session/saved_accounts.h"
#include "settings/credentials/credential_rules.h"
#include "support/failure.h"

namespace {

// Checks the pure rules behind the saved credentials, with no screen and no backend: values go in
// and the result is compared. Answers are written as JSON text, which answerOf turns into the
// value that the readers take. The readers have two ways to fail: an answer that does not report
// success gives an empty optional, while a successful one with data of the wrong type throws. Each
// table names its failing row through the address streamed into the check.
QJsonValue answerOf(const char* text) {
  const QJsonDocument document = QJsonDocument::fromJson(QByteArray(text));
  return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

}  // namespace

TEST(CredentialRules, TheScaleSwitchesAt360And600) {
  // Each limit belongs to the band above it: 359 is still 0.9, and 360 is already 1.0.
  EXPECT_DOUBLE_EQ(credential_rules::scaleFor(359), 0.9);
  EXPECT_DOUBLE_EQ(credential_rules::scaleFor(360), 1.0);
  EXPECT_DOUBLE_EQ(credential_rules::scaleFor(599), 1.0);
  EXPECT_DOUBLE_EQ(credential_rules::scaleFor(600), 1.1);
}

TEST(CredentialRules, AFieldIsRefusedWhenBlankOrLongerThanThirty) {
  const QString required = QStringLiteral("Nickname is required");
  EXPECT_EQ(credential_rules::fieldError({}, required), required);
  EXPECT_EQ(credential_rules::fieldError(QStringLiteral("   "), required), required);
  EXPECT_EQ(credential_rules::fieldError(QString(31, u'a'), required), QStringLiteral("Max 30 characters"));
  // Counted before trimming: 29 letters and two blanks are too many.
  EXPECT_EQ(credential_rules::fieldError(QString(29, u'a') + QStringLiteral("  "), required),
            QStringLiteral("Max 30 characters"));
  EXPECT_EQ(credential_rules::fieldError(QString(30, u'a'), required), std::nullopt);
  // Blanks around a letter are accepted; trimming only decides whether the field is blank.
  EXPECT_EQ(credential_rules::fieldError(QStringLiteral(" x "), required), std::nullopt);
}

TEST(CredentialRules, OnlyHttpsOrLocalHttpLoginAddressesAreOpened) {
  const struct {
    const char* address;
    bool opens;
  } cases[] = {
      {"https://mail.example.com/login?u=a&password=x", true},
      {"HTTPS://Example.com", true},
      {"http://127.0.0.1:8080/", true},
      {"http://localhost/login", true},
      {"http://[::1]:9000/", true},
      // The password would cross the network in the clear.
      {"http://mail.example.com/login?password=x", false},
      {"http://192.168.1.5/login", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"mailapp://login", false},
      {"/relative/login", false},
      {"example.com/login", false},
      {"https://", false},
      {"", false},
  };
  for (const auto& row : cases)
    EXPECT_EQ(saved_accounts::openableLoginUrl(QString::fromLatin1(row.address)).has_value(), row.opens) << row.address;
}

TEST(CredentialRules, ANoticeShowsOnlyTheSchemeAndHostOfAnAddress) {
  const std::optional<QUrl> url =
      saved_accounts::openableLoginUrl(QStringLiteral("https://user:pw@Mail.Example.com:8443/login?password=s3cret#x"));
  ASSERT_TRUE(url);
  // User, password, port, path, query and fragment are all left out, and the host appears in lower
  // case, as QUrl keeps it.
  EXPECT_EQ(saved_accounts::shownAddress(*url), QStringLiteral("https://mail.example.com"));
}

TEST(CredentialRules, ThePasswordIsReadFromTheQueryAsFormData) {
  // An empty password and none at all are different results: "password=" or a bare "password"
  // gives an empty string, a missing key gives nullopt. As form data, "+" is a blank and "%2B" a
  // plus sign, so "Mail%2BPass+2" reads "Mail+Pass 2". Of repeated keys the last wins, and the key
  // must match whole, so "xpassword" does not count.
  const struct {
    const char* address;
    std::optional<QString> password;
  } cases[] = {
      {"https://a.example/login?username=me&password=Mail%2BPass+2", QStringLiteral("Mail+Pass 2")},
      {"https://a.example/login?password=first&password=last", QStringLiteral("last")},
      {"https://a.example/login?password=%C3%A9t%C3%A9%26%3D", QStringLiteral("\u00E9t\u00E9&=")},
      {"https://a.example/login?password=", QString()},
      {"https://a.example/login?password", QString()},
      {"https://a.example/login?username=me", std::nullopt},
      {"https://a.example/login?xpassword=1", std::nullopt},
      {"https://a.example/login", std::nullopt},
  };
  for (const auto& row : cases)
    EXPECT_EQ(saved_accounts::passwordIn(QString::fromLatin1(row.address)), row.password) << row.address;
}

TEST(CredentialRules, AnswersAreReadOrRefusedAsAWhole) {
  // Success has to be the boolean true inside an object; the string "true" and a bare array are
  // refused.
  EXPECT_FALSE(saved_accounts::accountsFrom(answerOf(R"({"success":false,"data":[]})")));
  EXPECT_FALSE(saved_accounts::accountsFrom(answerOf(R"({"success":"true","data":[]})")));
  EXPECT_FALSE(saved_accounts::accountsFrom(answerOf(R"([{"id":1}])")));
  // Success without data, or with null, is an empty list and not a refusal.
  EXPECT_EQ(saved_accounts::accountsFrom(answerOf(R"({"success":true})")).value().size(), 0);
  EXPECT_EQ(saved_accounts::accountsFrom(answerOf(R"({"success":true,"data":null})")).value().size(), 0);
  const auto accounts = saved_accounts::accountsFrom(answerOf(R"({"success":true,"data":[{"id":2},{"id":1}]})"));
  ASSERT_EQ(accounts.value().size(), 2);
  // The order of the answer is kept; the ids are not sorted.
  EXPECT_EQ(accounts->at(0).id, 2);
  // One bad entry throws for the whole answer, so a list is not shown with some accounts silently
  // left out.
  EXPECT_THROW(saved_accounts::accountsFrom(answerOf(R"({"success":true,"data":[{"id":"x"}]})")), JsonTypeError);
  EXPECT_THROW(saved_accounts::accountsFrom(answerOf(R"({"success":true,"data":{"id":1}})")), JsonTypeError);
  EXPECT_THROW(saved_accounts::applicationsFrom(answerOf(R"({"success":true,"data":[7]})")), JsonTypeError);
  EXPECT_EQ(saved_accounts::applicationsFrom(answerOf(R"({"success":true,"data":[{"appId":3}]})")).value().size(), 1);
}

TEST(CredentialRules, ASaveOfAnAccountWithoutApplicationSendsANullAppId) {
  const SaveAccountRequest body{.id = 0, .appId = std::nullopt, .nickname = "a", .username = "b", .password = "c"};
  // The key is sent with null, not left out, and the comparison covers the order of the keys.
  EXPECT_EQ(body.toJson().toJsonBytes(),
            QByteArray(R"({"id":0,"appId":null,"nickname":"a","username":"b","password":"c"})"));
}
