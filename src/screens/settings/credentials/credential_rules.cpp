/*
 * Holds two rules without state, a size factor and a text check. The blank test comes first, so 31
 * spaces yield emptyMessage, not the length message.
 */
#include "settings/credentials/credential_rules.h"

namespace credential_rules {

double scaleFor(int windowWidth) {
  if (windowWidth < 360) return 0.9;
  if (windowWidth >= 600) return 1.1;
  return 1.0;
}

std::optional<QString> fieldError(const QString& text, const QString& emptyMessage) {
  if (text.trimmed().isEmpty()) return emptyMessage;
  if (text.size() > kFieldLimit) return QStringLiteral("Max 30 characters");
  return std::nullopt;
}

}  // namespace credential_rules
