// The user search of the chat list: the debounce, the exact query, the result
// view's states, the notices, late answers, and starting a chat from a hit.
#include <QAccessible>

#include "home/search_results_view.h"
#include "home_fixture.h"
#include "support/qt_printers.h"

namespace {

using fake::Fault;

// Drives the user search from text in the field to rows in the result view, against the fake
// backend. A change of text is searched only after 500 ms on the manual clock, so tests advance
// the clock first and then wait for the answer to arrive. SetUp seeds Asha and Ashok and leaves
// the page in search mode with an empty field. Requests are counted from what the backend
// recorded, which shows searches that never reached the view as well as those that did.
class SearchTest : public HomeTest {
 protected:
  void SetUp() override {
    HomeTest::SetUp();
    // Fixed numbers let the tests spell out whole rows, such as "Asha Test|9123456780|A".
    chatWith(QStringLiteral("Asha"), QStringLiteral("hello"), 5, QStringLiteral("9123456780"));
    chatWith(QStringLiteral("Ashok"), QStringLiteral("hi"), 6, QStringLiteral("9123456781"));
    open();
    tap(list()->appBar()->searchButton());
    ASSERT_TRUE(list()->isSearchMode());
  }
  QLineEdit* field() const { return list()->appBar()->searchField(); }
  SearchResultsView* results() const { return list()->searchResults(); }
  // What a screen reader says for each hit: the rows are drawn, not widgets.
  QStringList spokenHits() const {
    QStringList spoken;
    QAccessibleInterface* hits = QAccessible::queryAccessibleInterface(results()->hitList());
    // Without an accessible interface the loop is skipped, and the empty list then fails the
    // caller's comparison instead of crashing.
    for (int row = 0; hits && row < hits->childCount(); ++row) spoken.append(hits->child(row)->text(QAccessible::Name));
    return spoken;
  }
  // The count covers the whole test and is not reset between its steps, so expected values are
  // running totals.
  int searches() { return int(sentTo(QStringLiteral("/api/user/search-advanced")).size()); }
  // Types `text` key by key, `pause` apart on the clock.
  void typeSlowly(const QString& text, std::chrono::milliseconds pause) {
    for (const QChar c : text) {
      // The key is sent as Latin-1, so this helper suits only text within that range.
      QTest::keyClick(field(), c.toLatin1());
      clock.advance(pause);
    }
  }
  // Lets the pending debounce fire and the search it starts end.
  void finishSearch() {
    // The clock has to move first: while the debounce is still pending no search is running, and
    // the wait would pass at once.
    clock.advance(500ms);
    ASSERT_TRUE(waitUntil([this] { return !list()->isSearching(); }));
  }
};

}  // namespace

TEST_F(SearchTest, TypingWithShortPausesRunsOneSearchWithTheWholeTextAndShowsTheHits) {
  EXPECT_TRUE(field()->hasFocus());
  EXPECT_EQ(field()->placeholderText(), QStringLiteral("Search by name or phone..."));
  EXPECT_FALSE(list()->newChatButton()->isVisible());
  // Each key starts the wait afresh. After three keys 1497 ms have passed, but the last key is
  // only 499 ms old, so the next 1 ms is what sends the request.
  typeSlowly(QStringLiteral("Ash"), 499ms);
  EXPECT_EQ(searches(), 0);
  clock.advance(1ms);
  ASSERT_TRUE(waitUntil([this] { return searches() == 1; }));
  ASSERT_TRUE(waitUntil([this] { return !list()->isSearching(); }));
  const fake::RecordedRequest request = sentTo(QStringLiteral("/api/user/search-advanced"))[0];
  EXPECT_EQ(request.query, QStringLiteral("query=Ash&limit=20"));
  EXPECT_TRUE(request.hasHeader("Authorization"));
  EXPECT_EQ(results()->state(), SearchResultsView::State::Hits);
  // A row reads name, number and avatar, where the avatar is an initial or the word "picture".
  EXPECT_EQ(results()->shownNames(), (QStringList{"Asha Test|9123456780|A", "Ashok Test|9123456781|A"}));
  EXPECT_EQ(spokenHits(), (QStringList{"Asha Test, 9123456780", "Ashok Test, 9123456781"}));
  // Counted again after the hits are shown, to catch a second search started by the first one
  // ending.
  EXPECT_EQ(searches(), 1);
}

