// Where the keyboard is on the home page: in the conversation chosen in the
// two-pane layout, and in the number field of Start New Chat, which Enter
// answers once a user is found.
#include <QApplication>
#include <QVBoxLayout>

#include "home/new_chat_dialog.h"
#include "home_fixture.h"

namespace {

// Follows the keyboard from the home page into the conversation that opens. Keys go to whichever
// widget holds the application's focus, not to a named one, so a misplaced focus shows up as text
// in the wrong place. That needs an active window, which openWithFields() waits for before it
// builds the page. Tests here use it in place of open(), because its conversations have a field
// that can take focus.
class HomeFocus : public HomeTest {
 protected:
  void SetUp() override {
    HomeTest::SetUp();
    QApplication::setActiveWindow(navigator);
    chatWith(QStringLiteral("Family"), QStringLiteral("dinner?"), 5, QStringLiteral("9123456780"));
    chatWith(QStringLiteral("Farah"), QStringLiteral("hi"), 6, QStringLiteral("9123456781"));
  }
  // The home page whose conversations are stand-ins with a compose field.
  void openWithFields(QSize size) {
    navigator->resize(size);
    navigator->show();
    // focusWidget() is null while the application has no focus, and every later check depends on
    // it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(navigator));
    layout = new ResponsiveChatLayout(
        [](const chatModel& chat, ChatType type, ChatDetailCallbacks callbacks) -> QWidget* {
          auto* conversation = new FakeConversation(chat, type, std::move(callbacks));
          (new QVBoxLayout(conversation))->addWidget(new QLineEdit(conversation));
          return conversation;
        },
        {});
    // The spy is connected before the push, so the end of the first load cannot be missed.
    loads = std::make_unique<QSignalSpy>(layout->chatList(), &ChatListScreen::loadFinished);
    navigator->push(layout, QStringLiteral("/home"));
    finishLoads(1);
  }
  static QWidget* focused() { return QApplication::focusWidget(); }
  // Keys as a person types them: to whatever has the keyboard.
  static void type(const QString& text) {
    // A failed ASSERT returns from this helper only. The test goes on, but no key is sent to a
    // null widget.
    ASSERT_NE(focused(), nullptr) << "the keyboard is nowhere";
    QTest::keyClicks(focused(), text);
  }
  static void press(Qt::Key key) {
    ASSERT_NE(focused(), nullptr) << "the keyboard is nowhere";
    QTest::keyClick(focused(), key);
  }
  // Finds the line edit by type, which works because the factory above adds just one to each
  // conversation.
  static QLineEdit* composeOf(const FakeConversation* conversation) { return conversation->findChild<QLineEdit*>(); }
};

}  // namespace

TEST_F(HomeFocus, AChatChosenInTheTwoPaneLayoutTakesWhatIsTypedNext) {
  openWithFields({1200, 800});
  tapRow(QStringLiteral("Farah Test"));
  ASSERT_EQ(FakeConversation::made().size(), 1);
  // "Fam" is also the start of the other chat's title. If the list had kept the keyboard, its
  // search by typing would move to "Family Test" and Return would open it.
  type(QStringLiteral("Fam"));
  press(Qt::Key_Return);
  ASSERT_EQ(FakeConversation::made().size(), 1) << "the list's search by typing opened another chat";
  // made() holds guarded pointers that turn null when a conversation is deleted, so the size alone
  // doesn't prove that it is still there.
  ASSERT_NE(FakeConversation::made()[0], nullptr);
  EXPECT_EQ(composeOf(FakeConversation::made()[0])->text(), QStringLiteral("Fam"));

  // Chosen with the keyboard, too.
  ChatListView* view = list()->listView();
  view->setFocus(Qt::TabFocusReason);
  // Return acts on the current row, so one is set before the key is sent.
  view->setCurrentIndex(view->model()->index(0, 0));
  QTest::keyClick(view, Qt::Key_Return);
  // The first conversation keeps its entry in made() even if it has been replaced, so the new one
  // is at index 1.
  ASSERT_EQ(FakeConversation::made().size(), 2);
  EXPECT_EQ(focused(), composeOf(FakeConversation::made()[1]));
}

TEST_F(HomeFocus, StartNewChatTakesTheNumberAsTypedAndEnterStartsTheChatWithTheUserFound) {
  openWithFields({420, 800});
  tap(list()->newChatButton());
  auto* dialog = shownDialog<NewChatDialog>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(focused(), dialog->numberField());
  press(Qt::Key_Return);
  EXPECT_EQ(shownDialog<NewChatDialog>(), dialog) << "Enter with nobody found does nothing";
  type(QStringLiteral("9123456781"));
  // Enter has an effect only once a user is found, so the test waits for the lookup to end and the
  // button to be enabled.
  ASSERT_TRUE(waitUntil([&] { return !dialog->isSearching() && dialog->startButton()->isEnabled(); }));
  press(Qt::Key_Return);
  ASSERT_TRUE(waitUntil([] { return FakeConversation::made().size() == 1; }));
  EXPECT_EQ(FakeConversation::made()[0]->chat.title, QStringLiteral("Farah Test"));
  // Focus has to pass from the dialog's number field to the new conversation, not back to the
  // list.
  EXPECT_EQ(focused(), composeOf(FakeConversation::made()[0]));
}
