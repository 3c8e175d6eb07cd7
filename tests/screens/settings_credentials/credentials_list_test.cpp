// The saved-credentials list: loading, its states, and opening an account.
#include "credentials_fixture.h"
#include "widgets/snack_bar.h"

// The HR application is added second but its account is saved first, so HR in row 0 shows that the
// rows follow the accounts and not the applications.
TEST_F(CredentialsTest, TheListShowsTheSavedAccountsInTheServicesOrder) {
  const qint64 mail = addApplication(QStringLiteral("Tavelo Mail"));
  const qint64 hr = addApplication(QStringLiteral("HR Portal"));
  saveAccount(hr, QStringLiteral("Work HR"), QStringLiteral("aarav"), QStringLiteral("pw1"));
  // An account without nickname or username still gets its row, under the application's name.
  saveAccount(mail, QString(), QString(), QStringLiteral("pw2"));
  open();
  EXPECT_FALSE(screen->isLoading());
  EXPECT_EQ(screen->shownBody(), screen->listView());
  ASSERT_EQ(screen->listView()->model()->rowCount(), 2);
  EXPECT_EQ(screen->listView()->model()->index(0, 0).data().toString(), QStringLiteral("HR Portal"));
  EXPECT_EQ(screen->listView()->model()->index(1, 0).data().toString(), QStringLiteral("Tavelo Mail"));
  EXPECT_EQ(screen->bar()->titleLabel()->text(), QStringLiteral("Manage Credentials"));
  EXPECT_TRUE(screen->addButton()->isVisible());
  // The list carries passwords; none reaches a log line.
  EXPECT_FALSE(log.anyContains(QStringLiteral("pw1")));
}

// Loads once per row of the table and checks which of the two views, empty or error, takes the
// place of the list.
TEST_F(CredentialsTest, EachKindOfFailedOrEmptyAnswerHasItsView) {
  // Missing and null data both mean that there are no accounts. Data of another kind is an error,
  // and so is an answer that is not an object, even with status 200.
  const struct {
    const char* name;
    int status;
    QByteArray body;
    QString shown;  // "" for the empty view
  } cases[] = {
      {"no data", 200, R"({"success":true})", {}},
      {"null data", 200, R"({"success":true,"data":null})", {}},
      {"refused with a message", 200, R"({"success":false,"message":"Vault locked"})",
       QStringLiteral("Error: Vault locked")},
      {"refused without a message", 200, R"({"success":false})",
       QStringLiteral("Error: Failed to load saved accounts")},
      {"a list", 200, R"([{"id":1}])", QStringLiteral("Error: Failed to load saved accounts")},
      {"plain text", 200, "ok", QStringLiteral("Error: Failed to load saved accounts")},
      {"data of the wrong kind", 200, R"({"success":true,"data":"x"})",
       QStringLiteral("Error: type error: \"data\" must be a list")},
      {"an error status", 500, "Server down", QStringLiteral("Error: Server down")},
  };
  const QString path = QStringLiteral("/api/account/getsavedaccounts");
  // The load inside open() uses up this answer, so the first row is set again when the loop
  // begins.
  answerOnce(path, cases[0].status, cases[0].body);
  open();
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    answerOnce(path, row.status, row.body);
    // Taken before the load starts, so the wait below ends with this load and not with an earlier
    // one.
    const qsizetype before = loads->count();
    // Nothing waits for the load itself; its end is seen through loadFinished.
    startDetached(screen->fetchSavedAccounts(), QStringLiteral("test load"));
    ASSERT_TRUE(waitUntil([&] { return loads->count() > before; }));
    if (row.shown.isEmpty()) {
      EXPECT_EQ(screen->shownBody(), screen->emptyText());
      EXPECT_EQ(screen->emptyText()->text(), QStringLiteral("No saved accounts found"));
    } else {
      EXPECT_EQ(screen->errorText()->text(), row.shown);
      EXPECT_TRUE(screen->retryButton()->isVisible());
    }
  }
}

// A service text of a megabyte, laid out whole, held the window for seconds;
// no one reads such a text, nor a page of markup: the fixed text says it.
TEST_F(CredentialsTest, AHugeOrMarkupServiceMessageGivesTheFixedText) {
  // One very long message and two with markup, once as the plain body of an error status and once
  // inside a well-formed refusal, since the text reaches the screen by both ways.
  const fake::Fault faults[] = {
      fake::Fault::hugeMessage(1000 * 1000),
      fake::Fault::answer(500, "<html><body><h1>500 Internal Server Error</h1></body></html>"),
      fake::Fault::answer(200, R"({"success":false,"message":"<html><body>Bad gateway</body></html>"})"),
  };
  // Starts from a load that succeeds, so the error text checked below comes from the faulty
  // answers.
  open();
  for (const fake::Fault& fault : faults) {
    backend().injectFault(QStringLiteral("/api/account/getsavedaccounts"), fault);
    const qsizetype before = loads->count();
    startDetached(screen->fetchSavedAccounts(), QStringLiteral("test load"));
    ASSERT_TRUE(waitUntil([&] { return loads->count() > before; }));
    EXPECT_EQ(screen->errorText()->text(), QStringLiteral("Error: Failed to load saved accounts"));
  }
}