TEST_F(SearchTest, TheResultViewTellsSearchingNoTextAndNoHitsApart) {
  // The delay keeps the search open long enough for its Searching state to be seen.
  backend().injectFault(QStringLiteral("/api/user/search-advanced"), Fault::delayed(200ms));
  QTest::keyClicks(field(), QStringLiteral("zz"));
  clock.advance(500ms);
  ASSERT_TRUE(waitUntil([this] { return list()->isSearching(); }));
  EXPECT_EQ(results()->state(), SearchResultsView::State::Searching);
  EXPECT_EQ(results()->heading()->text(), QStringLiteral("Searching..."));
  ASSERT_TRUE(waitUntil([this] { return !list()->isSearching(); }));
  EXPECT_EQ(results()->state(), SearchResultsView::State::NoHits);
  EXPECT_EQ(results()->heading()->text(), QStringLiteral("No users found"));
  EXPECT_EQ(listNotice(), QStringLiteral("No users found for \"zz\""));
  EXPECT_EQ(listNoticeShown()->margins, QMargins(16, 0, 16, 80));
  EXPECT_EQ(listNoticeShown()->duration, 2s);

  // Blanks only: nothing asked, no notice, and "No users found" since the field is not empty.
  SnackBarMessenger::install(list())->clear();
  field()->setText(QStringLiteral("   "));
  finishSearch();
  // Still the one request made for "zz".
  EXPECT_EQ(searches(), 1);
  EXPECT_EQ(results()->state(), SearchResultsView::State::NoHits);
  EXPECT_EQ(listNotice(), QString());

  // An emptied field shows the hint, half a second later.
  field()->clear();
  finishSearch();
  EXPECT_EQ(results()->state(), SearchResultsView::State::Hint);
  EXPECT_EQ(results()->heading()->text(), QStringLiteral("Search for users"));
  EXPECT_EQ(results()->hint()->text(), QStringLiteral("Enter a name or phone number above"));
}

TEST_F(SearchTest, HitsAreReadFromADataListADataListMemberOrOneDataObject) {
  const struct {
    const char* body;
    QStringList rows;
  } cases[] = {
      {R"({"success":true,"data":{"userId":"u1","firstName":"Solo","mobileNo":"9000000001"}})", {"Solo|9000000001|S"}},
      {R"({"success":true,"dataList":[{"userId":"u1","lastName":"Nofirst"},{"userId":"u2","firstName":"Pic",)"
       R"("profileThumbnailUrlServer":"https://127.0.0.1:1/p.png"}]})",
       {"Nofirst|No phone|U", "Pic|No phone|picture"}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.body);
    backend().injectFault(QStringLiteral("/api/user/search-advanced"), Fault::answer(200, row.body));
    // QLineEdit reports a change only when the text differs, so every pass adds a letter: "a",
    // then "aa".
    field()->setText(field()->text() + QStringLiteral("a"));
    finishSearch();
    // A hit without a number reads "No phone", one without a first name still gets an avatar
    // letter, and a thumbnail address turns the last part into "picture".
    EXPECT_EQ(results()->shownNames(), row.rows);
  }
}

TEST_F(SearchTest, AFailedSearchIsLoggedAndShownInRedWithNoHitsLeft) {
  const struct {
    const char* name;
    Fault fault;
  } cases[] = {
      {"500", Fault::answer(500, R"({"message":"boom"})")},
      {"element not an object", Fault::answer(200, R"({"success":true,"data":[7]})")},
      {"wrong kinds", Fault::wrongKinds({QStringLiteral("firstName")})},
      {"dropped", Fault::dropConnection().always()},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    // Faults, notice and log are emptied for each pass, so that a message left by the previous
    // case cannot satisfy the checks below.
    backend().clearFaults();
    SnackBarMessenger::install(list())->clear();
    log.clear();
    backend().injectFault(QStringLiteral("/api/user/search-advanced"), row.fault);
    // Switching between "Ash" and "Asha" gives every pass a new text to search.
    field()->setText(field()->text() == QStringLiteral("Ash") ? QStringLiteral("Asha") : QStringLiteral("Ash"));
    finishSearch();
    EXPECT_TRUE(log.anyContains(QStringLiteral("Search Error: ")));
    EXPECT_TRUE(results()->shownNames().isEmpty());
    EXPECT_EQ(listNotice(), QStringLiteral("Something went wrong, please try again"));
    EXPECT_EQ(listNoticeShown()->duration, 3s);
  }
  // The last case drops connections with always(), which stays in force until it is cleared.
  backend().clearFaults();
}

