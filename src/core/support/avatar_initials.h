#pragma once

#include <optional>

#include <QString>

// What an avatar without a picture shows of a person's or a group's name.
namespace avatar_initials {

// The first character of `name` in upper case, taken whole (an accented
// letter or an emoji of several code units stays one character); `fallback`
// when the name is absent or empty. Every avatar shows this, each screen with
// its own fallback ("U", "?", "G"), except the chat list's rows, which show
// two letters (ChatListModel::getInitialsFromTitle): the same person is "R"
// in the conversation, forward-to and group pages and "RC" in the list, as
// those screens are meant to look.
QString firstLetter(const std::optional<QString>& name, const QString& fallback);

}  // namespace avatar_initials
