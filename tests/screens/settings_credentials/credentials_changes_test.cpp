// Adding, editing and removing saved accounts, and the notice each success sends.
#include <QAbstractItemView>
#include <QComboBox>
#include <QImage>
#include <QJsonArray>

#include "credentials_fixture.h"
#include "look/app_theme.h"
#include "support/tab_focus.h"
#include "widgets/snack_bar.h"

namespace {

// The accountUpdated notices the hub sends from now on.
class AccountNotices {
 public:
  // Records from construction until destruction. The connection hangs on m_guard as its context
  // object, so it ends when m_guard dies; m_guard is declared after events and so goes first, and
  // the lambda cannot append to a destroyed list.
  AccountNotices() {
    QObject::connect(&ChatStreamService::instance(), &ChatStreamService::metadataStream, &m_guard,
                     [this](const ChatMetadataEvent& event) { events.append(event); });
  }
  // In order of arrival with repeats kept, so a size of 1 proves the notice was sent once and not
  // twice.
  QList<ChatMetadataEvent> events;

 private:
  QObject m_guard;
};

// Empties the field, then types key by key, so the text meets the same input limit as a user's
// typing: 35 keys leave 30 characters. Setting the text directly would not show that.
void fill(CredentialField* field, const QString& text) {
  field->edit()->clear();
  QTest::keyClicks(field->edit(), text);
}

// A body that is not a JSON object gives an empty object, so the lookups yield 0 or an empty text
// and the expectations fail without a crash.
QJsonObject bodyOf(const fake::RecordedRequest& request) { return QJsonDocument::fromJson(request.body).object(); }

}  // namespace

