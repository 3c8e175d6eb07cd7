// The home screen on a wide window: the chat list beside the open
// conversation, chats chosen and switched, the divider dragged, and a group
// renamed and deleted from its information page with the list and the right
// pane following, and what the user composes kept across a narrower window.
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QToolButton>

#include "chat/attachments/attachment_sheet.h"
#include "chat/attachments/caption_bar.h"
#include "chat/attachments/file_preview_widget.h"
#include "chat/edit_message_dialog.h"
#include "group/group_name_dialog.h"
#include "group/groupinfo_screen.h"
#include "home_journey_fixture.h"
#include "hub/chat_stream_service.h"
#include "support/qt_printers.h"
#include "widgets/common_profile_sliver_app_bar.h"
#include "widgets/custom_action_dialog.h"
#include "widgets/snack_bar.h"
#include "widgets/snack_bar_view.h"

namespace {

class TwoPaneJourney : public HomeJourney {
 protected:
  ChatDetailScreen* rightPane() const { return qobject_cast<ChatDetailScreen*>(home()->conversation()); }
  // Chooses the row titled `title`; the conversation beside the list, once its first load has ended.
  ChatDetailScreen* choose(const QString& title) {
    tapRow(title);
    ChatDetailScreen* screen = nullptr;
    waitUntil([&] { return (screen = rightPane()) && screen->chat().title == title; });
    if (screen && !conversationLoaded(screen)) return nullptr;
    return screen;
  }
  // Drags the divider by `distance` pixels with the mouse, as a person does:
  // the pointer moves on the screen, and the handle moves with it.
  void dragDivider(int distance) {
    QSplitterHandle* handle = home()->splitter()->handle(1);
    const QPoint from = handle->mapToGlobal(handle->rect().center());
    const auto send = [handle](QEvent::Type type, QPoint onScreen, Qt::MouseButtons buttons) {
      QMouseEvent event(type, handle->mapFromGlobal(onScreen), onScreen, Qt::LeftButton, buttons, Qt::NoModifier);
      QCoreApplication::sendEvent(handle, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    send(QEvent::MouseMove, from + QPoint(distance / 2, 0), Qt::LeftButton);
    send(QEvent::MouseMove, from + QPoint(distance, 0), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, from + QPoint(distance, 0), Qt::NoButton);
    QCoreApplication::processEvents();
  }
  int leftWidth() const { return home()->splitter()->sizes().value(0); }

  // Opens the group information of the conversation beside the list from its app bar.
  GroupinfoScreen* openGroupInfo(ChatDetailScreen* conversation) {
    QLabel* title = conversation->view()->appBar()->title();
    QTest::mouseClick(title, Qt::LeftButton, {}, title->rect().center());
    GroupinfoScreen* info = nullptr;
    waitUntil([&] { return (info = qobject_cast<GroupinfoScreen*>(appNavigator()->topPage())) != nullptr; });
    if (info) waitUntil([&] { return !info->isLoading(); });
    return info;
  }
  // The notices the window shows now, wherever they stand, and that nothing covers.
  QStringList noticesInSight() const {
    QStringList texts;
    QWidget* window = appNavigator()->window();
    for (SnackBarView* shown : window->findChildren<SnackBarView*>()) {
      if (!shown->isVisible()) continue;
      const QPoint centre = shown->mapTo(window, shown->rect().center());
      QWidget* top = window->childAt(centre);
      if (top == shown || shown->isAncestorOf(top)) texts.append(shown->notice().message);
    }
    return texts;
  }
  // Sends `path` from the conversation beside the list, through the attachment
  // sheet and the file preview, and waits for the preview to close.
  void sendDocument(ChatDetailScreen* conversation, const QString& path) {
    fakes.filePicker->file = path;
    tap(conversation->view()->input()->attachButton());
    AttachmentSheet* sheet = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (sheet = appNavigator()->findChild<AttachmentSheet*>()) != nullptr; }));
    tap(sheet->optionButton(AttachmentSource::Document));
    FilePreviewWidget* preview = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return (preview = qobject_cast<FilePreviewWidget*>(appNavigator()->topPage())) != nullptr; }));
    tap(preview->captionBar()->sendButton());
    ASSERT_TRUE(waitUntil([&] { return appNavigator()->topPage() == home(); }));
    // The preview slides out, and the home page stands again.
    clock.advance(std::chrono::milliseconds(500));
    QCoreApplication::processEvents();
  }
  static QString noticeOf(QWidget* page) {
    auto* shown = qobject_cast<SnackBarView*>(SnackBarMessenger::of(page)->current());
    return shown ? shown->notice().message : QString();
  }
};

}  // namespace

