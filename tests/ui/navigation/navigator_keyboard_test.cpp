// The keyboard follows what the navigator shows: a page or dialog that opens
// takes it in its field (or on its first control), whichever way it was
// opened; one that comes back on top gets it where it had it; Esc is the
// desktop's back and Enter answers a dialog's default button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "navigation/navigator.h"
#include "navigation/page.h"
#include "support/await.h"
#include "widgets/keyboard_focus.h"

namespace {

// A form: a keyboard-only Back button above a field, or the button alone.
class FormPage : public Page {
 public:
  // Back is created before the field and so precedes it in Tab order; a page that simply took its
  // first control would put the keyboard on Back.
  explicit FormPage(bool withField) {
    auto* column = new QVBoxLayout(this);
    back = new QToolButton(this);
    focusFromKeyboardOnly(back);
    column->addWidget(back);
    if (withField) {
      field = new QLineEdit(this);
      column->addWidget(field);
    }
  }
  // What a page with something under way does with Esc: undoes it first.
  bool underWay = false;
  QToolButton* back;
  // Stays null on a page made without a field.
  QLineEdit* field = nullptr;

 protected:
  // Returns true once and clears the flag in the same step: the first Esc counts as handled here,
  // and the next one is left to the navigator.
  bool handleBackKey() override { return std::exchange(underWay, false); }
};

// A dialog's card: a title, optionally a field, "Cancel" and a default "OK".
class QuestionCard : public QWidget {
 public:
  explicit QuestionCard(bool withField) {
    auto* column = new QVBoxLayout(this);
    column->addWidget(new QLabel(QStringLiteral("Question")));
    if (withField) {
      field = new QLineEdit(this);
      column->addWidget(field);
    }
    cancel = new QPushButton(QStringLiteral("Cancel"), this);
    ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    column->addWidget(cancel);
    column->addWidget(ok);
  }
  QLineEdit* field = nullptr;
  QPushButton* cancel;
  QPushButton* ok;
};

// A card that gives its second field the keyboard whenever it shows.
class SecondFieldCard : public QuestionCard {
 public:
  // The base class has already built its layout and first field when the second is added, so the
  // card holds two fields and the choice between them can be seen.
  SecondFieldCard() : QuestionCard(true), second(new QLineEdit(this)) { layout()->addWidget(second); }
  QLineEdit* second;

 protected:
  void showEvent(QShowEvent* event) override {
    // The base handles the event first; the focus is set after it, as the card's own choice.
    QuestionCard::showEvent(event);
    second->setFocus();
  }
};

class NavigatorKeyboard : public ::testing::Test {
 protected:
  void SetUp() override {
    navigator.resize(400, 300);
    navigator.show();
    QApplication::setActiveWindow(&navigator);
    // Qt reports a focus widget only while one of its windows is active, so without this wait
    // focused() could be null and the keys would have no target.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&navigator));
    home = new FormPage(true);
    navigator.push(home, QStringLiteral("/home"));
  }
  // Asked anew for each key, so typing follows the focus wherever the navigator has just put it.
  static QWidget* focused() { return QApplication::focusWidget(); }
  // Keys as a person types them: to whatever has the keyboard.
  static void type(const QString& text) { QTest::keyClicks(focused(), text); }
  static void press(Qt::Key key) { QTest::keyClick(focused(), key); }

  Navigator navigator;
  FormPage* home = nullptr;
};

}  // namespace

TEST_F(NavigatorKeyboard, APushedPageTakesTheKeyboardInItsFieldAndNeverOnItsKeyboardOnlyBack) {
  EXPECT_EQ(focused(), home->field);
  auto* form = new FormPage(true);
  navigator.push(form, QStringLiteral("/form"));
  EXPECT_EQ(focused(), form->field) << "not the Back button that follows the hidden page's field in Tab order";
  type(QStringLiteral("Asha"));
  EXPECT_EQ(form->field->text(), QStringLiteral("Asha"));

  auto* bare = new FormPage(false);
  navigator.push(bare, QStringLiteral("/bare"));
  EXPECT_EQ(focused(), bare) << "a page with nothing to type in holds the keyboard itself";
  press(Qt::Key_Space);
  EXPECT_EQ(navigator.topPage(), bare) << "a space does not press Back";
}

TEST_F(NavigatorKeyboard, APageBackOnTopGetsTheKeyboardWhereItHadIt) {
  auto* form = new FormPage(true);
  // A page opening afresh would choose its first field, so finding the keyboard in this one shows
  // that the place was remembered.
  auto* second = new QLineEdit(form);
  form->layout()->addWidget(second);
  navigator.push(form, QStringLiteral("/form"));
  second->setFocus(Qt::TabFocusReason);
  navigator.push(new FormPage(true), QStringLiteral("/next"));
  navigator.pop();
  EXPECT_EQ(focused(), second);

  navigator.openDialog(new QuestionCard(false), {});
  navigator.pop();
  EXPECT_EQ(focused(), second) << "and after a dialog";
}

// A field goes before the default button: with one, typing can start at once; without one, the
// keyboard lands on OK and not on Cancel, though Cancel comes first in the card.
TEST_F(NavigatorKeyboard, ADialogTakesTheKeyboardInItsFieldElseOnItsDefaultButton) {
  auto* withField = new QuestionCard(true);
  navigator.openDialog(withField, {});
  EXPECT_EQ(focused(), withField->field) << "not the barrier";
  type(QStringLiteral("98765"));
  EXPECT_EQ(withField->field->text(), QStringLiteral("98765"));
  navigator.pop();
  EXPECT_EQ(focused(), home->field);

  auto* question = new QuestionCard(false);
  navigator.openDialog(question, {});
  EXPECT_EQ(focused(), question->ok);
  navigator.pop();

  // A card that takes the keyboard itself as it shows keeps its choice.
  auto* named = new SecondFieldCard;
  navigator.openDialog(named, {});
  EXPECT_EQ(focused(), named->second);
}

