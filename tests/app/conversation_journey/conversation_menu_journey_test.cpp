// The round menu button beside a selected message of the long chat with
// Priya, as its reader uses it: the floating menu it opens and the question
// its "Delete" asks before the message goes.
#include "conversation_journey_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>

#include "widgets/eliding_label.h"

namespace {

// Where the round menu button of `messageId` lies in the list's viewport, or (-1, -1).
QPoint menuButtonOf(ChatDetailScreen* screen, qint64 messageId) {
  MessageListView* view = screen->view()->list();
  // The row must already be in sight, since nothing scrolls here: visualRect gives its place at
  // the current scroll position. The test's longPress has centred it before this is called.
  const QModelIndex index = view->model()->index(screen->listModel()->rowOf(messageId), 0);
  const QRect row = view->visualRect(index);
  const auto* bubbles = static_cast<MessageBubbleDelegate*>(view->itemDelegate());
  // The delegate paints the button, so there is no widget to ask for its place; the row is probed
  // with hitAt every 2 pixels, from the top left. The first hit lies at the button's edge, and 4
  // pixels more each way move the click inside: a hit at (300, 40) gives (304, 44). An empty row
  // rectangle ends in (-1, -1).
  for (int y = row.top(); y <= row.bottom(); y += 2)
    for (int x = row.left(); x <= row.right(); x += 2)
      if (bubbles->hitAt(index, row, {x, y}).part == MessageBubbleDelegate::Part::MenuButton) return {x + 4, y + 4};
  return {-1, -1};
}

QStringList menuTexts(const QMenu* menu) {
  QStringList texts;
  // Separators still count in actions(), so places in this list and in the menu agree only up to
  // the first separator.
  for (const QAction* action : menu->actions())
    if (!action->isSeparator()) texts.append(action->text());
  return texts;
}

// The title and message the question shows.
QStringList wordsOf(const QWidget* dialog) {
  QStringList words;
  for (const QLabel* label : dialog->findChildren<QLabel*>()) {
    const auto* line = qobject_cast<const ElidingLabel*>(label);
    const QString text = line ? line->fullText() : label->text();
    if (!text.isEmpty()) words.append(text);
  }
  return words;
}

}  // namespace

TEST_F(ConversationJourney, TheRoundMenuButtonOfASelectedMessageDeletesItAfterAsking) {
  ChatDetailScreen* screen = openLongChat();
  ASSERT_NE(screen, nullptr);
  const QList<qint64> mine = newestTexts(screen, me, 1);
  ASSERT_EQ(mine.size(), 1);
  const qint64 target = mine.front();
  longPress(screen, target);
  ASSERT_EQ(screen->selectedMessageIds(), QStringList{QString::number(target)});

  const QPoint button = menuButtonOf(screen, target);
  ASSERT_NE(button, QPoint(-1, -1)) << "a selected message has its menu button";
  QTest::mouseClick(list(screen)->viewport(), Qt::LeftButton, {}, button);
  settle();
  QMenu* menu = nullptr;
  // The popup is looked up anew on each round; another kind of popup casts to null and the wait
  // goes on.
  ASSERT_TRUE(waitUntil([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; }));
  EXPECT_EQ(menuTexts(menu), (QStringList{"Edit", "Delete", "Copy", "Forward", "Share", "Info"}));
  QAction* remove = menu->actions().at(1);
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(remove).center());
  settle();

  // Cleared before the answer, so the notice awaited below can only come from this deletion.
  notices.clear();
  CustomActionDialog* question = awaitDialog<CustomActionDialog>(appNavigator());
  ASSERT_NE(question, nullptr) << "no question was asked";
  const QStringList words = wordsOf(question);
  EXPECT_TRUE(words.contains(QStringLiteral("Delete Message"))) << words.join(u'|').toStdString();
  EXPECT_TRUE(words.contains(QStringLiteral("This message will be permanently deleted.")))
      << words.join(u'|').toStdString();
  EXPECT_TRUE(sentTo(QStringLiteral("/api/message/deleteusermessage")).empty()) << "nothing goes before the answer";
  EXPECT_TRUE(screen->selectedMessageIds().isEmpty()) << "choosing from the menu ends the selection";
  confirm(QStringLiteral("Delete"));
  ASSERT_TRUE(waitUntil([&] { return !sentTo(QStringLiteral("/api/message/deleteusermessage")).empty(); }));
  // A request sent is not yet answered, so the notice is awaited too before the record is read.
  ASSERT_TRUE(waitUntil([&] { return noticed(success("Message deleted")); }));
  // Comparing the whole list also fails if the deletion was sent twice.
  EXPECT_EQ(queriesTo(QStringLiteral("/api/message/deleteusermessage")),
            QStringList{QStringLiteral("messageid=") + QString::number(target)});
  EXPECT_EQ(find(screen, target)->isDeleted, true);
}
