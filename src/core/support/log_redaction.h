#pragma once

#include <QJsonValue>
#include <QString>

#include "support/ordered_json.h"

// Request bodies and answers as compact JSON for the log, with the value of
// every member that carries a secret (passwords, one-time codes, push tokens,
// access and refresh tokens, login addresses with credentials) replaced by
// "***", at any depth. Member names are compared without regard to case.
QString redactedForLog(const OrderedJson& value);
QString redactedForLog(const QJsonValue& value);

bool isSecretMemberName(const QString& name);

// `text` with every secret value of `sent` (a request body) replaced by "***":
// an error answer may repeat what it was sent, such as a one-time code.
QString withSentSecretsMasked(QString text, const OrderedJson& sent);