// Goes offline and back: the failed load changes what is shown but not the accounts held, and
// Retry brings the list back.
TEST_F(CredentialsTest, RetryLoadsAgainAndAFailedLoadKeepsTheListBehindTheError) {
  const qint64 app = addApplication(QStringLiteral("Mail"));
  saveAccount(app, QStringLiteral("Home"), QStringLiteral("me"), QStringLiteral("pw"));
  open();
  ASSERT_EQ(screen->savedAccounts().size(), 1);
  fakes.connectivity->report({platform::ConnectionKind::None});
  // Lets the report of the lost connection be handled before the load starts, so the load already
  // sees it.
  QCoreApplication::processEvents();
  const qsizetype before = loads->count();
  startDetached(screen->fetchSavedAccounts(), QStringLiteral("offline load"));
  ASSERT_TRUE(waitUntil([&] { return loads->count() > before; }));
  EXPECT_EQ(screen->errorText()->text(), QStringLiteral("Error: No internet connection"));
  // The account from the first load is still held, although the error view covers it.
  EXPECT_EQ(screen->savedAccounts().size(), 1);

  fakes.connectivity->report({platform::ConnectionKind::Wifi});
  QCoreApplication::processEvents();
  tap(screen->retryButton());
  // The offline load counted as well: with before at 1 it made 2, so the retry is over when the
  // count reaches 3.
  ASSERT_TRUE(waitUntil([&] { return loads->count() > before + 1; }));
  EXPECT_EQ(screen->shownBody(), screen->listView());
}

// The address that is opened carries the password, so the test checks both that it arrives intact
// and that no part of it is logged.
TEST_F(CredentialsTest, TappingACardOpensItsLoginAddressWithoutLoggingIt) {
  const qint64 app = addApplication(QStringLiteral("Mail"), QStringLiteral("https://mail.example/login"));
  saveAccount(app, QStringLiteral("Home"), QStringLiteral("me@mail"), QStringLiteral("Top Secret+1"));
  open();
  click(0, Part::Card);
  // Opening an account also ends with changeFinished, not just adding, editing or removing one.
  ASSERT_TRUE(waitUntil([&] { return changes->count() == 1; }));
  ASSERT_EQ(fakes.urlOpener->opened.size(), 1);
  const QUrl opened = fakes.urlOpener->opened.front();
  EXPECT_EQ(opened.host(), QStringLiteral("mail.example"));
  // Read back from the encoded address: the space and the plus must both survive, though a query
  // string may write a space as a plus.
  EXPECT_EQ(saved_accounts::passwordIn(opened.toString(QUrl::FullyEncoded)), QStringLiteral("Top Secret+1"));
  EXPECT_EQ(sentTo(QStringLiteral("/api/account/switch-account/1")).size(), 1u);
  EXPECT_FALSE(screen->isLoading());
  EXPECT_EQ(notice(), QString());
  // Looks for "Top" alone because encoding alters the space and the plus after it; the word itself
  // would still be there. The other two find a logged answer or address.
  for (const QString& secret : {QStringLiteral("Top"), QStringLiteral("fullLoginUrl"), QStringLiteral("mail.example")})
    EXPECT_FALSE(log.anyContains(secret)) << secret.toStdString();
}

