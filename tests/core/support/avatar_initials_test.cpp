// The one-letter avatar of every screen but the chat list's rows, and the
// list's two letters, for the same names.
#include <gtest/gtest.h>

#include "lists/chat_list_model.h"
#include "support/avatar_initials.h"

// A letter is what a reader sees as one character, not one UTF-16 unit: the thumb with its skin
// tone takes four units, and "e" with a combining accent becomes "E" with the accent kept. A null
// name and a missing one both give the fallback.
TEST(AvatarInitials, OneWholeCharacterUpperCasedOrTheScreensFallback) {
  const struct {
    std::optional<QString> name;
    QString fallback;
    QString letter;
  } cases[] = {{QStringLiteral("rohan Chopra"), "U", "R"},
               {QStringLiteral("élodie"), "?", "É"},
               {QStringLiteral("😀 club"), "?", "😀"},
               {QStringLiteral("👍🏽 thumbs"), "G", "👍🏽"},
               {QStringLiteral("e\u0301cole"), "U", "E\u0301"},
               {QString(), "?", "?"},
               {std::nullopt, "U", "U"}};
  for (const auto& c : cases)
    EXPECT_EQ(avatar_initials::firstLetter(c.name, c.fallback), c.letter)
        << c.name.value_or(QStringLiteral("<none>")).toStdString();
}

// An emoji counts as a word's first letter and has no upper case, so "😀 club" gives "😀C".
TEST(AvatarInitials, TheChatListShowsTheFirstLettersOfTwoWordsWhole) {
  EXPECT_EQ(ChatListModel::getInitialsFromTitle(QStringLiteral("rohan Chopra")), QStringLiteral("RC"));
  EXPECT_EQ(ChatListModel::getInitialsFromTitle(QStringLiteral("😀 club")), QStringLiteral("😀C"));
}