TEST_F(TwoPaneJourney, ChatsOpenBesideTheListTheDividerMovesAndARenamedOrDeletedGroupIsFollowed) {
  signInToTheDemo({1600, 1000});
  ASSERT_TRUE(home()->isTwoPane());
  EXPECT_TRUE(home()->welcomePlaceholder()->isVisible());
  EXPECT_EQ(leftWidth(), 560);

  // --- choosing chats, back and forth: each one replaces the last, and the hub keeps the one shown
  const QString priya = idOf(fake::kLongChatMobile);
  ChatDetailScreen* conversation = choose(QStringLiteral("Priya Patel"));
  ASSERT_NE(conversation, nullptr);
  EXPECT_EQ(conversation->chat().chatId, priya);
  EXPECT_FALSE(conversation->messages().empty());
  const int crewRow = int(titles().indexOf(QStringLiteral("Release Crew")));
  ASSERT_GE(crewRow, 0);
  const QString crew = rowText(crewRow, ChatListModel::ChatIdRole);
  EXPECT_GT(rowText(crewRow, ChatListModel::UnreadCountRole).toInt(), 0);
  for (const char* title : {"Release Crew", "Priya Patel", "Release Crew"}) {
    SCOPED_TRACE(title);
    conversation = choose(QString::fromUtf8(title));
    ASSERT_NE(conversation, nullptr);
    EXPECT_EQ(home()->selectedChat()->title, QString::fromUtf8(title));
    EXPECT_EQ(ChatStreamService::instance().activeChatId(), conversation->chat().chatId);
    EXPECT_EQ(appRoutes(), QStringList{QStringLiteral("/home")});
  }
  EXPECT_EQ(rowText(int(titles().indexOf(QStringLiteral("Release Crew"))), ChatListModel::UnreadCountRole).toInt(), 0);
  EXPECT_EQ(home()->findChildren<ChatDetailScreen*>().size(), 1);

  // --- the divider: grabbed without a move it stays; then a tenth of the window to the right, and past either limit
  for (int grab = 0; grab < 3; ++grab) dragDivider(0);
  EXPECT_EQ(leftWidth(), 560);
  dragDivider(160);
  EXPECT_DOUBLE_EQ(home()->leftPaneFraction(), 0.45);
  EXPECT_EQ(leftWidth(), 720);
  dragDivider(600);
  EXPECT_DOUBLE_EQ(home()->leftPaneFraction(), 0.55);
  EXPECT_EQ(leftWidth(), 880);
  dragDivider(-1200);
  EXPECT_DOUBLE_EQ(home()->leftPaneFraction(), 0.2);
  EXPECT_EQ(leftWidth(), 320);
  dragDivider(240);
  EXPECT_DOUBLE_EQ(home()->leftPaneFraction(), 0.35);
  EXPECT_EQ(leftWidth(), 560);
  EXPECT_EQ(rightPane(), conversation);

  // --- renamed on its information page: the right pane's title and the row follow
  GroupinfoScreen* info = openGroupInfo(conversation);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->groupId(), crew);
  tap(info->editButton());
  auto* naming = awaitDialog<GroupNameDialog>(appNavigator());
  ASSERT_NE(naming, nullptr);
  naming->nameField()->setText(QStringLiteral("Release Crew Live"));
  tap(naming->saveButton());
  ASSERT_TRUE(waitUntil([&] { return noticeOf(info) == QStringLiteral("Group name updated"); }));
  EXPECT_EQ(info->header()->title(), QStringLiteral("Release Crew Live"));
  appNavigator()->pop();
  ASSERT_TRUE(waitUntil([this] { return appNavigator()->depth() == 1; }));
  EXPECT_EQ(rightPane(), conversation);
  // The hub hands the notice on after the page's own steps.
  ASSERT_TRUE(waitUntil([this] { return home()->selectedChat()->title == QStringLiteral("Release Crew Live"); }));
  EXPECT_EQ(conversation->view()->appBar()->title()->text(), QStringLiteral("Release Crew Live"));
  EXPECT_TRUE(listUntil([this] {
    return titles().contains(QStringLiteral("Release Crew Live")) && !titles().contains(QStringLiteral("Release Crew"));
  }));

  // --- deleted there: back home, the right pane closes and the row goes
  info = openGroupInfo(conversation);
  ASSERT_NE(info, nullptr);
  tap(info->deleteButton());
  auto* question = awaitDialog<CustomActionDialog>(appNavigator());
  ASSERT_NE(question, nullptr);
  tap(question->confirmButton());
  ASSERT_TRUE(waitUntil([this] { return appNavigator()->depth() == 1; }));
  EXPECT_EQ(state().groups.find(crew), nullptr);
  ASSERT_TRUE(waitUntil([this] { return rightPane() == nullptr; }));
  EXPECT_FALSE(home()->selectedChat().has_value());
  EXPECT_TRUE(home()->welcomePlaceholder()->isVisible());
  EXPECT_TRUE(listUntil([this] { return !titles().contains(QStringLiteral("Release Crew Live")); }));
  EXPECT_TRUE(titles().contains(QStringLiteral("Priya Patel")));
}

