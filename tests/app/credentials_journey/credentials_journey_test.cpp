// The saved credentials and the device screens through the real start-up and
// route table: adding, editing, opening and removing a saved account while
// the chat list's account switch follows, and the device facts and push token.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QSignalSpy>
#include <QToolButton>

#include "app/journey/journey_fixture.h"
#include "home/chat_list_screen.h"
#include "home/responsive_chat_layout.h"
#include "home/switch_account_dialog.h"
#include "lists/saved_account_card_delegate.h"
#include "session/saved_accounts.h"
#include "settings/credentials/account_form_dialog.h"
#include "settings/credentials/credential_field.h"
#include "settings/credentials/manage_credentials_screen.h"
#include "settings/device/device_info.h"
#include "settings/device/notificationscreen.h"
#include "settings/device/share_options_sheet.h"
#include "widgets/custom_action_dialog.h"
#include "widgets/page_bar.h"

using namespace std::chrono_literals;

namespace {

// Drives the signed-in app with clicks and typed text, then checks the screens, the fake platform
// services and the fake server's own records against each other. Both tests begin with the
// fixture's sign-in and push a named route; its finders look pages and dialogs up again through
// the navigator on each call, so a test does not hold on to a page that has been popped. Loads end
// asynchronously and time stands on a manual clock, so a wait on a condition comes between an
// action and the check that depends on it.
class SettingsJourney : public SignInJourney {
 protected:
  void signedInAtHome() {
    signInAs(kNumber);
    // Each round moves the manual clock 500 ms and then gives events up to 100 ms, so 40 rounds
    // cover at most 20 s of clock time. The home page is tested before its chat list is read,
    // because it may not be there yet.
    for (int round = 0; round < 40 && !(home() && !home()->chatList()->isLoading()); ++round) {
      clock.advance(500ms);
      waitUntil([this] { return home() && !home()->chatList()->isLoading(); }, 100ms);
    }
    ASSERT_TRUE(home());
  }
  ResponsiveChatLayout* home() const { return shown<ResponsiveChatLayout>(); }
  ChatListScreen* chatList() const {
    // Searches everything below the navigator and returns the first layout found, so the chat list
    // can be reached without asking which page is on top.
    for (ResponsiveChatLayout* layout : appNavigator()->findChildren<ResponsiveChatLayout*>())
      return layout->chatList();
    return nullptr;
  }
  template <typename Dialog>
  Dialog* dialog() const {
    return sign_in_steps::shownDialog<Dialog>(appNavigator());
  }
  ManageCredentialsScreen* credentials() const { return shown<ManageCredentialsScreen>(); }
  bool credentialsSettled() {
    return waitUntil([this] { return credentials() && !credentials()->isLoading(); });
  }
  // Clicks one part of a card: edit wins over remove, and with both false the click lands 30 px
  // right and 20 px below the card's top-left corner, which opens the account. The positions come
  // from the delegate's geometry, computed from the row's rectangle in viewport coordinates, so
  // the click must go to the viewport. The row has to exist already.
  void clickCard(int row, bool edit, bool remove) {
    QListView* list = credentials()->listView();
    const QRect rect = list->visualRect(list->model()->index(row, 0));
    const auto parts = credentials()->cardDelegate()->geometryFor(rect, false);
    const QPoint at = edit     ? parts.edit.center()
                      : remove ? parts.remove.center()
                               : parts.card.topLeft() + QPoint(30, 20);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
  }
  void back() {
    // The page on top must be a widget holding a PageBar, since neither lookup is checked for
    // null.
    sign_in_steps::tap(qobject_cast<QWidget*>(appNavigator()->topPage())->findChild<PageBar*>()->backButton());
  }
};

}  // namespace

