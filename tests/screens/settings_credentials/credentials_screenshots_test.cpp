// Pictures of the saved-credentials screen at the widths where its looks
// change, light and dark: the list, the empty and error views, and the dialogs.
#include <QAbstractItemView>
#include <QComboBox>

#include "credentials_fixture.h"
#include "demo_files.h"
#include "support/screen_looks.h"

namespace {

// Walks one saved-credentials screen through its states and takes a picture at each stop, with the
// width and theme taken from the test parameter. The accounts are stored before the screen opens,
// so the first load already shows them. A dialog is cancelled and waited away before the next
// step, because dialogs are looked up by type. The failing and the empty load come last, as they
// replace the list that the earlier steps click on.
class CredentialsScreenshots : public CredentialsTest, public ::testing::WithParamInterface<ScreenLook> {
 protected:
  void shoot(const char* what) { shootScreenLook(navigator, screenLookShotName("credentials", what, GetParam())); }
  QString logo(const QString& letters, QColor colour) {
    return state().files.add(QStringLiteral("logo"), letters + QStringLiteral(".png"), QStringLiteral("image/png"),
                             fake::cachedAvatarPng(letters, colour, 128));
  }
};

}  // namespace

TEST_P(CredentialsScreenshots, EveryStateOfTheScreen) {
  useTheme(GetParam().dark);
  const qint64 hr = addApplication(QStringLiteral("Tavelo HR Portal"), QStringLiteral("https://hr.example/login"),
                                   logo(QStringLiteral("HR"), QColor(0x3949ab)));
  const qint64 mail = addApplication(QStringLiteral("Tavelo Mail"), QStringLiteral("https://mail.example/login"),
                                     logo(QStringLiteral("M"), QColor(0xc62828)));
  const qint64 plain = addApplication(QStringLiteral("An application with a very long name that does not fit"));
  saveAccount(hr, QStringLiteral("Work HR"), QStringLiteral("aarav.sharma"), QStringLiteral("pw"));
  saveAccount(mail, QStringLiteral("Office mail"), QStringLiteral("aarav.sharma@tavelo.example.com.long"),
              QStringLiteral("pw"));
  // Label and user name are both empty here, so the list is also drawn with a row that has
  // neither.
  saveAccount(plain, QString(), QString(), QStringLiteral("pw"));
  open({GetParam().width, 760});
  QTest::qWait(200);  // the logos arrive
  shoot("list");

  tap(screen->addButton());
  AccountFormDialog* add = shownDialog<AccountFormDialog>();
  ASSERT_NE(add, nullptr);
  // The picker gets its applications from a load of its own; a popup opened before that ends would
  // be pictured without them.
  ASSERT_TRUE(waitUntil([&] { return !add->applicationsLoading(); }));
  add->applicationPicker()->showPopup();
  QCoreApplication::processEvents();
  // The popup is a window of its own, so a picture of the navigator would not contain it.
  shootScreenLook(add->applicationPicker()->view()->window(),
                  screenLookShotName("credentials", "picker_popup", GetParam()));
  add->applicationPicker()->hidePopup();
  tap(add->saveButton());
  shoot("add_dialog");
  tap(add->cancelButton());
  // The edit form has the same type, so a lingering add form could be taken for it below.
  ASSERT_TRUE(waitUntil([&] { return shownDialog<AccountFormDialog>() == nullptr; }));

  click(0, Part::Edit);
  AccountFormDialog* edit = shownDialog<AccountFormDialog>();
  ASSERT_NE(edit, nullptr);
  ASSERT_TRUE(waitUntil([&] { return !edit->passwordFetching(); }));
  shoot("edit_dialog");
  tap(edit->cancelButton());
  ASSERT_TRUE(waitUntil([&] { return shownDialog<AccountFormDialog>() == nullptr; }));

  click(0, Part::Remove);
  ASSERT_NE(shownDialog<CustomActionDialog>(), nullptr);
  shoot("remove_question");
  tap(shownDialog<CustomActionDialog>()->cancelButton());
  ASSERT_TRUE(waitUntil([&] { return shownDialog<CustomActionDialog>() == nullptr; }));

  // The failure is told in the body, under a status of 200.
  answerOnce(QStringLiteral("/api/account/getsavedaccounts"), 200, R"({"success":false,"message":"Vault locked"})");
  const qsizetype before = loads->count();
  startDetached(screen->fetchSavedAccounts(), QStringLiteral("failing load"));
  ASSERT_TRUE(waitUntil([&] { return loads->count() > before; }));
  shoot("error");

  answerOnce(QStringLiteral("/api/account/getsavedaccounts"), 200, R"({"success":true,"data":[]})");
  startDetached(screen->fetchSavedAccounts(), QStringLiteral("empty load"));
  // The count is not taken anew: if it was 1 before, the failing load made it 2, and this one must
  // make it 3.
  ASSERT_TRUE(waitUntil([&] { return loads->count() > before + 1; }));
  shoot("empty");
}

INSTANTIATE_TEST_SUITE_P(Widths, CredentialsScreenshots, everyScreenLook(), screenLookName);