TEST_F(SearchTest, ALateAnswerToAnEarlierTextNeverReplacesTheResultsOfTheTextNowInTheField) {
  // The delay is spent on the first request, so "Ashok" is answered 400 ms late while the later
  // "Asha" is answered without it.
  backend().injectFault(QStringLiteral("/api/user/search-advanced"), Fault::delayed(400ms));
  // With the log emptied here, two "Response Status" lines further down mean that both searches
  // have been answered.
  log.clear();
  field()->setText(QStringLiteral("Ashok"));
  clock.advance(500ms);
  ASSERT_TRUE(waitUntil([this] { return searches() == 1; }));
  // Before the slow answer comes, the text changes and its own search ends first.
  field()->setText(QStringLiteral("Asha"));
  clock.advance(500ms);
  ASSERT_TRUE(waitUntil([this] { return searches() == 2 && results()->state() == SearchResultsView::State::Hits; }));
  EXPECT_EQ(results()->shownNames(), QStringList{"Asha Test|9123456780|A"});
  // The slow answer arrives last and changes nothing.
  ASSERT_TRUE(waitUntil([this] { return log.lines().filter(QStringLiteral("Response Status")).size() >= 2; }));
  // Lets any update queued by the late answer reach the view. Had it been accepted, the row would
  // now be Ashok's.
  QCoreApplication::processEvents();
  EXPECT_EQ(results()->shownNames(), QStringList{"Asha Test|9123456780|A"});
}

TEST_F(SearchTest, BackAndTheClearButtonLeaveOrEmptyTheSearchAndDropAPendingOne) {
  field()->setText(QStringLiteral("Ash"));
  list()->appBar()->clearAction()->trigger();
  EXPECT_EQ(field()->text(), QString());
  EXPECT_EQ(results()->state(), SearchResultsView::State::Hint);
  // Twice the debounce time, so a timer that was still pending would have fired.
  clock.advance(1s);
  EXPECT_EQ(searches(), 0);

  field()->setText(QStringLiteral("Ash"));
  QTest::keyClick(field(), Qt::Key_Escape);
  EXPECT_FALSE(list()->isSearchMode());
  // Escape is used up by leaving the search and must not bring up a dialog as well.
  EXPECT_EQ(shownDialog<QWidget>(), nullptr);
  clock.advance(1s);
  EXPECT_EQ(searches(), 0);
  EXPECT_TRUE(list()->newChatButton()->isVisible());

  tap(list()->appBar()->searchButton());
  EXPECT_EQ(field()->text(), QString());
  tap(list()->appBar()->backButton());
  EXPECT_FALSE(list()->isSearchMode());
}

TEST_F(SearchTest, TappingAHitLeavesSearchAndPushesItsChatThenReloadsWhenItCloses) {
  field()->setText(QStringLiteral("Asha"));
  finishSearch();
  ASSERT_EQ(results()->shownNames().size(), 1);
  QListView* hits = results()->hitList();
  // Hits are drawn rows without widgets of their own, so the click goes to the viewport at the
  // row's rectangle.
  QTest::mouseClick(hits->viewport(), Qt::LeftButton, {}, hits->visualRect(hits->model()->index(0, 0)).center());
  EXPECT_FALSE(list()->isSearchMode());
  ASSERT_EQ(FakeConversation::made().size(), 1);
  const FakeConversation* opened = FakeConversation::made()[0];
  EXPECT_EQ(opened->chat.title, QStringLiteral("Asha Test"));
  EXPECT_EQ(opened->chat.chatType, QStringLiteral("USER"));
  EXPECT_EQ(opened->type, ChatType::USER);
  EXPECT_FALSE(opened->callbacks.onMessageSent);
  // Taken before the pop, so that only requests caused by closing the conversation count towards
  // the two expected.
  const int requests = chatRequests();
  navigator->pop();
  ASSERT_TRUE(waitUntil([&] { return chatRequests() >= requests + 2; }));
  // Both loads still wait for 500 ms on the manual clock after their answers, so they are brought
  // to an end before the page is torn down. The target is a total, hence the current count plus
  // two.
  finishLoads(int(loads->count()) + 2);
}
