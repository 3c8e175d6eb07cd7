#pragma once

#include <optional>

#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUrl>

#include "records/saved_account_model.h"

// The saved credentials of other applications as the client reads them, and
// the rules for their login addresses. A login address carries the account's
// password in its query, so it is never logged, and at most its scheme and
// host are ever shown.
namespace saved_accounts {

// The saved accounts of an answer whose "success" is true, in the service's
// order (an absent or null "data" is none); nullopt for any other answer.
// Throws JsonTypeError for a "data" that is not a list of objects or an
// element of the wrong kinds.
std::optional<QList<SavedAccountModel>> accountsFrom(const QJsonValue& answer);
// The applications of an answer, with the same rules.
std::optional<QList<applicationModel>> applicationsFrom(const QJsonValue& answer);

// The login address, only when it may be handed to the browser: an absolute
// https address with a host, or http to this computer itself (a local
// service); anything else (plain http across the network, which would carry
// the password in the clear, other schemes, relative addresses) is refused.
std::optional<QUrl> openableLoginUrl(const QString& address);
// What a notice may tell of an address: its scheme and host.
QString shownAddress(const QUrl& url);
// The "password" query parameter of a login address, read as form data
// (percent escapes resolved, "+" as a blank; the last one when it occurs
// more than once); nullopt when the address or the parameter is missing.
std::optional<QString> passwordIn(const QString& address);

}  // namespace saved_accounts