// Opens a new dialog in each theme and checks the popup two ways: by its widget settings, and by a
// pixel really drawn.
TEST_F(CredentialsTest, TheApplicationPickersPopupHasAnOpaqueBackgroundInBothThemes) {
  addApplication(QStringLiteral("Mail"));
  open();
  for (const bool dark : {false, true}) {
    useTheme(dark);
    tap(screen->addButton());
    AccountFormDialog* dialog = shownDialog<AccountFormDialog>();
    ASSERT_NE(dialog, nullptr);
    // The applications arrive after the dialog is shown, so the picker is opened once they are
    // there.
    ASSERT_TRUE(waitUntil([&] { return !dialog->applicationsLoading(); }));
    dialog->applicationPicker()->showPopup();
    // The view sits inside a separate top-level window; the background settings under test belong
    // to that window, not to the view.
    QWidget* popup = dialog->applicationPicker()->view()->window();
    ASSERT_TRUE(waitUntil([&] { return popup->isVisible(); }));
    EXPECT_FALSE(popup->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(popup->autoFillBackground());
    EXPECT_EQ(popup->palette().color(QPalette::Window), AppTheme::getBackgroundColor(true));
    const QImage drawn = popup->grab().toImage();
    // Three pixels in from the bottom right: in an image 200 wide x is 197, and 199 is the last
    // column. An alpha of 255 there means nothing behind the popup shows through.
    const QColor corner = drawn.pixelColor(drawn.width() - 3, drawn.height() - 3);
    EXPECT_EQ(corner.alpha(), 255);
    // An open popup takes the mouse input first, so it is closed before Cancel is tapped.
    dialog->applicationPicker()->hidePopup();
    tap(dialog->cancelButton());
    // Without this wait the next round could find the old dialog and test it in place of the new
    // one.
    ASSERT_TRUE(waitUntil([&] { return shownDialog<AccountFormDialog>() == nullptr; }));
  }
  // The last round leaves the dark theme on; this turns it off again.
  useTheme(false);
}

// Follows one dialog from a refused save to a successful one, then checks what was sent, shown,
// reloaded, announced and logged.
TEST_F(CredentialsTest, AddingChecksTheFormThenSavesReloadsAndAnnouncesOnce) {
  addApplication(QStringLiteral("Mail"));
  // The second application on purpose: the picker's index 1 must lead to this id in the request,
  // which a form that sent the first application would fail.
  const qint64 hr = addApplication(QStringLiteral("HR"));
  open();
  // Created after the first load, so it counts what the save sends and nothing from the setup.
  AccountNotices notices;
  tap(screen->addButton());
  AccountFormDialog* dialog = shownDialog<AccountFormDialog>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->title()->text(), QStringLiteral("Add New Account"));
  ASSERT_TRUE(waitUntil([&] { return !dialog->applicationsLoading(); }));
  // Two applications give two entries: the picker has no extra "please choose" row, so index 0 is
  // already an application.
  EXPECT_EQ(dialog->applicationPicker()->count(), 2);

  // Nothing chosen, fields blank: every check fails and nothing is sent.
  fill(dialog->nicknameField(), QStringLiteral("   "));
  // Three spaces count as blank here, yet the later save sends " Work " with its spaces. Trimming
  // serves the check and must not change the value.
  tap(dialog->saveButton());
  EXPECT_EQ(dialog->pickerError()->text(), QStringLiteral("Please select an application"));
  EXPECT_EQ(dialog->nicknameField()->errorLabel()->text(), QStringLiteral("Nickname is required"));
  EXPECT_EQ(dialog->usernameField()->errorLabel()->text(), QStringLiteral("Username is required"));
  EXPECT_EQ(dialog->passwordField()->errorLabel()->text(), QStringLiteral("Password is required"));
  EXPECT_TRUE(sentTo(QStringLiteral("/api/account/save-account")).empty());

  // Typing beyond 30 characters keeps the first 30.
  fill(dialog->usernameField(), QString(35, u'u'));
  EXPECT_EQ(dialog->usernameField()->text().size(), 30);
  EXPECT_EQ(dialog->usernameField()->counter()->text(), QStringLiteral("30/30"));
  EXPECT_EQ(dialog->passwordField()->edit()->echoMode(), QLineEdit::Password);
  tap(dialog->passwordField()->eyeButton());
  EXPECT_EQ(dialog->passwordField()->edit()->echoMode(), QLineEdit::Normal);

  dialog->applicationPicker()->setCurrentIndex(1);
  fill(dialog->nicknameField(), QStringLiteral(" Work "));
  fill(dialog->usernameField(), QStringLiteral("aarav"));
  fill(dialog->passwordField(), QStringLiteral("pa ss"));
  tap(dialog->saveButton());
  // changeFinished marks the end of the whole change. The dialog, notice, list and reload count
  // below are read without further waiting, so all of them must be settled by then.
  ASSERT_TRUE(waitUntil([&] { return changes->count() == 1; }));
  EXPECT_EQ(shownDialog<AccountFormDialog>(), nullptr);

  const auto saves = sentTo(QStringLiteral("/api/account/save-account"));
  ASSERT_EQ(saves.size(), 1u);
  // Compared byte for byte, so the order of the keys counts too. An id of 0 stands for an account
  // that is not stored yet; an edit sends the stored id instead.
  EXPECT_EQ(saves.front().body, QByteArray(R"({"id":0,"appId":)") + QByteArray::number(hr) +
                                    R"(,"nickname":" Work ","username":"aarav","password":"pa ss"})");
  EXPECT_EQ(notice(), QStringLiteral("Account added successfully"));
  EXPECT_EQ(noticeColourShown(), noticeColour(NoticeKind::Information));
  ASSERT_EQ(screen->savedAccounts().size(), 1);
  // One load from open() and one after the save, which is how the new account got into
  // savedAccounts().
  EXPECT_EQ(loads->count(), 2);
  // Lets queued events run before counting, so a late or second notice would be seen.
  QCoreApplication::processEvents();
  ASSERT_EQ(notices.events.size(), 1);
  // The notice names no chat and carries no value, just the kind of event.
  EXPECT_EQ(notices.events.front(), (ChatMetadataEvent{QString(), std::nullopt, ChatEvent::accountUpdated}));
  EXPECT_FALSE(log.anyContains(QStringLiteral("pa ss")));
}

