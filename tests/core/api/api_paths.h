#pragma once

#include <QString>

// Backend paths that several of the client's tests ask for.
inline const QString kChats = QStringLiteral("/api/home/chats");
inline const QString kRenewal = QStringLiteral("/api/auth/refresh-token");
