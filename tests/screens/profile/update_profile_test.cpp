// The profile editor on its own: what it sends, refuses and reports.
#include <functional>

#include <QCalendarWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "platform/preferences.h"
#include "profile/profile_edit_field.h"
#include "profile/update_profile.h"
#include "profile_fixture.h"
#include "widgets/date_picker.h"

using namespace std::chrono_literals;

namespace {

// Opens the profile editor on a profile built from the fake backend's user and checks the request
// it sends, the dates it takes and the notices it shows. A test may change the loaded profile
// before openEditor, then saves and looks at the notice or the last request body. save waits for
// the end of a save whether it was taken or refused. Faults injected beforehand stand in for the
// backend's answers, and the fixture's clock decides what today is and when a delayed answer
// arrives.
class EditorTest : public ProfileTest {
 protected:
  // Built from the backend's own record, so the form starts with what that user has stored. Fields
  // not set here keep their defaults, which the first test relies on for an empty About.
  profileModel loaded() {
    const fake::User& own = *state().users.find(userId);
    profileModel profile;
    profile.userId = userId;
    profile.firstName = own.firstName;
    profile.lastName = own.lastName;
    // The stored day gets a midnight time added, so the editor has to read a date with a time
    // behind it.
    profile.birthDate = own.birthDate + QStringLiteral("T00:00:00");
    profile.email = own.email;
    profile.mobileNo = own.mobileNo;
    return profile;
  }
  UpdateProfile* openEditor(const profileModel& profile) { return open(new UpdateProfile(profile)); }
  void save(UpdateProfile* editor) {
    // Made before the click so that an early end is not missed. A save that succeeds closes the
    // editor, so a test goes on using it after a refusal or failure, not after a success.
    QSignalSpy ended(editor, &UpdateProfile::saveFinished);
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return ended.count() == 1; }));
  }
  QByteArray lastBody() {
    const auto sent = sentTo(QStringLiteral("/api/user/updateprofile"));
    // With nothing sent this is empty, so a comparison fails plainly instead of reading from an
    // empty list.
    return sent.empty() ? QByteArray() : sent.back().body;
  }
};

}  // namespace

TEST_F(EditorTest, WithoutABirthDateItSendsNullAndMissingTextsAsEmpty) {
  profileModel profile = loaded();
  profile.birthDate = std::nullopt;
  UpdateProfile* editor = openEditor(profile);
  EXPECT_EQ(editor->birthDateField()->text(), "");
  EXPECT_EQ(editor->field(QStringLiteral("About"))->text(), "");
  save(editor);
  // The whole body is compared, so the order of the keys counts, and the absent date has to be
  // null rather than an empty text.
  EXPECT_EQ(lastBody(), QStringLiteral(R"({"UserId":"%1","FirstName":"Asha","LastName":"Rao","BirthDate":null,)"
                                       R"("About":"","CompanyName":"","Designation":"",)"
                                       R"("Email":"asha.rao@example.com","MobileNo":"9876543210"})")
                            .arg(userId)
                            .toUtf8());
}

TEST_F(EditorTest, AStoredDateThatDoesNotReadIsShownAsItIsAndFailsTheSave) {
  profileModel profile = loaded();
  profile.birthDate = QStringLiteral("14/02/1990");
  UpdateProfile* editor = openEditor(profile);
  EXPECT_EQ(editor->birthDateField()->text(), "14/02/1990");
  save(editor);
  EXPECT_EQ(notice().text, "Error: Invalid date format: 14/02/1990");
  // The date is read before anything goes out, so a bad one costs no request.
  EXPECT_TRUE(sentTo(QStringLiteral("/api/user/updateprofile")).empty());
  // The failed save has to give the form back, or there could be no second try.
  EXPECT_FALSE(editor->isSaving());
  EXPECT_TRUE(editor->checkButton()->isVisible());
}

