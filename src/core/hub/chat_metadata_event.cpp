/*
 * Turns a chat event into fixed text; a value outside the three cases yields a null QString.
 */
#include "hub/chat_metadata_event.h"

QString toString(ChatEvent event) {
  switch (event) {
    case ChatEvent::updated: return QStringLiteral("ChatEvent.updated");
    case ChatEvent::deleted: return QStringLiteral("ChatEvent.deleted");
    case ChatEvent::accountUpdated: return QStringLiteral("ChatEvent.accountUpdated");
  }
  return QString();
}
