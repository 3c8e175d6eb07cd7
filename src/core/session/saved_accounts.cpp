/*
 * Reads lists of saved accounts and applications out of service answers, and takes login addresses
 * apart. Both list readers share recordsFrom, which keeps a refused answer (nullopt) apart from an
 * empty list. The address functions work on the text or URL alone and keep no state.
 */
#include "session/saved_accounts.h"

#include <QHostAddress>
#include <QJsonObject>

#include "api/answer_reading.h"

namespace saved_accounts {
namespace {

template <typename Record>
std::optional<QList<Record>> recordsFrom(const QJsonValue& answer) {
  if (!answer_reading::succeeded(answer)) return std::nullopt;
  QList<Record> records;
  for (const QJsonObject& object : answer_reading::dataObjects(answer)) records.append(Record::fromJson(object));
  return records;
}

bool isLoopback(const QString& host) {
  if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
  const QHostAddress address(host);
  return !address.isNull() && address.isLoopback();
}

QString formDecoded(QString text) {
  // Blanks must be restored before the percent escapes: "a%2Bb+c" becomes "a%2Bb c" and then "a+b
  // c". In the other order the escaped plus would turn into a blank as well.
  text.replace(QLatin1Char('+'), QLatin1Char(' '));
  return QUrl::fromPercentEncoding(text.toUtf8());
}

}  // namespace

std::optional<QList<SavedAccountModel>> accountsFrom(const QJsonValue& answer) {
  return recordsFrom<SavedAccountModel>(answer);
}

std::optional<QList<applicationModel>> applicationsFrom(const QJsonValue& answer) {
  return recordsFrom<applicationModel>(answer);
}

std::optional<QUrl> openableLoginUrl(const QString& address) {
  const QUrl url(address, QUrl::StrictMode);
  if (!url.isValid() || url.isRelative() || url.host().isEmpty()) return std::nullopt;
  const QString scheme = url.scheme().toLower();
  if (scheme == QLatin1String("https")) return url;
  if (scheme == QLatin1String("http") && isLoopback(url.host())) return url;
  return std::nullopt;
}

QString shownAddress(const QUrl& url) {
  // Built from two parts only, so user info, port, path and query stay out. The encoded host shows
  // non-ASCII letters in their "xn--" form.
  return url.scheme().toLower() + QStringLiteral("://") + url.host(QUrl::FullyEncoded);
}

std::optional<QString> passwordIn(const QString& address) {
  const QUrl url(address);
  if (!url.isValid() || !url.hasQuery()) return std::nullopt;
  std::optional<QString> password;
  // The query is split while still encoded, so an escaped "&" or "=" inside a password does not
  // cut it.
  for (const QString& pair : url.query(QUrl::FullyEncoded).split(QLatin1Char('&'))) {
    // Only the first "=" separates: "password=a=b" gives "a=b". A bare "password" gives a present
    // but null text, not nullopt.
    const qsizetype equals = pair.indexOf(QLatin1Char('='));
    const QString name = formDecoded(equals < 0 ? pair : pair.left(equals));
    if (name == QLatin1String("password")) password = equals < 0 ? QString() : formDecoded(pair.mid(equals + 1));
  }
  return password;
}

}  // namespace saved_accounts
