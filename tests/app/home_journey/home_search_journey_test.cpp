// Finding people from the chat list: the user search by name and by number,
// a chat started from a hit, and the new chat by number (a wrong length, an
// unknown number, a known one), each opening the real conversation.
#include <QAction>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "home/chat_list_app_bar.h"
#include "home/new_chat_dialog.h"
#include "home/search_results_view.h"
#include "home_journey_fixture.h"

using namespace std::chrono_literals;

namespace {

class SearchJourney : public HomeJourney {
 protected:
  SearchResultsView* results() const { return chatList()->searchResults(); }
  QLineEdit* searchField() const { return chatList()->appBar()->searchField(); }
  // The names of the hits as drawn, top to bottom.
  QStringList hitNames() const {
    QStringList names;
    for (const QString& row : results()->shownNames()) names.append(row.section(QLatin1Char('|'), 0, 0));
    return names;
  }
  // Types `text` into the search field and lets its one debounced search end.
  void search(const QString& text) {
    QTest::keyClicks(searchField(), text);
    clock.advance(ChatListScreen::kSearchDebounce);
    ASSERT_TRUE(waitUntil(
        [this] { return !chatList()->isSearching() && results()->state() != SearchResultsView::State::Hint; }));
  }
};

const QString kSearchPath = QStringLiteral("/api/user/search-advanced");

}  // namespace

TEST_F(SearchJourney, PeopleAreFoundByNameAndNumberAndAHitOrAKnownNumberOpensTheirConversation) {
  signInToTheDemo({420, 860});
  EXPECT_FALSE(home()->isTwoPane());

  // --- by name, then by number after the clear button
  tap(chatList()->appBar()->searchButton());
  ASSERT_TRUE(chatList()->isSearchMode());
  search(QStringLiteral("Rao"));
  EXPECT_EQ(hitNames(), (QStringList{"Nikhil Rao", "Neha Rao", "Rahul Rao", "Suresh Rao"}));
  chatList()->appBar()->clearAction()->trigger();
  EXPECT_EQ(results()->state(), SearchResultsView::State::Hint);
  search(QStringLiteral("98123456"));
  EXPECT_EQ(hitNames(),
            (QStringList{"Neha Rao", "Rahul Rao", "Suresh Rao", "Karan Mehta", "Meera Krishnan", "Pooja Sharma"}));
  EXPECT_EQ(queriesTo(kSearchPath), (QStringList{"query=Rao&limit=20", "query=98123456&limit=20"}));

  // --- a hit without a chat yet: its conversation opens, a message there gives it a row on top
  const QString karan = idOf("9812345604");
  tapRowOf(results()->hitList(), int(hitNames().indexOf(QStringLiteral("Karan Mehta"))));
  EXPECT_FALSE(chatList()->isSearchMode());
  ChatDetailScreen* conversation = pushedConversation();
  ASSERT_NE(conversation, nullptr);
  EXPECT_EQ(conversation->chat().chatId, karan);
  EXPECT_EQ(conversation->chat().title, QStringLiteral("Karan Mehta"));
  ASSERT_TRUE(conversationLoaded(conversation));
  EXPECT_TRUE(conversation->messages().empty());
  EXPECT_FALSE(titles().contains(QStringLiteral("Karan Mehta")));
  typeAndSend(conversation, QStringLiteral("Hello Karan"));
  ASSERT_TRUE(waitUntil([this] { return !sentTo(QStringLiteral("/api/message/send-text")).empty(); }));
  const QJsonObject sent = sentTo(QStringLiteral("/api/message/send-text"))[0].jsonBody();
  EXPECT_EQ(sent.value(QStringLiteral("receiverId")).toString(), karan);
  EXPECT_EQ(sent.value(QStringLiteral("messageText")).toString(), QStringLiteral("Hello Karan"));
  tap(conversation->view()->appBar()->leadingButton());
  ASSERT_TRUE(waitUntil([this] { return appNavigator()->depth() == 1; }));
  EXPECT_TRUE(listUntil([this] {
    return titles().value(0) == QStringLiteral("Karan Mehta") &&
           rowText(0, ChatListModel::LastMessageRole) == QStringLiteral("Hello Karan");
  }));

  // --- the new chat by number: a wrong length looks nothing up, an unknown number is told
  const int searchesBefore = int(sentTo(kSearchPath).size());
  tap(chatList()->newChatButton());
  NewChatDialog* dialog = awaitDialog<NewChatDialog>(appNavigator());
  ASSERT_NE(dialog, nullptr);
  QTest::keyClicks(dialog->numberField(), QStringLiteral("981234560"));
  QCoreApplication::processEvents();
  EXPECT_FALSE(dialog->isSearching());
  EXPECT_FALSE(dialog->startButton()->isEnabled());
  EXPECT_EQ(dialog->noticeText(), QString());
  EXPECT_EQ(int(sentTo(kSearchPath).size()), searchesBefore);
  QTest::keyClicks(dialog->numberField(), QStringLiteral("0"));
  ASSERT_TRUE(waitUntil([&] { return !dialog->isSearching() && !dialog->noticeText().isEmpty(); }));
  EXPECT_EQ(dialog->noticeText(), QStringLiteral("No user found with this number"));
  EXPECT_FALSE(dialog->startButton()->isEnabled());
  QTest::keyClick(dialog->numberField(), Qt::Key_Backspace);
  EXPECT_EQ(dialog->noticeText(), QString());

  // --- a known number with a chat: that conversation opens, with its messages
  dialog->numberField()->selectAll();
  QTest::keyClicks(dialog->numberField(), QStringLiteral("9988776655"));
  ASSERT_TRUE(waitUntil([&] { return !dialog->isSearching() && dialog->startButton()->isEnabled(); }));
  EXPECT_EQ(dialog->foundText(), QStringLiteral("User Found\nMeera Nair"));
  EXPECT_EQ(queriesTo(kSearchPath).mid(searchesBefore),
            (QStringList{"query=9812345600&limit=1", "query=9988776655&limit=1"}));
  tap(dialog->startButton());
  conversation = pushedConversation();
  ASSERT_NE(conversation, nullptr);
  EXPECT_EQ(shownDialog<NewChatDialog>(appNavigator()), nullptr);
  EXPECT_EQ(conversation->chat().chatId, idOf("9988776655"));
  EXPECT_EQ(conversation->chat().title, QStringLiteral("Meera Nair"));
  ASSERT_TRUE(conversationLoaded(conversation));
  EXPECT_FALSE(conversation->messages().empty());
  tap(conversation->view()->appBar()->leadingButton());
  ASSERT_TRUE(waitUntil([this] { return appNavigator()->depth() == 1; }));
  EXPECT_TRUE(listUntil([this] { return titles().value(0) == QStringLiteral("Karan Mehta"); }));
}
