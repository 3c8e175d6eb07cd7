#pragma once

// A conversation on a shown navigator against the fake backend: the signed-in
// user, the person on the other side, seeded messages, and the steps a
// person takes (typing, Enter, clicks on the bars) with the notices read back.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>

#include "chat/chat_detail_screen.h"
#include "chat/chat_detail_view.h"
#include "chat/input/chat_input_widget.h"
#include "hub/chat_stream_service.h"
#include "lists/message_list_model.h"
#include "lists/message_list_view.h"
#include "look/notice_kind.h"
#include "look/root_appearance.h"
#include "support/async.h"
#include "support/await.h"
#include "support/client_test.h"
#include "support/conversation_setup.h"
#include "support/manual_clock.h"
#include "support/qt_printers.h"
#include "support/shown_notice.h"
#include "widgets/custom_action_dialog.h"
#include "widgets/snack_bar.h"
#include "widgets/snack_bar_view.h"

class ChatScreenTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    RootAppearance::instance().apply(false, 1.0);
    me = signIn();
    partner = conversation_setup::addPartner(state());
    navigator->resize(800, 900);
    navigator->show();
  }
  void TearDown() override {
    while (navigator->depth() > 0 && navigator->topPage()) {
      if (navigator->depth() == 1 && !navigator->isDialogOnTop()) break;
      navigator->pop();
    }
    QCoreApplication::processEvents();
    finishRequestsUnderWay();
    ClientTest::TearDown();
  }

  // `count` messages between the user and the partner, the partner's first,
  // a minute apart, ending an hour ago; returns their ids, oldest first.
  QList<qint64> seed(int count, const QString& text = QStringLiteral("Message %1")) {
    QList<qint64> ids;
    const qint64 end = QDateTime::currentMSecsSinceEpoch() - 3'600'000;
    for (int i = 0; i < count; ++i) {
      fake::Message message;
      message.senderId = i % 2 == 0 ? partner : me;
      message.receiverId = i % 2 == 0 ? me : partner;
      message.text = text.arg(i + 1);
      message.sentMs = end - (count - 1 - i) * 60'000;
      ids.append(state().messages.append(message).id);
    }
    return ids;
  }

  // An image message from the partner whose picture is at `path` on the backend.
  qint64 seedPicture(const QString& path, int minutesAgo) {
    fake::Message message;
    message.senderId = partner;
    message.receiverId = me;
    message.type = QStringLiteral("IMAGE");
    message.fileName = QStringLiteral("photo.png");
    message.filePath = path;
    message.fileMimeType = QStringLiteral("image/png");
    message.fileSize = 2048;
    message.sentMs = QDateTime::currentMSecsSinceEpoch() - minutesAgo * 60'000;
    return state().messages.append(message).id;
  }

  chatModel partnerChat() const { return conversation_setup::oneToOneChat(partner); }

  // Opens the conversation with the partner; its notices are recorded (the
  // window is wider than 768, so they go to the callback) unless `ownArea`.
  ChatDetailScreen* open(bool ownArea = false, std::optional<chatModel> chat = std::nullopt,
                         ChatType type = ChatType::USER) {
    ChatDetailCallbacks callbacks;
    callbacks.onMessageSent = [this] { ++messagesSent; };
    if (!ownArea)
      callbacks.onShowSnackbar = [this](const QString& text, const QColor& colour) { notices.append({text, colour}); };
    auto* screen = new ChatDetailScreen(chat.value_or(partnerChat()), type, callbacks);
    navigator->push(screen, QStringLiteral("/user_chat"));
    return screen;
  }
  ChatDetailScreen* openLoaded(bool ownArea = false) {
    ChatDetailScreen* screen = open(ownArea);
    finishLoad(screen);
    return screen;
  }

  // The full loads of the partner's conversation sent so far.
  int fullLoadsSent() {
    int count = 0;
    for (const fake::RecordedRequest& request : backend().requests())
      if (request.path.startsWith(QStringLiteral("/api/chat/messages/")) &&
          request.queryValue(QStringLiteral("limit")) == QLatin1String("200") &&
          request.queryValue(QStringLiteral("beforeMessageId")).isNull())
        ++count;
    return count;
  }

  // Lets the next full load end: it is sent, its 800 ms pass, its answer is
  // in, and the hub has handed the list back.
  void finishLoad(ChatDetailScreen* screen) {
    ASSERT_TRUE(waitUntil([&] { return fullLoadsSent() > m_loadsFinished; })) << "no full load was sent";
    ++m_loadsFinished;
    ASSERT_TRUE(conversation_setup::endLoad(screen, clock));
    deliver();
  }
  // Lets the hub hand over what it emitted.
  static void deliver() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }

  static void typeText(ChatDetailScreen* screen, const QString& text) {
    QPlainTextEdit* field = screen->findChild<ChatInputWidget*>()->field();
    field->setFocus();
    QTest::keyClicks(field, text);
  }
  static void pressEnter(ChatDetailScreen* screen, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(screen->findChild<ChatInputWidget*>()->field(), Qt::Key_Return, modifiers);
  }
  static QString composeText(ChatDetailScreen* screen) { return screen->messageText()->toPlainText(); }

  static QStringList texts(const MessageList& messages) {
    QStringList list;
    for (const MessagePtr& message : messages) list.append(message->messageText().value_or(QString()));
    return list;
  }

  // The requests to `path` with their bodies.
  QList<QByteArray> bodiesTo(const QString& path) {
    QList<QByteArray> bodies;
    for (const fake::RecordedRequest& request : sentTo(path)) bodies.append(request.body);
    return bodies;
  }

  // The notice shown in the screen's own area, or "".
  QString ownNotice() const {
    auto* shown = qobject_cast<SnackBarView*>(SnackBarMessenger::of(navigator->topPage())->current());
    return shown ? shown->notice().message : QString();
  }

  // The message with `id` in what the screen shows.
  static MessagePtr shown(ChatDetailScreen* screen, qint64 id) {
    for (const MessagePtr& message : screen->messages())
      if (message->messageId == id) return message;
    return nullptr;
  }
  // What the pointer raises on a message's bubble: a long press (or right click), a click.
  static void longPress(ChatDetailScreen* screen, qint64 id) {
    emit screen->view()->list()->messageMenuRequested(shown(screen, id), QPoint(10, 10));
  }
  static void tapMessage(ChatDetailScreen* screen, qint64 id) {
    emit screen->view()->list()->messageClicked(shown(screen, id));
  }

  // The confirmation dialog on top, or nullptr.
  CustomActionDialog* confirmation() const {
    if (!navigator->isDialogOnTop()) return nullptr;
    for (CustomActionDialog* dialog : navigator->findChildren<CustomActionDialog*>())
      if (dialog->isVisible()) return dialog;
    return nullptr;
  }
  // Waits for the confirmation dialog and answers it.
  void answerConfirmation(bool confirm, QString* message = nullptr) {
    ASSERT_TRUE(waitUntil([this] { return confirmation() != nullptr; })) << "no confirmation dialog";
    CustomActionDialog* dialog = confirmation();
    if (message) {
      for (QLabel* label : dialog->findChildren<QLabel*>())
        if (label->text().contains(QLatin1Char(' '))) *message += label->text() + QLatin1Char('|');
    }
    QTest::mouseClick(confirm ? dialog->confirmButton() : dialog->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return !navigator->isDialogOnTop(); }));
  }

  ManualClock clock;
  QString me;
  QString partner;
  QList<Notice> notices;
  int messagesSent = 0;

 private:
  int m_loadsFinished = 0;
};
