#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

// The JSON object in a record's test text.
inline QJsonObject parse(const QByteArray& json) { return QJsonDocument::fromJson(json).object(); }