// The preview of a file covers the whole window, the list too: the outcome of
// its upload still shows, and stays in sight once the preview has closed.
TEST_F(TwoPaneJourney, AnUploadFromTheConversationBesideTheListTellsItsOutcome) {
  signInToTheDemo({1600, 1000});
  ChatDetailScreen* conversation = choose(QStringLiteral("Priya Patel"));
  ASSERT_NE(conversation, nullptr);
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("itinerary.pdf"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("%PDF-1.4 the itinerary") > 0);
  file.close();

  backend().injectFault(QStringLiteral("/api/message/send-file"), fake::Fault::answer(500));
  ASSERT_NO_FATAL_FAILURE(sendDocument(conversation, path));
  EXPECT_EQ(noticesInSight(), QStringList{QStringLiteral("Server error: 500")});

  clock.advance(std::chrono::seconds(3));
  QCoreApplication::processEvents();
  EXPECT_EQ(noticesInSight(), QStringList());
  ASSERT_NO_FATAL_FAILURE(sendDocument(conversation, path));
  EXPECT_EQ(noticesInSight(), QStringList{QStringLiteral("File Uploaded")});
  EXPECT_EQ(sentTo(QStringLiteral("/api/message/send-file")).size(), 2u);
}

TEST_F(TwoPaneJourney, NarrowingAndWideningTheWindowKeepsTheDraftTheReplyAndTheEdit) {
  signInToTheDemo({1280, 900});
  ASSERT_TRUE(home()->isTwoPane());
  ChatDetailScreen* conversation = choose(QStringLiteral("Priya Patel"));
  ASSERT_NE(conversation, nullptr);
  ASSERT_FALSE(conversation->messages().empty());
  const MessagePtr answered = conversation->messages().back();
  MessagePtr mine;
  for (const MessagePtr& message : conversation->messages())
    if (message->senderId == me && !message->isDeleted.value_or(false) && message->messageText()) mine = message;
  ASSERT_NE(mine, nullptr) << "the demo user wrote nothing in this chat";

  // --- a long draft and a reply: the narrow window shows the list alone, the wide one the same chat with both
  const QString draft = QStringLiteral("A long draft about the trip, the tickets and where we meet on Sunday");
  QPlainTextEdit* field = conversation->view()->input()->field();
  field->setFocus();
  QTest::keyClicks(field, draft);
  conversation->startReplying(*answered->messageId);
  ASSERT_EQ(conversation->replyingTo(), answered);
  const QPointer<ChatDetailScreen> narrowed = conversation;
  for (const QSize size : {QSize(800, 900), QSize(1280, 900)}) {
    view.resize(size);
    QCoreApplication::processEvents();
  }
  ASSERT_TRUE(home()->isTwoPane());
  ChatDetailScreen* reopened = nullptr;
  ASSERT_TRUE(waitUntil([&] { return narrowed.isNull() && (reopened = rightPane()) != nullptr; }));
  ASSERT_TRUE(conversationLoaded(reopened));
  EXPECT_EQ(reopened->messageText()->toPlainText(), draft);
  EXPECT_EQ(reopened->view()->input()->field()->toPlainText(), draft);
  ASSERT_NE(reopened->replyingTo(), nullptr);
  EXPECT_EQ(reopened->replyingTo()->messageId, answered->messageId);
  EXPECT_TRUE(reopened->view()->input()->replyBar()->isVisibleTo(reopened));
  // The reply is sent as one once the chat is back.
  tap(reopened->view()->input()->sendButton());
  const QString sendPath = QStringLiteral("/api/message/send-text");
  ASSERT_TRUE(waitUntil([&] { return !sentTo(sendPath).empty(); }));
  const QJsonObject sent = QJsonDocument::fromJson(sentTo(sendPath).back().body).object();
  EXPECT_EQ(sent.value(QStringLiteral("messageText")).toString(), draft);
  EXPECT_EQ(sent.value(QStringLiteral("replyToMessageId")).toInteger(), *answered->messageId);
  ASSERT_TRUE(conversationLoaded(reopened));

  // --- an edit under way in the input bar (its dialog closed beside it) comes back too
  reopened->startEditingMessage(*mine->messageId);
  ASSERT_NE(awaitDialog<EditMessageDialog>(appNavigator()), nullptr);
  appNavigator()->pop();
  ASSERT_TRUE(waitUntil([this] { return !appNavigator()->isDialogOnTop(); }));
  ASSERT_EQ(reopened->editingMessageId(), mine->messageId);
  reopened->editText()->setPlainText(QStringLiteral("Edited while the window changed"));
  const QPointer<ChatDetailScreen> narrowedAgain = reopened;
  for (const QSize size : {QSize(800, 900), QSize(1280, 900)}) {
    view.resize(size);
    QCoreApplication::processEvents();
  }
  ChatDetailScreen* again = nullptr;
  ASSERT_TRUE(waitUntil([&] { return narrowedAgain.isNull() && (again = rightPane()) != nullptr; }));
  ASSERT_TRUE(conversationLoaded(again));
  EXPECT_EQ(again->editingMessageId(), mine->messageId);
  EXPECT_EQ(again->editText()->toPlainText(), QStringLiteral("Edited while the window changed"));
  EXPECT_EQ(again->view()->input()->field()->toPlainText(), QStringLiteral("Edited while the window changed"));

  // --- another chat starts empty, and so does this one once its back button closed it
  ChatDetailScreen* other = choose(QStringLiteral("Release Crew"));
  ASSERT_NE(other, nullptr);
  EXPECT_TRUE(other->messageText()->isEmpty());
  EXPECT_FALSE(other->editingMessageId().has_value());
  EXPECT_EQ(other->replyingTo(), nullptr);
}

