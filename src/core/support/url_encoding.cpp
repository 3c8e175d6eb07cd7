/*
 * Builds percent-encoded text on Qt's encoder, whose output is plain ASCII, so reading it as
 * Latin-1 loses nothing.
 */
#include "support/url_encoding.h"

#include <QUrl>

namespace url_encoding {

QString component(const QString& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); }

QString formComponent(const QString& value) {
  QByteArray encoded = QUrl::toPercentEncoding(value);
  // A plus sign in the value is already %2B here, so "a b+c" becomes "a+b%2Bc".
  encoded.replace("%20", "+");
  return QString::fromLatin1(encoded);
}

QString formQuery(const QList<std::pair<QString, QString>>& parameters) {
  QStringList pairs;
  for (const auto& [name, value] : parameters)
    pairs.append(formComponent(name) + QLatin1Char('=') + formComponent(value));
  return pairs.join(QLatin1Char('&'));
}

}  // namespace url_encoding
