// Applications and the saved accounts of other applications.
#include <QJsonArray>
#include <QUrl>

#include "endpoints.h"
#include "json_views.h"
#include "request_reading.h"

namespace fake {
namespace {
// The application's login address with the saved credentials in its query,
// each value fully percent-encoded so that a form-data reader gets it back as stored.
QString fullLoginUrl(const Application& application, const SavedAccount& account) {
  // A login address that already has a query, such as "login?x=1", is extended with "&", a plain
  // one with "?". Encoding the values keeps their own "&" or "+" from being read as syntax: "a&b"
  // becomes "a%26b".
  const QString separator = application.loginUrl.contains(QLatin1Char('?')) ? QStringLiteral("&") : QStringLiteral("?");
  return application.loginUrl + separator + QStringLiteral("username=") +
         QString::fromLatin1(QUrl::toPercentEncoding(account.username)) + QStringLiteral("&password=") +
         QString::fromLatin1(QUrl::toPercentEncoding(account.password));
}

// Resolves the id at the end of the path to an account of the caller. A missing account and one of
// another user get the same 404, so the answer does not reveal which ids exist. The dereference
// relies on refuse() not returning.
const SavedAccount& ownAccount(Call& call) {
  const SavedAccount* account = call.state.credentials.account(integerId(call.tail, QStringLiteral("The account id")));
  if (!account || account->userId != call.caller->id) refuse(404, QStringLiteral("Saved account not found"));
  return *account;
}

Reply applications(Call& call) {
  QJsonArray list;
  for (const Application& application : call.state.credentials.applications())
    list.append(applicationJson(application, call.state));
  return Reply::json(succeeded(QStringLiteral("Applications fetched successfully"), list));
}

// Lists the caller's accounts only, and looks up each one's application so that the JSON can
// describe both together.
Reply savedAccounts(Call& call) {
  QJsonArray list;
  for (const SavedAccount* account : call.state.credentials.accountsOf(call.caller->id))
    list.append(savedAccountJson(*account, call.state.credentials.application(account->appId), call.state));
  return Reply::json(succeeded(QStringLiteral("Saved accounts fetched successfully"), list));
}

// Adds an account when the id is 0 and updates the stored one otherwise. Everything is checked
// before save() is reached, so a refused request changes nothing.
Reply saveAccount(Call& call) {
  static const Schema schema{{"id", Kind::Integer},
                             nullable({"appId", Kind::Integer}),
                             {"nickname", Kind::Text},
                             {"username", Kind::Text},
                             {"password", Kind::Text}};
  // A null "appId" passes the schema and reads as 0, which then has to survive the application
  // lookup like any other id.
  const QJsonObject body = jsonBody(call.request, schema);
  // The values are positional and must follow the field order of SavedAccount. The owner comes
  // from the caller and not from the body, so a request cannot save in another user's name.
  SavedAccount account{body.value("id").toInteger(),      call.caller->id,
                       body.value("appId").toInteger(),   body.value("nickname").toString(),
                       body.value("username").toString(), body.value("password").toString()};
  if (!call.state.credentials.application(account.appId)) badRequest(QStringLiteral("Unknown application"));
  if (account.username.isEmpty()) badRequest(QStringLiteral("\"username\" is required"));
  // Noted before the account is moved into the vault, as the message of the answer depends on it.
  const bool adding = account.id == 0;
  if (!adding) {
    // Without the owner check, a caller could overwrite another user's account by sending its id.
    const SavedAccount* stored = call.state.credentials.account(account.id);
    if (!stored || stored->userId != call.caller->id) refuse(404, QStringLiteral("Saved account not found"));
    if (stored->appId != account.appId) badRequest(QStringLiteral("The application of a saved account stays"));
  }
  // From here on only the stored entry may be used, because `account` has been moved from.
  const SavedAccount& saved = call.state.credentials.save(std::move(account));
  return Reply::json(
      succeeded(adding ? QStringLiteral("Account added successfully") : QStringLiteral("Account updated successfully"),
                savedAccountJson(saved, call.state.credentials.application(saved.appId), call.state)));
}

// ownAccount() refuses foreign and unknown ids before anything is removed.
Reply removeAccount(Call& call) {
  call.state.credentials.remove(ownAccount(call).id);
  return Reply::json(succeeded(QStringLiteral("Account removed successfully")));
}

// Returns the bare login address and the one with the credentials filled in.
Reply switchAccount(Call& call) {
  const SavedAccount& account = ownAccount(call);
  const Application* application = call.state.credentials.application(account.appId);
  // A saved account holds only the application's id, so the lookup can fail and has to be checked
  // before the address is built.
  if (!application) refuse(404, QStringLiteral("The application is no longer offered"));
  return Reply::json(succeeded(QStringLiteral("Login address ready"),
                               QJsonObject{{"appName", application->name},
                                           {"loginUrl", application->loginUrl},
                                           {"fullLoginUrl", fullLoginUrl(*application, account)}}));
}
}  // namespace

// The handlers use call.caller without a null check, so these routes need Access::Bearer. The two
// added with addWithId() are those whose handlers take an account id from the path's tail through
// ownAccount().
void addAccountEndpoints(Router& router) {
  const QString get = QStringLiteral("GET");
  const QString post = QStringLiteral("POST");
  router.add(get, QStringLiteral("/api/account/getapplications"), Access::Bearer, applications);
  router.add(get, QStringLiteral("/api/account/getsavedaccounts"), Access::Bearer, savedAccounts);
  router.add(post, QStringLiteral("/api/account/save-account"), Access::Bearer, saveAccount);
  router.addWithId(post, QStringLiteral("/api/account/remove-account"), Access::Bearer, removeAccount);
  router.addWithId(post, QStringLiteral("/api/account/switch-account"), Access::Bearer, switchAccount);
}

}  // namespace fake