TEST_F(SettingsJourney, ASavedAccountIsAddedEditedOpenedAndRemovedWhileTheSwitchFollows) {
  // Seeded before sign-in as the application that index 0 of the picker selects below; its name
  // returns later as the first half of "Tavelo Mail|Home mail".
  state().credentials.addApplication({0, QStringLiteral("Tavelo Mail"), QStringLiteral("https://mail.example/signin"),
                                      QStringLiteral("Web"), QString()});
  signedInAtHome();
  ASSERT_NE(chatList(), nullptr);
  EXPECT_FALSE(chatList()->switchAccountButton()->isVisible());

  // Add one.
  appNavigator()->pushNamed(QStringLiteral("/manage_credentials"));
  ASSERT_TRUE(credentialsSettled());
  EXPECT_EQ(credentials()->shownBody(), credentials()->emptyText());
  sign_in_steps::tap(credentials()->addButton());
  AccountFormDialog* add = dialog<AccountFormDialog>();
  ASSERT_NE(add, nullptr);
  // The picker is filled by a load, so an index can be chosen only once that has ended.
  ASSERT_TRUE(waitUntil([&] { return !add->applicationsLoading(); }));
  add->applicationPicker()->setCurrentIndex(0);
  QTest::keyClicks(add->nicknameField()->edit(), QStringLiteral("Office"));
  QTest::keyClicks(add->usernameField()->edit(), QStringLiteral("asha@mail.example"));
  QTest::keyClicks(add->passwordField()->edit(), QStringLiteral("First pass+1"));
  sign_in_steps::tap(add->saveButton());
  // Waiting for the reload as well as the count means row 0 can be clicked next.
  ASSERT_TRUE(waitUntil([this] { return credentials()->savedAccounts().size() == 1 && !credentials()->isLoading(); }));

  // Edit it: the password arrives from its login address.
  clickCard(0, true, false);
  AccountFormDialog* edit = dialog<AccountFormDialog>();
  ASSERT_NE(edit, nullptr);
  ASSERT_TRUE(waitUntil([&] { return !edit->passwordFetching(); }));
  EXPECT_EQ(edit->passwordField()->text(), QStringLiteral("First pass+1"));
  // setText replaces the whole nickname, where typed keys would be added to "Office".
  edit->nicknameField()->edit()->setText(QStringLiteral("Home mail"));
  sign_in_steps::tap(edit->saveButton());
  // value(0) yields a default account while the list is empty, so the condition is just false
  // during a reload instead of reading out of range.
  ASSERT_TRUE(waitUntil([this] {
    return !credentials()->isLoading() &&
           credentials()->savedAccounts().value(0).nickname == QStringLiteral("Home mail");
  }));
  // Only the nickname was changed, so the password in the server's record must have survived the
  // save.
  EXPECT_EQ(state().credentials.accountsOf(state().users.findByMobile(kNumber)->id).front()->password,
            QStringLiteral("First pass+1"));

  // Open it: the browser gets its login address.
  clickCard(0, false, false);
  ASSERT_TRUE(waitUntil([this] { return fakes.urlOpener->opened.size() == 1; }));
  const QUrl opened = fakes.urlOpener->opened.front();
  EXPECT_EQ(opened.host(), QStringLiteral("mail.example"));
  // The password holds a space and a plus sign, two characters that URL encoding can confuse. The
  // address is passed on fully encoded, and decoding must give both back.
  EXPECT_EQ(saved_accounts::passwordIn(opened.toString(QUrl::FullyEncoded)), QStringLiteral("First pass+1"));

  // Back on the chat list the switch button has appeared; its dialog leads here again.
  back();
  ASSERT_TRUE(waitUntil([this] { return chatList()->switchAccountButton()->isVisible(); }));
  sign_in_steps::tap(chatList()->switchAccountButton());
  SwitchAccountDialog* switcher = dialog<SwitchAccountDialog>();
  ASSERT_NE(switcher, nullptr);
  EXPECT_EQ(switcher->cardTexts(), QStringList{QStringLiteral("Tavelo Mail|Home mail")});
  sign_in_steps::tap(switcher->settingsButton());
  ASSERT_TRUE(credentialsSettled());

  // Remove it; the switch button goes.
  clickCard(0, false, true);
  CustomActionDialog* question = dialog<CustomActionDialog>();
  ASSERT_NE(question, nullptr);
  sign_in_steps::tap(question->confirmButton());
  ASSERT_TRUE(waitUntil([this] { return credentials()->shownBody() == credentials()->emptyText(); }));
  back();
  ASSERT_TRUE(waitUntil([this] { return !chatList()->switchAccountButton()->isVisible(); }));
  // Fragments of the password are looked for both plain ("pass+1") and percent-encoded
  // ("pass%2B1"), and "signin?" would show a login address logged with its query.
  for (const char* secret : {"First", "pass+1", "pass%2B1", "signin?"})
    EXPECT_FALSE(log.anyContains(QString::fromLatin1(secret))) << secret;
}

