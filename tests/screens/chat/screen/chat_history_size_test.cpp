// A long history costs the conversation no widgets: the whole screen holds as
// many with ten thousand messages as with one thousand.
#include "chat_screen_fixture.h"

#include "lists/message_list_model.h"

namespace {

class ChatHistorySize : public ChatScreenTest {
 protected:
  // `count` messages of the two, as paging back would have put them in the
  // hub: replies, files, links, emoji and a long text among them.
  MessageList history(int count) const {
    MessageList list;
    list.reserve(count);
    for (int i = 1; i <= count; ++i) {
      const bool mine = i % 2 == 0;
      messageModel m{.messageId = i,
                     .senderId = mine ? me : partner,
                     .receiverId = mine ? partner : me,
                     .storedMessageText = i % 50 == 0   ? QStringLiteral("see https://example.org/%1 😀").arg(i)
                                          : i % 70 == 0 ? QStringLiteral("long words ").repeated(60)
                                                        : QStringLiteral("Message %1").arg(i),
                     .sentTime = QStringLiteral("2024-03-%1T10:00:00").arg(1 + i / 400, 2, 10, QLatin1Char('0')),
                     .messageType = i % 10 == 3 ? QStringLiteral("DOCUMENT") : QStringLiteral("TEXT")};
      if (i % 10 == 3) {
        m.fileName = QStringLiteral("report-%1.pdf").arg(i);
        m.filePath = QStringLiteral("/uploads/files/report-%1.pdf").arg(i);
        m.fileSize = 1000 + i;
      }
      if (i > 1 && i % 10 < 3) m.replyToMessageId = i - 1;
      list.append(std::make_shared<messageModel>(std::move(m)));
    }
    return list;
  }
};

TEST_F(ChatHistorySize, HasAsManyWidgetsForTenThousandMessagesAsForOneThousand) {
  seed(3);
  ChatDetailScreen* screen = openLoaded();
  const auto widgetsWith = [&](int count) {
    ChatStreamService::instance().setMessages(history(count), partner, ChatType::USER);
    deliver();
    EXPECT_EQ(screen->listModel()->rowCount(), count);
    return screen->findChildren<QWidget*>().size();
  };
  const qsizetype withThousand = widgetsWith(1000);
  EXPECT_EQ(widgetsWith(10000), withThousand);
}

}  // namespace