TEST_F(TwoPaneJourney, AnEditTypedInItsDialogSurvivesANarrowerWindowAndIsSentOnceTheChatIsBack) {
  signInToTheDemo({1280, 900});
  ChatDetailScreen* conversation = choose(QStringLiteral("Priya Patel"));
  ASSERT_NE(conversation, nullptr);
  MessagePtr mine;
  for (const MessagePtr& message : conversation->messages())
    if (message->senderId == me && !message->isDeleted.value_or(false) && message->messageText()) mine = message;
  ASSERT_NE(mine, nullptr) << "the demo user wrote nothing in this chat";

  conversation->startEditingMessage(*mine->messageId);
  auto* dialog = awaitDialog<EditMessageDialog>(appNavigator());
  ASSERT_NE(dialog, nullptr);
  const QString edited = QStringLiteral("Typed in the dialog before the window narrowed");
  dialog->field()->selectAll();
  QTest::keyClicks(dialog->field(), edited);
  const QPointer<EditMessageDialog> shown = dialog;
  const QPointer<ChatDetailScreen> narrowed = conversation;

  // --- one pane: the conversation closes, and its dialog with it, keeping the typed edit
  view.resize(800, 900);
  QCoreApplication::processEvents();
  ASSERT_FALSE(home()->isTwoPane());
  ASSERT_TRUE(waitUntil([&] { return narrowed.isNull() && shown.isNull(); }))
      << "the dialog of a conversation that has gone would update nothing";
  EXPECT_FALSE(appNavigator()->isDialogOnTop());
  const QString updatePath = QStringLiteral("/api/message/update-groupmessage/") + QString::number(*mine->messageId);
  EXPECT_TRUE(sentTo(updatePath).empty());

  // --- two panes again: the same chat with the edit under way, sent from the input bar
  view.resize(1280, 900);
  QCoreApplication::processEvents();
  ChatDetailScreen* again = nullptr;
  ASSERT_TRUE(waitUntil([&] { return (again = rightPane()) != nullptr; }));
  ASSERT_TRUE(conversationLoaded(again));
  EXPECT_EQ(again->editingMessageId(), mine->messageId);
  EXPECT_EQ(again->view()->input()->field()->toPlainText(), edited);
  tap(again->view()->input()->sendButton());
  ASSERT_TRUE(waitUntil([&] { return !sentTo(updatePath).empty(); }));
  EXPECT_EQ(sentTo(updatePath).back().body, "\"" + edited.toUtf8() + "\"");
}

