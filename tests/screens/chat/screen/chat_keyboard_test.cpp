// The conversation from the keyboard: what is typed lands in the compose
// field from the moment it opens, after every send, reply and edit, and also
// while the message list has the keyboard; Esc undoes a selection, an edit or
// a reply before it closes the page.
#include "chat_screen_fixture.h"

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>

#include "chat/chat_app_bar_widget.h"
#include "chat/edit_message_dialog.h"

namespace {

class ChatKeyboard : public ChatScreenTest {
 protected:
  void SetUp() override {
    ChatScreenTest::SetUp();
    QApplication::setActiveWindow(navigator);
    ASSERT_TRUE(QTest::qWaitForWindowActive(navigator));
    ids = seed(4);  // the partner's at even positions, the user's at odd ones
    // The conversation is opened from another page, as from the chat list.
    navigator->push(new QLabel(QStringLiteral("list")), QStringLiteral("/home"));
  }
  static QWidget* focused() { return QApplication::focusWidget(); }
  // Keys as a person types them: to whatever has the keyboard.
  static void type(const QString& text) { QTest::keyClicks(focused(), text); }
  static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    ASSERT_NE(focused(), nullptr) << "the keyboard is nowhere";
    QTest::keyClick(focused(), key, modifiers);
  }
  static QPlainTextEdit* field(ChatDetailScreen* screen) { return screen->view()->input()->field(); }
  QStringList sentTexts() {
    QStringList sent;
    for (const QByteArray& body : bodiesTo("/api/message/send-text"))
      sent.append(QJsonDocument::fromJson(body).object().value(QStringLiteral("messageText")).toString());
    return sent;
  }
  EditMessageDialog* editDialog() const {
    for (EditMessageDialog* dialog : navigator->findChildren<EditMessageDialog*>())
      if (dialog->isVisible()) return dialog;
    return nullptr;
  }

  QList<qint64> ids;
};

}  // namespace

TEST_F(ChatKeyboard, TheFieldHasTheKeyboardFromTheOpeningAndKeepsItAfterEverySend) {
  ChatDetailScreen* screen = openLoaded();
  EXPECT_EQ(focused(), field(screen));
  type(QStringLiteral("hi"));
  press(Qt::Key_Return);
  finishLoad(screen);
  EXPECT_EQ(focused(), field(screen)) << "the send keeps the keyboard in the field";
  type(QStringLiteral("again"));
  press(Qt::Key_Return);
  finishLoad(screen);
  EXPECT_EQ(sentTexts(), (QStringList{"hi", "again"}));
  EXPECT_EQ(focused(), field(screen));
}

TEST_F(ChatKeyboard, InOnePaneTheBarsBackHoldsNoKeyboardSoASpaceIsTyped) {
  navigator->resize(375, 812);
  ChatDetailScreen* screen = openLoaded(true);
  EXPECT_EQ(focused(), field(screen));
  press(Qt::Key_Space);
  EXPECT_EQ(navigator->topPage(), screen);
  EXPECT_EQ(composeText(screen), QStringLiteral(" "));
}

TEST_F(ChatKeyboard, TextTypedOnTheMessageListGoesToTheFieldAndTheHistoryStaysPut) {
  ChatDetailScreen* screen = openLoaded();
  MessageListView* list = screen->view()->list();
  list->setFocus(Qt::MouseFocusReason);
  const QModelIndex current = list->currentIndex();
  QTest::keyClicks(list, QStringLiteral("Mess"));
  EXPECT_EQ(composeText(screen), QStringLiteral("Mess"));
  EXPECT_EQ(focused(), field(screen));
  EXPECT_EQ(list->currentIndex(), current) << "no jump to a message beginning with the letters";
  // Keys that move or copy are the list's own.
  list->setFocus(Qt::MouseFocusReason);
  QTest::keyClick(list, Qt::Key_Up);
  QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(focused(), list);
  EXPECT_EQ(composeText(screen), QStringLiteral("Mess"));

  // While messages are selected there is no field to type in, and still no jump.
  longPress(screen, ids[0]);
  list->setFocus(Qt::MouseFocusReason);
  list->setCurrentIndex(list->model()->index(list->model()->rowCount() - 1, 0));
  const QModelIndex newest = list->currentIndex();
  QTest::keyClicks(list, QStringLiteral("Mes"));
  EXPECT_EQ(list->currentIndex(), newest);
}