// Runs the same valid form against four bad answers. Each must end the change with a red notice,
// stop the loading state and leave other listeners untold.
TEST_F(CredentialsTest, AFailedSaveTellsWhyAndSendsNoNotice) {
  const qint64 app = addApplication(QStringLiteral("Mail"));
  open();
  AccountNotices notices;
  const QString path = QStringLiteral("/api/account/save-account");
  // A refusal shows the service's message as it is, or the fixed text when there is none. An
  // answer of the wrong shape counts as a refusal without a message, while an error status puts
  // "Error: " before its body.
  const struct {
    const char* name;
    int status;
    QByteArray body;
    QString notice;
  } cases[] = {
      {"refused", 200, R"({"success":false,"message":"Duplicate"})", QStringLiteral("Duplicate")},
      {"refused silently", 200, R"({"success":false})", QStringLiteral("Failed to add account")},
      {"not an object", 200, R"([1])", QStringLiteral("Failed to add account")},
      {"an error status", 400, "Bad body", QStringLiteral("Error: Bad body")},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    // Set before the form is sent, since it applies to the next request to this path; each round
    // sets its own.
    answerOnce(path, row.status, row.body);
    tap(screen->addButton());
    AccountFormDialog* dialog = shownDialog<AccountFormDialog>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !dialog->applicationsLoading(); }));
    dialog->applicationPicker()->setCurrentIndex(0);
    fill(dialog->nicknameField(), QStringLiteral("n"));
    fill(dialog->usernameField(), QStringLiteral("u"));
    fill(dialog->passwordField(), QStringLiteral("pw9"));
    // The spy keeps counting across rounds, so the wait compares with the count just before the
    // tap: 0 in the first round, 1 in the second.
    const qsizetype before = changes->count();
    tap(dialog->saveButton());
    ASSERT_TRUE(waitUntil([&] { return changes->count() > before; }));
    EXPECT_EQ(notice(), row.notice);
    EXPECT_EQ(noticeColourShown(), noticeColour(NoticeKind::Failure));
    EXPECT_FALSE(screen->isLoading());
    // Two rows in a row expect "Failed to add account"; a notice left over from the first would
    // let the second pass without showing anything.
    SnackBarMessenger::of(screen)->clear();
  }
  // Checked once after all rounds, with the queue emptied, so a notice from any of the four
  // failures would show here.
  QCoreApplication::processEvents();
  EXPECT_TRUE(notices.events.isEmpty());
  EXPECT_EQ(app, 1);
}

// Opens a stored account, gets its password from the service, is refused once for the long
// nickname and then saves.
TEST_F(CredentialsTest, EditingFetchesThePasswordAndSavesTheChanges) {
  const qint64 app = addApplication(QStringLiteral("Mail"));
  // The nickname is 10 over the limit of 30. The password holds characters with a meaning in a
  // query string, so a plus that came back as a space, or a cut at the ampersand, would show.
  const qint64 id = saveAccount(app, QString(40, u'n'), QStringLiteral("me"), QStringLiteral("Mail+Pass 2&x=%"));
  open();
  AccountNotices notices;
  click(0, Part::Edit);
  AccountFormDialog* dialog = shownDialog<AccountFormDialog>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->title()->text(), QStringLiteral("Edit Mail"));
  // Saving does nothing while the password is being fetched, so the taps below need the fetch to
  // be over.
  ASSERT_TRUE(waitUntil([&] { return !dialog->passwordFetching(); }));
  EXPECT_EQ(dialog->passwordField()->text(), QStringLiteral("Mail+Pass 2&x=%"));
  // A stored nickname over the limit is shown whole and refused on saving.
  EXPECT_EQ(dialog->nicknameField()->text().size(), 40);
  tap(dialog->saveButton());
  EXPECT_EQ(dialog->nicknameField()->errorLabel()->text(), QStringLiteral("Max 30 characters"));
  fill(dialog->nicknameField(), QStringLiteral("Home"));
  tap(dialog->saveButton());
  ASSERT_TRUE(waitUntil([&] { return changes->count() == 1; }));
  const auto saves = sentTo(QStringLiteral("/api/account/save-account"));
  // Save was tapped twice but one request went out, so the refused nickname never reached the
  // service.
  ASSERT_EQ(saves.size(), 1u);
  const QJsonObject body = bodyOf(saves.front());
  // The stored id makes this an update; with 0 the service would be asked for a new account.
  EXPECT_EQ(body.value(QStringLiteral("id")).toInteger(), id);
  EXPECT_EQ(body.value(QStringLiteral("appId")).toInteger(), app);
  // The password was not touched in the form and still has to go back unchanged, as the request
  // always carries it.
  EXPECT_EQ(body.value(QStringLiteral("password")).toString(), QStringLiteral("Mail+Pass 2&x=%"));
  EXPECT_EQ(notice(), QStringLiteral("Account updated successfully"));
  QCoreApplication::processEvents();
  EXPECT_EQ(notices.events.size(), 1);
  EXPECT_FALSE(log.anyContains(QStringLiteral("Mail+Pass")));
}

