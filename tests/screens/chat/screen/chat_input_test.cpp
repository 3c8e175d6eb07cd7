// The input bar's edit mode, emoji and backspace, and the app bar's looks.
#include "chat_screen_fixture.h"

#include <QScrollBar>

#include "chat/chat_app_bar_widget.h"
#include "chat/edit_message_dialog.h"
#include "config/app_config.h"
#include "desktop/emoji_panel.h"
#include "desktop/emoji_picker_panel.h"
#include "lists/message_list_view.h"
#include "support/markup_labels.h"
#include "widgets/circle_avatar.h"

namespace {

class ChatInput : public ChatScreenTest {
 protected:
  void SetUp() override {
    ChatScreenTest::SetUp();
    ids = seed(2);
    screen = openLoaded();
    input = screen->findChild<ChatInputWidget*>();
  }
  void openEmojiPanel() {
    QTest::mouseClick(input->emojiButton(), Qt::LeftButton);
    ASSERT_NE(input->emojiPanel(), nullptr);
  }
  QList<qint64> ids;
  ChatDetailScreen* screen = nullptr;
  ChatInputWidget* input = nullptr;
};

TEST_F(ChatInput, AnEmojiGoesAtTheEndWhereverTheCursorIsAndBackspaceTakesOneCharacter) {
  typeText(screen, "hello");
  input->field()->moveCursor(QTextCursor::Start);
  ASSERT_TRUE(input->field()->hasFocus());
  openEmojiPanel();
  EXPECT_TRUE(input->field()->hasFocus()) << "typing goes on while the panel shows";
  emit input->emojiPanel()->emojiSelected(QStringLiteral("👍🏽"));
  EXPECT_EQ(composeText(screen), QStringLiteral("hello👍🏽"));
  EXPECT_EQ(input->field()->textCursor().position(), composeText(screen).size());
  // The thumb and its skin tone are one character to a person.
  emit input->emojiPanel()->backspacePressed();
  EXPECT_EQ(composeText(screen), QStringLiteral("hello"));
  QTest::mouseClick(input->emojiButton(), Qt::LeftButton);
  EXPECT_FALSE(screen->showEmojiPicker());
}

TEST_F(ChatInput, TheEmojiPanelTakesItsLayoutFromTheWindowWidthAsItChanges) {
  openEmojiPanel();
  auto* panel = qobject_cast<platform::EmojiPickerPanel*>(input->emojiPanel());
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->height(), 320);
  EXPECT_EQ(panel->panelLayout().columns, 17);
  navigator->resize(600, 900);
  QCoreApplication::processEvents();
  EXPECT_EQ(panel->height(), 400);
  EXPECT_EQ(panel->panelLayout().columns, 11);
  EXPECT_EQ(panel->panelLayout().emojiSize, 28);
}

// A conversation long enough to scroll.
using ChatEmojiPanel = ChatScreenTest;

TEST_F(ChatEmojiPanel, TheNewestMessageStaysInSightAsThePanelOpensAndCloses) {
  seed(60);
  ChatDetailScreen* screen = openLoaded();
  ChatInputWidget* input = screen->findChild<ChatInputWidget*>();
  MessageListView* list = screen->view()->list();
  QScrollBar* bar = list->verticalScrollBar();
  const auto newestInSight = [&] {
    const QModelIndex newest = list->model()->index(list->model()->rowCount() - 1, 0);
    const QRect rect = list->visualRect(newest);
    return bar->value() == bar->maximum() && rect.isValid() && rect.bottom() < list->viewport()->height();
  };
  ASSERT_TRUE(waitUntil(newestInSight));
  ASSERT_GT(bar->maximum(), 0);
  deliver();
  // Never away from the newest message, so the hub is never told of a return to it.
  int hubLists = 0;
  QObject watch;
  QObject::connect(&ChatStreamService::instance(), &ChatStreamService::stream, &watch, [&] { ++hubLists; });
  for (const bool open : {true, false}) {
    const int heightBefore = list->viewport()->height();
    QTest::mouseClick(input->emojiButton(), Qt::LeftButton);
    ASSERT_EQ(screen->showEmojiPicker(), open);
    ASSERT_TRUE(waitUntil([&] { return list->viewport()->height() != heightBefore; }));
    // The list lays itself out again a moment after a resize; let that pass too.
    QTest::qWait(250);
    EXPECT_TRUE(newestInSight()) << "panel open: " << open << ", at " << bar->value() << " of " << bar->maximum();
  }
  deliver();
  EXPECT_FALSE(screen->showScrollToBottom());
  EXPECT_EQ(hubLists, 0);
}