TEST_F(ChatKeyboard, EscEndsTheSelectionTheReplyAndTheEditBeforeItClosesTheConversation) {
  ChatDetailScreen* screen = openLoaded();
  longPress(screen, ids[1]);
  ASSERT_FALSE(screen->selectedMessageIds().isEmpty());
  press(Qt::Key_Escape);
  EXPECT_TRUE(screen->selectedMessageIds().isEmpty());

  screen->startReplying(ids[2]);
  ASSERT_NE(screen->replyingTo(), nullptr);
  press(Qt::Key_Escape);
  EXPECT_EQ(screen->replyingTo(), nullptr);

  // Esc on the edit dialog closes it and leaves the edit to the input bar; the next one ends it.
  screen->startEditingMessage(ids[1]);
  ASSERT_TRUE(waitUntil([this] { return editDialog() != nullptr; }));
  press(Qt::Key_Escape);
  ASSERT_TRUE(waitUntil([this] { return !navigator->isDialogOnTop(); }));
  EXPECT_TRUE(screen->editingMessageId());
  EXPECT_EQ(focused(), field(screen));
  press(Qt::Key_Escape);
  EXPECT_FALSE(screen->editingMessageId());
  EXPECT_EQ(navigator->topPage(), screen);

  press(Qt::Key_Escape);
  EXPECT_NE(navigator->topPage(), screen) << "with nothing under way, Esc closes the conversation";
}

TEST_F(ChatKeyboard, TheEditDialogsFieldHasTheKeyboardAtOnceAndEnterUpdates) {
  ChatDetailScreen* screen = openLoaded();
  // The message is selected on the list, and Edit chosen in the bar.
  screen->view()->list()->setFocus(Qt::MouseFocusReason);
  longPress(screen, ids[1]);
  screen->view()->appBar()->choose(QStringLiteral("edit"));
  ASSERT_TRUE(waitUntil([this] { return editDialog() != nullptr; }));
  EditMessageDialog* dialog = editDialog();
  EXPECT_EQ(focused(), dialog->field());
  press(Qt::Key_A, Qt::ControlModifier);
  type(QStringLiteral("Fixed it"));
  press(Qt::Key_Return);
  ASSERT_TRUE(waitUntil([this] { return !navigator->isDialogOnTop(); }));
  finishLoad(screen);
  EXPECT_EQ(bodiesTo(QStringLiteral("/api/message/update-groupmessage/") + QString::number(ids[1])),
            QList<QByteArray>{R"("Fixed it")"});
  EXPECT_FALSE(screen->editingMessageId());
  EXPECT_EQ(focused(), field(screen)) << "after the edit the keyboard is back in the compose field";
  type(QStringLiteral("next"));
  EXPECT_EQ(composeText(screen), QStringLiteral("next"));
}

TEST_F(ChatKeyboard, EnterAnswersTheConfirmationWithItsAction) {
  ChatDetailScreen* screen = openLoaded();
  screen->view()->appBar()->choose(QStringLiteral("delete_all"));
  ASSERT_TRUE(waitUntil([this] { return confirmation() != nullptr; }));
  EXPECT_EQ(focused(), confirmation()->confirmButton());
  press(Qt::Key_Return);
  ASSERT_TRUE(waitUntil([this] { return !navigator->isDialogOnTop(); }));
  finishLoad(screen);
  EXPECT_EQ(sentTo("/api/message/deleteallusermessage").size(), 1u);
  EXPECT_EQ(focused(), field(screen)) << "the keyboard is back in the field";
}