// Clicks the same card once per row; each failure shows its own reason, and the list stays in
// view.
TEST_F(CredentialsTest, AFailedLaunchTellsWhyInRedAndKeepsTheList) {
  const qint64 app = addApplication(QStringLiteral("Mail"));
  saveAccount(app, QStringLiteral("Home"), QStringLiteral("me"), QStringLiteral("pw"));
  const QString path = QStringLiteral("/api/account/switch-account/1");
  // The member opens is what the fake opener answers, and it is false in one row. There the notice
  // names scheme and host but leaves out the query, which holds the password. The rows with plain
  // http and a local file have a willing opener, so it is the app that refuses them.
  const struct {
    const char* name;
    int status;
    QByteArray body;
    bool opens;
    QString notice;
  } cases[] = {
      {"refused", 200, R"({"success":false,"message":"Not yours"})", true, QStringLiteral("Not yours")},
      {"refused silently", 200, R"({"success":false})", true, QStringLiteral("Failed to switch account")},
      {"no data", 200, R"({"success":true})", true, QStringLiteral("URL not found in response")},
      {"empty data", 200, R"({"success":true,"data":{}})", true, QStringLiteral("URL not found in response")},
      {"declined by the browser", 200,
       R"({"success":true,"data":{"fullLoginUrl":"https://mail.example/login?username=me&password=s3cret"}})", false,
       QStringLiteral("Could not launch URL: https://mail.example")},
      {"a number for the address", 200, R"({"success":true,"data":{"fullLoginUrl":5}})", true,
       QStringLiteral("Error: type error: \"fullLoginUrl\" must be a text")},
      {"plain http across the network", 200,
       R"({"success":true,"data":{"fullLoginUrl":"http://mail.example/login?password=s3cret"}})", true,
       QStringLiteral("Error: The login address cannot be opened safely")},
      {"a local file", 200, R"({"success":true,"data":{"fullLoginUrl":"file:///etc/passwd"}})", true,
       QStringLiteral("Error: The login address cannot be opened safely")},
      {"an error status", 404, R"({"success":false,"message":"Saved account not found"})", true,
       QStringLiteral("Error: Saved account not found")},
  };
  open();
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    fakes.urlOpener->opens = row.opens;
    answerOnce(path, row.status, row.body);
    const qsizetype before = changes->count();
    click(0, Part::Card);
    ASSERT_TRUE(waitUntil([&] { return changes->count() > before; }));
    EXPECT_EQ(notice(), row.notice);
    EXPECT_EQ(noticeColourShown(), noticeColour(NoticeKind::Failure));
    EXPECT_EQ(screen->shownBody(), screen->listView());
    // Two neighbouring rows expect "URL not found in response", so the old notice must be gone
    // before the next click.
    SnackBarMessenger::of(screen)->clear();
  }
  // No address counts as opened in any row, the one the opener declined included.
  EXPECT_TRUE(fakes.urlOpener->opened.isEmpty());
  EXPECT_FALSE(log.anyContains(QStringLiteral("s3cret")));
}

// The opener takes the address, but nothing on this desktop can open it.
TEST_F(CredentialsTest, ALaunchWithNoBrowserToOpenItSaysSo) {
  const qint64 app = addApplication(QStringLiteral("Mail"));
  saveAccount(app, QStringLiteral("Home"), QStringLiteral("me"), QStringLiteral("pw"));
  // Can be set before the screen opens, as loading the list asks another path; it waits there for
  // the click on the card.
  answerOnce(QStringLiteral("/api/account/switch-account/1"), 200,
             R"({"success":true,"data":{"fullLoginUrl":"https://mail.example/login?username=me&password=s3cret"}})");
  fakes.urlOpener->finds = false;
  open();
  const qsizetype before = changes->count();
  click(0, Part::Card);
  ASSERT_TRUE(waitUntil([&] { return changes->count() > before; }));
  // Unlike a declined address this one was taken by the opener, so the failure is learned
  // afterwards, yet the notice reads the same.
  EXPECT_EQ(fakes.urlOpener->opened.size(), 1);
  EXPECT_EQ(notice(), QStringLiteral("Could not launch URL: https://mail.example"));
  EXPECT_EQ(noticeColourShown(), noticeColour(NoticeKind::Failure));
  EXPECT_FALSE(log.anyContains(QStringLiteral("s3cret")));
}

// An account that came without an id is listed, but there is nothing to ask the service for, so
// clicks on it do nothing.
TEST_F(CredentialsTest, AnAccountWithoutIdSendsNothing) {
  // Set before open(), whose first load takes this answer.
  answerOnce(QStringLiteral("/api/account/getsavedaccounts"), 200,
             R"({"success":true,"data":[{"appName":"Ghost","nickname":"n"}]})");
  open();
  ASSERT_EQ(screen->savedAccounts().size(), 1);
  click(0, Part::Card);
  click(0, Part::Remove);
  // No signal tells that nothing happened, so 50 ms are given for a dialog, a change or a request
  // to appear.
  QTest::qWait(50);
  EXPECT_EQ(shownDialog<CustomActionDialog>(), nullptr);
  EXPECT_EQ(changes->count(), 0);
  EXPECT_FALSE(screen->isLoading());
  // A missing id read as a number would be 0, so this is the path a wrong request would take.
  EXPECT_TRUE(sentTo(QStringLiteral("/api/account/switch-account/0")).empty());
}
