#pragma once

#include <QJsonObject>

#include "backend_state.h"

// The records as the service's answers carry them: member names, kinds and
// casing as the client reads them.
namespace fake {

// "yyyy-MM-ddTHH:mm:ss.zzz" in UTC without a zone; null for 0.
QJsonValue isoTime(qint64 ms);
// The text, or null when it is empty.
QJsonValue textOrNull(const QString& text);

QJsonObject profileJson(const User& user, const BackendState& state);
QJsonObject searchHitJson(const User& user, const BackendState& state);
QJsonObject deviceJson(const Session& session);
QJsonObject applicationJson(const Application& application, const BackendState& state);
QJsonObject savedAccountJson(const SavedAccount& account, const Application* application, const BackendState& state);

QJsonObject messageJson(const Message& message, const Conversation& conversation, const BackendState& state);
// One entry of the chat list, seen by `viewerId`.
QJsonObject directChatJson(const Conversation& conversation, const QString& viewerId, const BackendState& state);
QJsonObject groupChatJson(const Group& group, const Conversation* conversation, const QString& viewerId,
                          const BackendState& state);
QJsonObject groupJson(const Group& group, const BackendState& state);
QJsonObject commonGroupJson(const Group& group, const Conversation* conversation, const QString& viewerId);

}  // namespace fake