TEST_F(ChatInput, WhileEditingTheFieldHoldsTheEditTextAndEnterSavesIt) {
  typeText(screen, "draft");
  screen->startEditingMessage(ids[1]);
  ASSERT_TRUE(waitUntil([this] { return navigator->isDialogOnTop(); }));
  navigator->pop();  // closed beside it: the input bar finishes the edit
  ASSERT_TRUE(waitUntil([this] { return !navigator->isDialogOnTop(); }));
  EXPECT_TRUE(input->editBar()->isVisible());
  EXPECT_EQ(input->field()->placeholderText(), QStringLiteral("Edit your message..."));
  EXPECT_EQ(input->field()->toPlainText(), QStringLiteral("Message 2"));
  input->field()->moveCursor(QTextCursor::End);
  typeText(screen, "!");
  pressEnter(screen);
  finishLoad(screen);
  EXPECT_EQ(sentTo("/api/message/update-groupmessage/" + QString::number(ids[1])).front().body,
            QByteArray(R"("Message 2!")"));
  EXPECT_FALSE(input->editBar()->isVisible());
  EXPECT_EQ(input->field()->placeholderText(), QStringLiteral("Message"));
  EXPECT_EQ(composeText(screen), QStringLiteral("draft"));
}

TEST_F(ChatInput, CancellingTheEditBarClearsBothTexts) {
  typeText(screen, "draft");
  screen->startEditingMessage(ids[1]);
  ASSERT_TRUE(waitUntil([this] { return navigator->isDialogOnTop(); }));
  navigator->pop();
  ASSERT_TRUE(waitUntil([this] { return !navigator->isDialogOnTop(); }));
  QTest::mouseClick(input->cancelEditButton(), Qt::LeftButton);
  EXPECT_FALSE(screen->editingMessageId());
  EXPECT_TRUE(screen->editText()->toPlainText().isEmpty());
  EXPECT_TRUE(composeText(screen).isEmpty());
}

TEST_F(ChatInput, TheFieldGrowsToSixLinesAndThenScrolls) {
  QPlainTextEdit* field = input->field();
  const int line = field->fontMetrics().lineSpacing();
  const int oneLine = field->height();
  EXPECT_GE(field->viewport()->height(), line);
  for (int lines = 2; lines <= 6; ++lines) {
    pressEnter(screen, Qt::ShiftModifier);
    // A line's spacing more for each line, and every line shown whole.
    EXPECT_EQ(field->height(), oneLine + (lines - 1) * line) << lines << " lines";
    EXPECT_GE(field->viewport()->height(), lines * line) << lines << " lines";
    EXPECT_FALSE(field->verticalScrollBar()->isVisible()) << lines << " lines";
    EXPECT_EQ(field->verticalScrollBar()->value(), 0) << lines << " lines";
  }
  // The seventh line: the field keeps its height and scrolls to the line typed.
  typeText(screen, "six");
  pressEnter(screen, Qt::ShiftModifier);
  typeText(screen, "seven");
  QCoreApplication::processEvents();
  EXPECT_EQ(field->height(), oneLine + 5 * line);
  QScrollBar* bar = field->verticalScrollBar();
  EXPECT_TRUE(bar->isVisible());
  EXPECT_GT(bar->value(), 0);
  EXPECT_TRUE(field->viewport()->rect().contains(field->cursorRect()));
}

TEST(ChatAppBarWidgetLooks, HeightFollowsTheFontScaleButNeverBelow56) {
  EXPECT_EQ(ChatAppBarWidget::preferredHeight(0.8), 56);
  EXPECT_EQ(ChatAppBarWidget::preferredHeight(1.0), 56);
  EXPECT_EQ(ChatAppBarWidget::preferredHeight(1.5), 84);
}

TEST(ChatAppBarWidgetLooks, AChatWithoutTitleShowsUnknownAndTheInitialU) {
  ChatAppBarWidget bar(chatModel{.chatId = QStringLiteral("7")}, ChatType::USER);
  EXPECT_EQ(bar.title()->text(), QStringLiteral("Unknown"));
  EXPECT_EQ(bar.avatar()->text(), QStringLiteral("U"));
  EXPECT_EQ(bar.subtitle()->text(), QStringLiteral("Tap for info"));
  ChatAppBarWidget group(chatModel{.chatId = QStringLiteral("g"), .title = QStringLiteral("trip")}, ChatType::GROUP);
  EXPECT_EQ(group.avatar()->text(), QStringLiteral("T"));
}