// Save is tapped inside the time the fetch is held open. The form must stay put and send nothing,
// or the stored password would be replaced by an empty one.
TEST_F(CredentialsTest, SavingWhileThePasswordIsFetchedNeverSendsAnEmptyPassword) {
  const qint64 app = addApplication(QStringLiteral("Mail"));
  saveAccount(app, QStringLiteral("Home"), QStringLiteral("me"), QStringLiteral("kept"));
  open();
  // Set after the list is loaded and before Edit is clicked, as the click starts the fetch. The
  // path ends in the id of the account saved above, the first one.
  backend().injectFault(QStringLiteral("/api/account/switch-account/1"), fake::Fault::delayed(400ms));
  click(0, Part::Edit);
  AccountFormDialog* dialog = shownDialog<AccountFormDialog>();
  ASSERT_NE(dialog, nullptr);
  // Checked without waiting: the fetch must be marked as running as soon as the dialog is shown,
  // or a quick tap on Save would get past it.
  ASSERT_TRUE(dialog->passwordFetching());
  EXPECT_TRUE(dialog->fetchingIndicator()->isVisible());
  EXPECT_FALSE(dialog->passwordField()->isVisible());
  tap(dialog->saveButton());
  // Gives a wrongly sent request time to arrive, and at 20 ms stays well inside the 400 ms delay.
  QTest::qWait(20);
  EXPECT_TRUE(sentTo(QStringLiteral("/api/account/save-account")).empty());
  EXPECT_EQ(shownDialog<AccountFormDialog>(), dialog);
  ASSERT_TRUE(waitUntil([&] { return !dialog->passwordFetching(); }));
  EXPECT_EQ(dialog->passwordField()->text(), QStringLiteral("kept"));
}

// A password that cannot be fetched is no error to the user: no notice appears and the field stays
// empty, but the usual check still stops an empty one from being saved.
TEST_F(CredentialsTest, AFruitlessFetchLeavesThePasswordEmptyWithoutAWord) {
  const qint64 app = addApplication(QStringLiteral("Mail"));
  saveAccount(app, QStringLiteral("Home"), QStringLiteral("me"), QStringLiteral("pw"));
  open();
  // In order: a refusal, an address without a password, one with an empty password, and no data.
  // The first does contain a password, so filling the field from it would mean that success was
  // not looked at.
  const QByteArray answers[] = {
      R"({"success":false,"data":{"fullLoginUrl":"https://a.example/?password=x"}})",
      R"({"success":true,"data":{"fullLoginUrl":"https://a.example/?username=me"}})",
      R"({"success":true,"data":{"fullLoginUrl":"https://a.example/?password="}})",
      R"({"success":true,"data":null})",
  };
  for (const QByteArray& answer : answers) {
    SCOPED_TRACE(answer.toStdString());
    answerOnce(QStringLiteral("/api/account/switch-account/1"), 200, answer);
    click(0, Part::Edit);
    AccountFormDialog* dialog = shownDialog<AccountFormDialog>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !dialog->passwordFetching(); }));
    EXPECT_EQ(dialog->passwordField()->text(), QString());
    EXPECT_EQ(notice(), QString());
    tap(dialog->saveButton());
    EXPECT_EQ(dialog->passwordField()->errorLabel()->text(), QStringLiteral("Password is required"));
    tap(dialog->cancelButton());
    // The next round looks up the dialog by its type, so this one has to be gone first.
    ASSERT_TRUE(waitUntil([&] { return shownDialog<AccountFormDialog>() == nullptr; }));
  }
  EXPECT_TRUE(sentTo(QStringLiteral("/api/account/save-account")).empty());
}

// Goes through the question twice, first cancelling and then confirming, on the same account.
TEST_F(CredentialsTest, RemovingAsksFirstAndCancelSendsNothing) {
  const qint64 app = addApplication(QStringLiteral("Mail"));
  saveAccount(app, QStringLiteral("Home"), QStringLiteral("me"), QStringLiteral("pw"));
  open();
  AccountNotices notices;
  click(0, Part::Remove);
  CustomActionDialog* question = shownDialog<CustomActionDialog>();
  ASSERT_NE(question, nullptr);
  tap(question->cancelButton());
  ASSERT_TRUE(waitUntil([&] { return shownDialog<CustomActionDialog>() == nullptr; }));
  // Nothing signals that no request was made, so a short wait gives a wrong one time to arrive.
  QTest::qWait(20);
  EXPECT_TRUE(sentTo(QStringLiteral("/api/account/remove-account/1")).empty());

  click(0, Part::Remove);
  question = shownDialog<CustomActionDialog>();
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->confirmButton()->text(), QStringLiteral("Remove"));
  tap(question->confirmButton());
  ASSERT_TRUE(waitUntil([&] { return changes->count() == 1; }));
  EXPECT_EQ(sentTo(QStringLiteral("/api/account/remove-account/1")).size(), 1u);
  EXPECT_EQ(notice(), QStringLiteral("Account removed successfully"));
  // The only account is gone, so the screen changes from the list to its empty view.
  EXPECT_EQ(screen->shownBody(), screen->emptyText());
  QCoreApplication::processEvents();
  // One notice for both rounds: the confirmed removal sends it, the cancelled one does not.
  EXPECT_EQ(notices.events.size(), 1);
}

