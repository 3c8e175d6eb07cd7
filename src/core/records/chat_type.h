#pragma once

#include <QString>

// The kind of a conversation. Screens choose endpoints, body keys and sender
// names by it; chatModel carries the same choice as the text "USER" or "GROUP".
enum class ChatType { USER, GROUP };

// "ChatType.USER" or "ChatType.GROUP".
QString toString(ChatType type);