TEST_F(NavigatorKeyboard, ADialogOpenedFromAMenuKeepsTheKeyboardWhenTheMenuCloses) {
  QuestionCard* card = nullptr;
  QMenu menu(&navigator);
  // The action runs while the menu is on its way out, so the dialog takes the keyboard before the
  // menu has finished closing. The menu's end must not hand it back to the page beneath.
  menu.addAction(QStringLiteral("Start New Chat"), &navigator, [&] {
    card = new QuestionCard(true);
    navigator.openDialog(card, {});
  });
  menu.popup(navigator.mapToGlobal(QPoint(10, 10)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
  // Down marks the menu's only action and Return triggers it; card is still null if the action did
  // not run.
  QTest::keyClick(&menu, Qt::Key_Down);
  QTest::keyClick(&menu, Qt::Key_Return);
  ASSERT_NE(card, nullptr);
  ASSERT_TRUE(waitUntil([&] { return !menu.isVisible(); }));
  // Lets focus changes still queued by the closing menu arrive before the keyboard's place is
  // checked.
  QCoreApplication::processEvents();
  EXPECT_EQ(focused(), card->field);
  type(QStringLiteral("12"));
  EXPECT_EQ(card->field->text(), QStringLiteral("12"));
  EXPECT_EQ(home->field->text(), QString()) << "nothing went to the page beneath";
}

// Return in the field reaches the default button, but a button that has the keyboard itself goes
// first: with the focus on Cancel, Return clicks Cancel although OK is the default.
TEST_F(NavigatorKeyboard, EnterAnswersTheDefaultButtonOrTheButtonThatHasTheKeyboard) {
  struct Case {
    const char* name;
    bool withField;
    bool tabToCancel;
    bool answersOk;
  };
  for (const Case& c : {Case{"from the field", true, false, true}, Case{"on the default button", false, false, true},
                        Case{"on Cancel", false, true, false}}) {
    SCOPED_TRACE(c.name);
    auto* card = new QuestionCard(c.withField);
    // Both buttons are counted, so a key that answers twice, or answers both, fails as well as one
    // that answers neither.
    QSignalSpy ok(card->ok, &QPushButton::clicked);
    QSignalSpy cancel(card->cancel, &QPushButton::clicked);
    navigator.openDialog(card, {});
    if (c.tabToCancel) card->cancel->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Return);
    EXPECT_EQ(ok.count(), c.answersOk ? 1 : 0);
    EXPECT_EQ(cancel.count(), c.answersOk ? 0 : 1);
    // Nothing is connected to the buttons, so a click leaves the dialog open and it is closed by
    // hand before the next row.
    navigator.pop();
  }
  // A disabled default button answers nothing.
  auto* card = new QuestionCard(true);
  card->ok->setEnabled(false);
  QSignalSpy ok(card->ok, &QPushButton::clicked);
  navigator.openDialog(card, {});
  // Key_Enter is the keypad's key, Key_Return in the rows above the main one; neither may get past
  // a disabled button.
  press(Qt::Key_Enter);
  EXPECT_EQ(ok.count(), 0);
}

TEST_F(NavigatorKeyboard, EscClosesThePushedPageAfterWhatIsUnderWayButNeverTheFirstPage) {
  auto* form = new FormPage(true);
  navigator.push(form, QStringLiteral("/form"));
  // With this set, the page's handleBackKey takes the first Esc and clears the flag; the second
  // finds nothing under way and closes the page.
  form->underWay = true;
  press(Qt::Key_Escape);
  EXPECT_EQ(navigator.topPage(), form) << "the first Esc undoes what is under way";
  press(Qt::Key_Escape);
  EXPECT_EQ(navigator.routeNames(), QStringList{QStringLiteral("/home")});
  EXPECT_EQ(focused(), home->field);
  // The first page has nothing under way and does not take the key itself, so it is the navigator
  // that declines to close it.
  press(Qt::Key_Escape);
  EXPECT_EQ(navigator.routeNames(), QStringList{QStringLiteral("/home")}) << "the first page stays";

  // On a dialog, Esc closes the dialog alone.
  navigator.push(new FormPage(false), QStringLiteral("/bare"));
  navigator.openDialog(new QuestionCard(true), {});
  press(Qt::Key_Escape);
  EXPECT_FALSE(navigator.isDialogOnTop());
  EXPECT_EQ(navigator.routeNames(), (QStringList{"/home", "/bare"}));
}

TEST_F(NavigatorKeyboard, AChangeBeneathThePageOnTopLeavesTheKeyboardWhereItIs) {
  auto* beneath = new FormPage(true);
  navigator.push(beneath, QStringLiteral("/beneath"));
  auto* form = new FormPage(true);
  auto* second = new QLineEdit(form);
  form->layout()->addWidget(second);
  navigator.push(form, QStringLiteral("/form"));
  // A focus given by Tab selects a line edit's whole text, one given by the mouse does not. The
  // reason matters here because the test types in two halves.
  second->setFocus(Qt::MouseFocusReason);
  type(QStringLiteral("hel"));
  // Neither removing a page that is not on top nor a dialog that comes and goes may disturb the
  // field. "hel" and "lo" make "hello" only if the keyboard returns to it with the cursor at the
  // end and nothing selected; a selected "hel" would be replaced by "lo".
  navigator.remove(beneath);
  navigator.openDialog(new QuestionCard(false), {.barrierDismissible = false, .name = {}, .ownedByWindow = false});
  navigator.pop();
  type(QStringLiteral("lo"));
  EXPECT_EQ(second->text(), QStringLiteral("hello"));
}