TEST_F(EditorTest, TheCalendarRunsFrom1900ToTodayAndFillsTheField) {
  UpdateProfile* editor = openEditor(loaded());
  // The call lasts until a date is picked or cancelled, so it runs detached while the test works
  // the picker.
  startDetached(editor->selectDate(), QStringLiteral("select"));
  DatePicker* picker = nullptr;
  ASSERT_TRUE(waitUntil([&] { return (picker = navigator->findChild<DatePicker*>()) != nullptr; }));
  EXPECT_EQ(picker->calendar()->selectedDate(), QDate(1990, 2, 14));
  EXPECT_EQ(picker->calendar()->minimumDate(), QDate(1900, 1, 1));
  // Today comes from the fixture's clock, so the result does not depend on the day the test runs.
  EXPECT_EQ(picker->calendar()->maximumDate(), clock.now().date());
  picker->calendar()->setSelectedDate(QDate(1985, 7, 3));
  QTest::mouseClick(picker->okButton(), Qt::LeftButton);
  // The field is filled after the click, once the detached call goes on. It shows 03-Jul-1985,
  // while the request carries 1985-07-03.
  ASSERT_TRUE(waitUntil([&] { return editor->birthDateField()->text() == QStringLiteral("03-Jul-1985"); }));
  save(editor);
  EXPECT_TRUE(lastBody().contains(R"("BirthDate":"1985-07-03")"));
}

TEST_F(EditorTest, SpaceOrEnterOnTheBirthDateOrAClickOnItsCalendarOpensThePicker) {
  UpdateProfile* editor = openEditor(loaded());
  QWidget* field = editor->birthDateField()->edit();
  QWidget* calendarIcon = editor->birthDateField()->findChild<QWidget*>(QStringLiteral("suffix"));
  ASSERT_NE(calendarIcon, nullptr);
  // Each way is kept as a function with a name, so a failure tells which one broke. The functions
  // capture local pointers by reference and must not outlive this test.
  const struct {
    const char* way;
    std::function<void()> open;
  } ways[] = {
      {"Space", [&] { QTest::keyClick(field, Qt::Key_Space); }},
      {"Return", [&] { QTest::keyClick(field, Qt::Key_Return); }},
      {"Enter", [&] { QTest::keyClick(field, Qt::Key_Enter); }},
      {"a click on the calendar icon", [&] { QTest::mouseClick(calendarIcon, Qt::LeftButton); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.way);
    // The picker of the round before may have taken the focus, so it is given back.
    field->setFocus();
    way.open();
    DatePicker* picker = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (picker = navigator->findChild<DatePicker*>()) != nullptr; }));
    EXPECT_EQ(picker->calendar()->selectedDate(), QDate(1990, 2, 14));
    QTest::mouseClick(picker->cancelButton(), Qt::LeftButton);
    // The old picker has to be gone before the next round, or findChild would find it and the next
    // way would seem to work.
    ASSERT_TRUE(waitUntil([&] { return navigator->findChild<DatePicker*>() == nullptr; }));
    EXPECT_EQ(editor->birthDateField()->text(), QStringLiteral("14-Feb-1990")) << "a cancel leaves the date";
  }
  // Other keys type nothing into the read-only date.
  field->setFocus();
  QTest::keyClicks(field, QStringLiteral("x1"));
  EXPECT_EQ(navigator->findChild<DatePicker*>(), nullptr);
  EXPECT_EQ(editor->birthDateField()->text(), QStringLiteral("14-Feb-1990"));
}

TEST_F(EditorTest, RefusalsAndFailuresKeepTheFormForAnotherTry) {
  UpdateProfile* editor = openEditor(loaded());
  // A text that differs from the loaded profile, so finding it again shows that the form was kept
  // and not filled afresh.
  editor->field(QStringLiteral("Designation"))->setText(QStringLiteral("Lead"));
  // A readable refusal shows the service's message, or "Update failed" without one, in the failure
  // colour. An answer of the wrong shape or a server error starts with "Error: " and has no colour
  // set.
  const struct {
    fake::Fault fault;
    QString shown;
    QColor colour;
  } cases[] = {
      {fake::Fault::answer(200, R"({"success":false,"message":"Name not allowed"})"), "Name not allowed",
       noticeColour(NoticeKind::Failure)},
      {fake::Fault::answer(200, R"({"success":false})"), "Update failed", noticeColour(NoticeKind::Failure)},
      {fake::Fault::answer(200, "[true]"), "Error: Invalid response format", QColor()},
      {fake::Fault::answer(500, "server down"), "Error: server down", QColor()},
  };
  // One editor goes through the four rounds, so each failure has to leave it ready for the next
  // save.
  for (const auto& c : cases) {
    backend().injectFault(QStringLiteral("/api/user/updateprofile"), c.fault);
    save(editor);
    EXPECT_EQ(notice(), (Notice{c.shown, c.colour})) << c.shown.toStdString();
    EXPECT_EQ(navigator->topPage(), editor);
    EXPECT_EQ(editor->field(QStringLiteral("Designation"))->text(), "Lead");
    // Cleared so that the next round cannot read this round's notice.
    dismissNotices();
  }
}