// Against the fake backend, so that the pictures asked for go to its host.
using ChatAppBarPicture = ChatScreenTest;

TEST_F(ChatAppBarPicture, TheAvatarTakesTheSharedPictureAddressRule) {
  const QString base = config::backendBaseUrl();
  const struct {
    std::optional<QString> image;
    QString address;
  } cases[] = {
      {std::nullopt, QString()},
      {QStringLiteral(""), QString()},
      {QStringLiteral("null"), QString()},
      {QStringLiteral("x.png"), base + QStringLiteral("/x.png")},
      {QStringLiteral("/files/p.png"), base + QStringLiteral("/files/p.png")},
      {QStringLiteral("http://127.0.0.1:9/p.png"), QStringLiteral("http://127.0.0.1:9/p.png")},
  };
  ChatAppBarWidget bar(chatModel{.chatId = QStringLiteral("7"), .title = QStringLiteral("Ravi")}, ChatType::USER);
  for (const auto& each : cases) {
    bar.setChat(chatModel{.chatId = QStringLiteral("7"), .title = QStringLiteral("Ravi"), .image = each.image});
    EXPECT_EQ(bar.avatar()->pictureUrl(), each.address) << each.image.value_or(QStringLiteral("(none)")).toStdString();
    EXPECT_EQ(bar.avatar()->text(), QStringLiteral("R"));
  }
}

}  // namespace

// The reply bar quotes the sender's name and the file's name as typed: no
// markup is read, and a name's bidirectional override cannot turn it around.
TEST(ChatInputReply, QuotesNamesAsTyped) {
  QTextDocument editText;
  QTextDocument messageText;
  ChatInputWidget input(&editText, &messageText);
  auto quoted = std::make_shared<messageModel>();
  quoted->userFullName = kBoldMarkup + kPictureMarkup;
  quoted->messageType = QStringLiteral("DOCUMENT");
  quoted->fileName = QStringLiteral("\u202Egpj.exe");
  quoted->filePath = QStringLiteral("/files/chat/1-x.exe");
  ChatInputWidget::Values values;
  values.replyingTo = quoted;
  input.setValues(values);
  EXPECT_TRUE(labelsReadingMarkup(&input).isEmpty()) << labelsReadingMarkup(&input).join('\n').toStdString();
  QStringList texts;
  for (const QLabel* label : input.findChildren<QLabel*>()) texts.append(label->text());
  EXPECT_TRUE(texts.contains(kBoldMarkup + kPictureMarkup)) << texts.join('\n').toStdString();
  // The quoted file, whole in the tool tip and cut to fit in the bar, keeps
  // no override and stands isolated.
  const QLabel* quotedFile = nullptr;
  for (const QLabel* label : input.findChildren<QLabel*>())
    if (label->toolTip().contains(QStringLiteral("gpj.exe"))) quotedFile = label;
  ASSERT_NE(quotedFile, nullptr);
  EXPECT_TRUE(quotedFile->text().startsWith(QChar(0x2068))) << quotedFile->text().toStdString();
  EXPECT_FALSE(quotedFile->text().contains(QChar(0x202E)));
  EXPECT_FALSE(quotedFile->toolTip().contains(QChar(0x202E)));

  // A quoted text with markup is a plain tool tip too.
  quoted->fileName.reset();
  quoted->filePath.reset();
  quoted->messageType = QStringLiteral("TEXT");
  quoted->storedMessageText = kLinkMarkup;
  input.setValues(values);
  bool tipShown = false;
  for (const QLabel* label : input.findChildren<QLabel*>())
    if (label->toolTip().contains(QStringLiteral("&lt;a href="))) tipShown = true;
  EXPECT_TRUE(tipShown);
}

// A link in a message that nothing on this desktop can open (no browser) says
// so, naming no more of the address than its scheme and host.
TEST_F(ChatInput, ALinkNothingCanOpenIsSaidSo) {
  fakes.urlOpener->finds = false;
  MessageListView* list = screen->findChild<MessageListView*>();
  ASSERT_NE(list, nullptr);
  emit list->linkClicked(QUrl(QStringLiteral("https://docs.example.com/share?key=private-key")));
  ASSERT_TRUE(waitUntil([this] { return !notices.isEmpty(); }));
  EXPECT_EQ(fakes.urlOpener->opened.size(), 1);
  EXPECT_EQ(notices.last().text, QStringLiteral("Could not launch URL: https://docs.example.com"));
}