// What a narrower window kept of a chat is taken up by the conversation of
// that chat the one-pane list opens next, and by that one only: another chat
// opens without it, and once taken up, neither opening the chat again nor
// widening the window brings it back, however the user ended it.
TEST_F(TwoPaneJourney, TheChatOpenedAgainInOnePaneTakesUpItsKeptDraftOnce) {
  enum class Compose { TextAndReply, Edit };
  enum class Ending { Sent, Cleared, LeftAsItWas };
  struct Case {
    const char* name;
    Compose compose;
    Ending ending;
  };
  const Case cases[] = {
      {"a draft answering a message, sent", Compose::TextAndReply, Ending::Sent},
      {"an edit under way, cancelled", Compose::Edit, Ending::Cleared},
      {"a draft answering a message, left as it was", Compose::TextAndReply, Ending::LeftAsItWas},
  };
  const QString sendPath = QStringLiteral("/api/message/send-text");
  const auto pushed = [this](const QString& title) -> ChatDetailScreen* {
    if (!listUntil([&] { return titles().contains(title); })) return nullptr;
    tapRow(title);
    ChatDetailScreen* screen = nullptr;
    waitUntil([&] {
      screen = qobject_cast<ChatDetailScreen*>(appNavigator()->topPage());
      return screen && screen->chat().title == title;
    });
    return screen && conversationLoaded(screen) ? screen : nullptr;
  };
  const auto leave = [this](ChatDetailScreen* screen) {
    tap(screen->view()->appBar()->leadingButton());
    return waitUntil([this] { return appNavigator()->depth() == 1 && !appNavigator()->isDialogOnTop(); });
  };
  const auto composesNothing = [](ChatDetailScreen* screen) {
    return screen->view()->input()->field()->toPlainText().isEmpty() && screen->messageText()->isEmpty() &&
           screen->replyingTo() == nullptr && !screen->editingMessageId().has_value();
  };

  signInToTheDemo({1280, 900});
  ChatDetailScreen* conversation = choose(QStringLiteral("Priya Patel"));
  ASSERT_NE(conversation, nullptr);
  const MessagePtr answered = conversation->messages().back();
  MessagePtr mine;
  for (const MessagePtr& message : conversation->messages())
    if (message->senderId == me && !message->isDeleted.value_or(false) && message->messageText()) mine = message;
  ASSERT_NE(mine, nullptr) << "the demo user wrote nothing in this chat";
  const QString updatePath = QStringLiteral("/api/message/update-groupmessage/") + QString::number(*mine->messageId);

  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // --- two panes: composing in the chat beside the list
    ASSERT_TRUE(home()->isTwoPane());
    const QString typed = QString::fromUtf8(test.name);
    if (test.compose == Compose::TextAndReply) {
      QPlainTextEdit* field = conversation->view()->input()->field();
      field->setFocus();
      QTest::keyClicks(field, typed);
      conversation->startReplying(*answered->messageId);
    } else {
      conversation->startEditingMessage(*mine->messageId);
      auto* dialog = awaitDialog<EditMessageDialog>(appNavigator());
      ASSERT_NE(dialog, nullptr);
      dialog->field()->selectAll();
      QTest::keyClicks(dialog->field(), typed);
      appNavigator()->pop();
      ASSERT_TRUE(waitUntil([this] { return !appNavigator()->isDialogOnTop(); }));
    }
    const QPointer<ChatDetailScreen> narrowed = conversation;
    view.resize(800, 900);
    QCoreApplication::processEvents();
    ASSERT_FALSE(home()->isTwoPane());
    ASSERT_TRUE(waitUntil([&] { return narrowed.isNull(); }));

    // --- one pane: another chat opens without the draft
    ChatDetailScreen* other = pushed(QStringLiteral("Release Crew"));
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(composesNothing(other));
    ASSERT_TRUE(leave(other));

    // --- the same chat takes it up, in its input bar
    ChatDetailScreen* reopened = pushed(QStringLiteral("Priya Patel"));
    ASSERT_NE(reopened, nullptr);
    ChatInputWidget* input = reopened->view()->input();
    EXPECT_EQ(input->field()->toPlainText(), typed);
    if (test.compose == Compose::TextAndReply) {
      ASSERT_NE(reopened->replyingTo(), nullptr);
      EXPECT_EQ(reopened->replyingTo()->messageId, answered->messageId);
      EXPECT_TRUE(input->replyBar()->isVisibleTo(reopened));
    } else {
      EXPECT_EQ(reopened->editingMessageId(), mine->messageId);
      EXPECT_TRUE(input->editBar()->isVisibleTo(reopened));
    }
    const size_t sentBefore = sentTo(sendPath).size();
    switch (test.ending) {
      case Ending::Sent: {
        tap(input->sendButton());
        ASSERT_TRUE(waitUntil([&] { return sentTo(sendPath).size() > sentBefore; }));
        const QJsonObject sent = QJsonDocument::fromJson(sentTo(sendPath).back().body).object();
        EXPECT_EQ(sent.value(QStringLiteral("messageText")).toString(), typed);
        EXPECT_EQ(sent.value(QStringLiteral("replyToMessageId")).toInteger(), *answered->messageId);
        ASSERT_TRUE(waitUntil([&] { return composesNothing(reopened); }));
        break;
      }
      case Ending::Cleared:
        tap(input->cancelEditButton());
        EXPECT_TRUE(composesNothing(reopened));
        break;
      case Ending::LeftAsItWas: break;
    }
    ASSERT_TRUE(leave(reopened));

    // --- taken up once: neither the chat opened again nor a wider window brings it back
    ChatDetailScreen* third = pushed(QStringLiteral("Priya Patel"));
    ASSERT_NE(third, nullptr);
    EXPECT_TRUE(composesNothing(third));
    ASSERT_TRUE(leave(third));
    view.resize(1280, 900);
    QCoreApplication::processEvents();
    ASSERT_TRUE(home()->isTwoPane());
    conversation = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (conversation = rightPane()) != nullptr; }));
    ASSERT_TRUE(conversationLoaded(conversation));
    EXPECT_EQ(conversation->chat().title, QStringLiteral("Priya Patel"));
    EXPECT_TRUE(composesNothing(conversation));
    EXPECT_EQ(sentTo(sendPath).size(), sentBefore + (test.ending == Ending::Sent ? 1u : 0u));
  }
  EXPECT_TRUE(sentTo(updatePath).empty());
}