TEST_F(EditorTest, WithoutAStoredUserNothingIsSent) {
  // The profile given to the editor still has its user id; it is the stored one that decides.
  store->remove(QStringLiteral("userId"));
  UpdateProfile* editor = openEditor(loaded());
  startDetached(editor->updateData(), QStringLiteral("save"));
  // The refusal is awaited by its notice, since this save is started without the helper that
  // listens for its end.
  ASSERT_TRUE(waitUntil([&] { return !notice().text.isEmpty(); }));
  EXPECT_EQ(notice(), (Notice{QStringLiteral("User does not exist. Please login again."), QColor()}));
  EXPECT_TRUE(sentTo(QStringLiteral("/api/user/updateprofile")).empty());
}

TEST_F(EditorTest, WhileSavingASecondSaveSendsNothing) {
  // The delay runs on the fixture's clock, so the save stays open until the clock is moved on by 3
  // s below.
  backend().injectFault(QStringLiteral("/api/user/updateprofile"), fake::Fault::delayed(3s));
  UpdateProfile* editor = openEditor(loaded());
  QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return editor->isSaving(); }));
  EXPECT_FALSE(editor->checkButton()->isVisible());
  EXPECT_FALSE(editor->saveButton()->isEnabled());
  // Calls the method directly, past the disabled button, to check that it refuses a second save by
  // itself.
  startDetached(editor->updateData(), QStringLiteral("second"));
  // Gives a second request the time to go out, if there were one.
  QTest::qWait(20);
  clock.advance(3s);
  ASSERT_TRUE(waitUntil([&] { return navigator->topPage() != editor; }));
  EXPECT_EQ(sentTo(QStringLiteral("/api/user/updateprofile")).size(), 1u);
}

TEST_F(EditorTest, TheWidthFactorIsTheWindowsItIsShownIn) {
  // The factor is the width over 375, kept between 0.85 and 1.3: 300 gives 0.8 and becomes 0.85,
  // 420 gives 1.12 and stays, 900 gives 2.4 and becomes 1.3.
  const struct {
    int width;
    double factor;
  } cases[] = {{375, 1.0}, {300, 0.85}, {420, 420 / 375.0}, {900, 1.3}};
  for (const auto& c : cases) {
    navigator->resize(c.width, 800);
    UpdateProfile* editor = openEditor(loaded());
    for (const QString& label : {QStringLiteral("First Name"), QStringLiteral("Designation")})
      EXPECT_DOUBLE_EQ(editor->field(label)->widthFactor(), c.factor) << c.width << " " << label.toStdString();
    navigator->remove(editor);
  }
  // And it follows the window when that changes.
  navigator->resize(375, 800);
  UpdateProfile* editor = openEditor(loaded());
  // 330 over 375 is 0.88, inside the limits, so the change from 1.0 is seen unclamped.
  navigator->resize(330, 800);
  QCoreApplication::processEvents();
  EXPECT_DOUBLE_EQ(editor->field(QStringLiteral("About"))->widthFactor(), 330 / 375.0);
}

TEST_F(EditorTest, EveryLabelHasTheRoomAboveItsEditAtEveryFontScale) {
  navigator->resize(375, 800);
  for (const double scale : {0.8, 1.0, 1.5, 1.8}) {
    SCOPED_TRACE(scale);
    // The appearance is shared by the whole program, so it is set before the editor opens and put
    // back after the loop.
    RootAppearance::instance().apply(false, scale);
    UpdateProfile* editor = openEditor(loaded());
    QCoreApplication::processEvents();
    // Measured inside the loop, because the label's font can change with the scale.
    const int labelHeight = QFontMetrics(ProfileEditField::labelFont()).height();
    int fields = 0;
    for (ProfileEditField* field : editor->findChildren<ProfileEditField*>()) {
      SCOPED_TRACE(field->label().toStdString());
      ++fields;
      // The label stands whole in the field above its edit; the edit takes its own height below it.
      EXPECT_GE(field->edit()->geometry().top(), labelHeight);
      // A field may have no single-line edit; its height is then not checked here.
      if (field->lineEdit()) {
        EXPECT_GE(field->lineEdit()->height(), field->lineEdit()->sizeHint().height() - 2);
      }
    }
    // Without a count the test would pass if no field were found at all.
    EXPECT_GE(fields, 5);
    navigator->remove(editor);
  }
  RootAppearance::instance().apply(false, 1.0);
}