// The removal outlives its screen: the notice to the rest of the app must still go out, but the
// closed screen must not load its list again.
TEST_F(CredentialsTest, AChangeWhoseScreenClosedStillAnnouncesItsSuccess) {
  const qint64 app = addApplication(QStringLiteral("Mail"));
  saveAccount(app, QStringLiteral("Home"), QStringLiteral("me"), QStringLiteral("pw"));
  open();
  AccountNotices notices;
  // Holds the answer back for 200 ms, so the screen can be closed while the request is under way.
  backend().injectFault(QStringLiteral("/api/account/remove-account/1"), fake::Fault::delayed(200ms));
  click(0, Part::Remove);
  CustomActionDialog* question = shownDialog<CustomActionDialog>();
  ASSERT_NE(question, nullptr);
  tap(question->confirmButton());
  // Loading shows that the removal has begun; closing the screen earlier could mean testing a
  // change that never started.
  ASSERT_TRUE(waitUntil([&] { return screen->isLoading(); }));
  // Nothing below may use the screen, which may be gone from here on.
  navigator->remove(screen);
  ASSERT_TRUE(waitUntil([&] {
    QCoreApplication::processEvents();
    return notices.events.size() == 1;
  }));
  // The one request is the load made by open(); a reload after the removal would make it two.
  EXPECT_EQ(sentTo(QStringLiteral("/api/account/getsavedaccounts")).size(), 1u);
}

// Works through both cards by keyboard alone up to the question, using row 0 to open and row 1 to
// edit and remove, so a key acting on the wrong row is noticed.
TEST_F(CredentialsTest, TheKeyboardsCurrentCardOpensWithEnterEditsWithF2AndIsRemovedWithDelete) {
  const qint64 mail = addApplication(QStringLiteral("Mail"), QStringLiteral("https://mail.example/login"));
  const qint64 chat = addApplication(QStringLiteral("Chat"));
  saveAccount(mail, QStringLiteral("Home"), QStringLiteral("me"), QStringLiteral("pw"));
  saveAccount(chat, QStringLiteral("Work"), QStringLiteral("me@work"), QStringLiteral("pw2"));
  open();
  QListView* list = screen->listView();
  ASSERT_TRUE(tabTo(screen, list));
  // Taking the focus may or may not make a card current. Down is pressed just when none is, so
  // both cases start at row 0.
  if (!list->currentIndex().isValid()) QTest::keyClick(list, Qt::Key_Down);
  ASSERT_EQ(list->currentIndex().row(), 0);
  const QRect card = list->visualRect(list->currentIndex());
  // Row 0 drawn while current. The same rectangle is grabbed again after the move to row 1 and
  // must look different.
  const QImage marked = list->viewport()->grab(card).toImage();

  QTest::keyClick(list, Qt::Key_Return);
  ASSERT_TRUE(waitUntil([&] { return fakes.urlOpener->opened.size() == 1; }));
  EXPECT_EQ(fakes.urlOpener->opened.front().host(), QStringLiteral("mail.example"));

  QTest::keyClick(list, Qt::Key_Down);
  ASSERT_EQ(list->currentIndex().row(), 1);
  EXPECT_NE(list->viewport()->grab(card).toImage(), marked) << "the mark goes with the current card";
  QTest::keyClick(list, Qt::Key_F2);
  AccountFormDialog* dialog = shownDialog<AccountFormDialog>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->title()->text(), QStringLiteral("Edit Chat"));
  ASSERT_TRUE(waitUntil([&] { return !dialog->passwordFetching(); }));
  tap(dialog->cancelButton());
  ASSERT_TRUE(waitUntil([&] { return shownDialog<AccountFormDialog>() == nullptr; }));

  // The closed dialog had the focus, so the list is focused again; row 1 must still be current, or
  // Delete would act on another card.
  ASSERT_TRUE(tabTo(screen, list));
  ASSERT_EQ(list->currentIndex().row(), 1);
  QTest::keyClick(list, Qt::Key_Delete);
  CustomActionDialog* question = shownDialog<CustomActionDialog>();
  ASSERT_NE(question, nullptr);
  tap(question->confirmButton());
  // Accounts are numbered in the order they were saved: 1 is Mail in row 0 and 2 is Chat in row 1,
  // the one Delete was pressed on.
  ASSERT_TRUE(waitUntil([&] { return !sentTo(QStringLiteral("/api/account/remove-account/2")).empty(); }));
  EXPECT_TRUE(sentTo(QStringLiteral("/api/account/remove-account/1")).empty());
}