TEST_F(SettingsJourney, TheDeviceFactsAreCopiedAndSharedAndThePushTokenShown) {
  signedInAtHome();
  appNavigator()->pushNamed(QStringLiteral("/deviceinfo"));
  DeviceInfo* info = shown<DeviceInfo>();
  ASSERT_NE(info, nullptr);
  ASSERT_TRUE(waitUntil([&] { return info->state() == DeviceInfo::State::Ready; }));
  EXPECT_EQ(info->deviceInfo()->value(QStringLiteral("Resolution (dp)")), QStringLiteral("1280 \u00D7 720"));

  sign_in_steps::tap(info->copyAllButton());
  EXPECT_TRUE(fakes.clipboard->text().contains(QStringLiteral("[Network]\nConnection Type: WiFi\n")));

  // One spy counts both shares: the text share brings it to 1 and the screenshot to 2.
  QSignalSpy shares(info, &DeviceInfo::shareFinished);
  sign_in_steps::tap(info->shareButton());
  ASSERT_NE(dialog<ShareOptionsSheet>(), nullptr);
  sign_in_steps::tap(dialog<ShareOptionsSheet>()->textButton());
  ASSERT_TRUE(waitUntil([&] { return shares.count() == 1; }));
  // The clipboard still holds the text from the copy button, so both actions must produce the same
  // report.
  EXPECT_EQ(fakes.shareSheet->shared.last().text, fakes.clipboard->text());

  QImage picture;
  // Loads the shared image inside the callback, while the request is at hand. A share without
  // files leaves the picture null.
  fakes.shareSheet->afterClosing = [&picture](const platform::ShareRequest& request) {
    if (!request.files.isEmpty()) picture = QImage(request.files.front());
  };
  sign_in_steps::tap(info->shareButton());
  ASSERT_NE(dialog<ShareOptionsSheet>(), nullptr);
  sign_in_steps::tap(dialog<ShareOptionsSheet>()->screenshotButton());
  // Queued events run before the clock moves, so a delay they start is already counting when the
  // 300 ms pass.
  QCoreApplication::processEvents();
  clock.advance(300ms);
  ASSERT_TRUE(waitUntil([&] { return shares.count() == 2 && !picture.isNull(); }));
  // The layout is 1280 dp wide and the picture is expected at three times that, 3840 pixels.
  EXPECT_EQ(picture.width(), 1280 * 3);

  back();
  appNavigator()->pushNamed(QStringLiteral("/notification"));
  Notificationscreen* token = shown<Notificationscreen>();
  ASSERT_NE(token, nullptr);
  ASSERT_TRUE(waitUntil([&] { return !token->isLoading(); }));
  // The desktop's push core is initialised at start and gives no token.
  EXPECT_EQ(token->platformLabel(), Notificationscreen::kMobileLabel);
  // Compared with the stored value and not a literal, so the screen and the store must agree.
  EXPECT_EQ(token->fcmToken(), store->getString(QStringLiteral("fcm_token")));
}
