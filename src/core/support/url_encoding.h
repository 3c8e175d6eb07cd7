#pragma once

#include <QString>

// Percent-encoding of values put into an address, so that no value can change
// which path or which parameters the address names.
namespace url_encoding {

// A path segment or a query value written as a URI component: everything but
// letters, digits and "-._~" is escaped (a space becomes %20).
QString component(const QString& value);

// A query name or value in form encoding: like `component`, but a space becomes "+".
QString formComponent(const QString& value);

// "name=value&name=value" in form encoding, in the order given.
QString formQuery(const QList<std::pair<QString, QString>>& parameters);

}  // namespace url_encoding
