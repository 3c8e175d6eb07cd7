/*
 * Drives a real MessageListView with synthetic pointer, wheel and context-menu events, then checks
 * the signals, row heights, documents and pixels that result. Messages enter through the
 * ChatStreamService singleton, which a MessageListModel passes on to the view, while a
 * MessageRowState holds expansion, selection and highlight keyed by message id. Points to click
 * are found by asking the delegate's hitAt, so a changed layout moves the clicks with it. The hub
 * and the appearance are shared by the whole process, so the fixtures reset them between tests.
 * After a change, queued events have to run before row geometry is read again.
 */
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QWheelEvent>

#include "lists/bubble_quote.h"
#include "lists/message_bubble_delegate.h"
#include "lists/message_list_model.h"
#include "lists/message_list_view.h"
#include "lists/message_row_state.h"
#include "lists/message_text.h"
#include "look/root_appearance.h"
#include "support/manual_clock.h"
#include "support/screenshot.h"

namespace {

using Part = MessageBubbleDelegate::Part;

// Repeats the pass three times because handling one event can queue further work, such as a
// relayout after a model change. A test that reads visualRect without this may still see the old
// layout.
void deliverEvents() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// User ids are strings, while message ids are numbers. SetUp makes kMe the current user, so a
// message with that sender counts as the user's own; kAnn is both the other sender and the chat id
// that load passes.
const QString kMe = QStringLiteral("17");
const QString kAnn = QStringLiteral("42");

// Fills in a time and a type just where the field is unset. An empty string counts as set and is
// kept, which the footer test uses to get a message without a time. Callers' designated
// initializers have to follow the order in which messageModel declares its fields.
MessagePtr make(messageModel m) {
  if (!m.sentTime) m.sentTime = QStringLiteral("2024-03-13T10:00:00");
  if (!m.messageType) m.messageType = QStringLiteral("TEXT");
  return std::make_shared<messageModel>(std::move(m));
}

QString twelveLines() {
  QStringList lines;
  for (int i = 1; i <= 12; ++i) lines << QStringLiteral("Line %1").arg(i);
  return lines.join(QLatin1Char('\n'));
}

// Read as rich text, each piece would leave a trace in the document: an image format, an anchor
// with a script address, and a child frame for the table. The image address is loopback, so even a
// loading attempt would stay on this machine.
const QString kMarkup = QStringLiteral(
    "<b>bold?</b> <img src=\"https://127.0.0.1:9/x.png\"> <a href=\"javascript:alert(1)\">tap</a> "
    "<table><tr><td>cell</td></tr></table>");

// Member order matters: the view is declared last and so destroyed first, while the model and row
// state it points to still exist.
class MessageBubbles : public ::testing::Test {
 protected:
  // Resets the look first, since an earlier test may have left the shared appearance dark. The
  // view has to be shown, because the tests click into it, grab it and ask whether its editor is
  // visible.
  void SetUp() override {
    RootAppearance::instance().apply(false, 1.0);
    model.setCurrentUserId(kMe);
    view.setMessageModel(&model);
    view.setRowState(&state);
    view.resize(420, 900);
    view.show();
  }
  // Empties the hub while the model and view are still alive, then runs the events so that their
  // reactions finish before the members are destroyed.
  void TearDown() override {
    hub.setMessages({});
    hub.setChatId(std::nullopt);
    deliverEvents();
  }
  // Replaces the hub's whole message list and waits for the rows. The hub is told USER here even
  // in the group test, which sets GROUP on the view itself.
  void load(const MessageList& list) {
    hub.setMessages(list, kAnn, ChatType::USER);
    deliverEvents();
  }
  // The unchecked cast relies on the view having a MessageBubbleDelegate installed.
  MessageBubbleDelegate* delegate() const { return static_cast<MessageBubbleDelegate*>(view.itemDelegate()); }
  QModelIndex row(int r) const { return view.model()->index(r, 0); }
  // A point of the viewport where row `r` shows `part`.
  QPoint pointOf(int r, Part part) const {
    // visualRect is in viewport coordinates, as are the points handed to hitAt and to the mouse
    // functions, so no mapping is needed. A row scrolled out of sight gives points outside the
    // viewport, which a click would miss.
    const QRect rect = view.visualRect(row(r));
    // Scans a two-pixel grid from the top down and from the left within a line, so the result is
    // the leftmost hit on the topmost line that has one. With a top of 10 it tries y = 10, 12, 14
    // and so on; a part one pixel thin could slip through.
    for (int y = rect.top(); y <= rect.bottom(); y += 2)
      for (int x = rect.left(); x <= rect.right(); x += 2)
        if (delegate()->hitAt(row(r), rect, QPoint(x, y)).part == part) return {x, y};
    // ADD_FAILURE records the miss but does not stop the test, so the caller goes on with the
    // point (0, 0) and later expectations may fail as a consequence.
    ADD_FAILURE() << "row " << r << " shows no part " << int(part);
    return {};
  }
  // The pointer comes to rest over `point` (moving there from beside it, as a
  // move to where the pointer already is reports nothing).
  void hover(const QPoint& point) {
    QTest::mouseMove(view.viewport(), point + QPoint(3, 3));
    QTest::mouseMove(view.viewport(), point);
  }
  // The point is searched for anew on each call, so clicks stay right after rows have grown,
  // shrunk or moved.
  void click(int r, Part part) { QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, pointOf(r, part)); }

  static inline ChatStreamService& hub = ChatStreamService::instance();
  MessageListModel model{hub};
  MessageRowState state;
  MessageListView view;
};

}  // namespace

TEST_F(MessageBubbles, EachPartOfABubbleRaisesItsOwnSignal) {
  // Row r holds message r + 1. The five rows cover a plain text, a link, a quote with an id, a
  // file and a quote that has a sender name but no id.
  load({make({.messageId = 1, .senderId = kAnn, .storedMessageText = "Hello"}),
        make({.messageId = 2, .senderId = kAnn, .storedMessageText = "see https://example.com/a?b=1 now"}),
        make({.messageId = 3,
              .senderId = kMe,
              .storedMessageText = "Answer",
              .replyToMessageId = 1,
              .replyToSenderName = "Ann",
              .replyToMessageText = "Hello"}),
        make({.messageId = 4,
              .senderId = kAnn,
              .storedMessageText = "the minutes",
              .messageType = "FILE",
              .fileName = "minutes.pdf",
              .filePath = "/files/minutes.pdf",
              .fileSize = 2048}),
        make({.messageId = 5, .senderId = kAnn, .storedMessageText = "quoting nothing", .replyToSenderName = "Bo"})});
  QSignalSpy clicked(&view, &MessageListView::messageClicked);
  QSignalSpy links(&view, &MessageListView::linkClicked);
  QSignalSpy quotes(&view, &MessageListView::quoteClicked);
  QSignalSpy files(&view, &MessageListView::fileClicked);

  click(0, Part::Bubble);
  click(0, Part::Text);  // a text that does not open taps the message
  // An ASSERT and not an EXPECT, because the next line reads the first recorded signal and would
  // run past the end of an empty spy.
  ASSERT_EQ(clicked.size(), 2);
  EXPECT_EQ(clicked.at(0).at(0).value<MessagePtr>()->messageId, 1);

  click(1, Part::Link);
  ASSERT_EQ(links.size(), 1);
  EXPECT_EQ(links.first().at(0).toUrl(), QUrl(QStringLiteral("https://example.com/a?b=1")));
  click(2, Part::Quote);
  ASSERT_EQ(quotes.size(), 1);
  EXPECT_EQ(quotes.first().at(0).toLongLong(), 1);
  click(3, Part::File);
  ASSERT_EQ(files.size(), 1);
  EXPECT_EQ(files.first().at(0).value<MessagePtr>()->messageId, 4);
  click(4, Part::Quote);  // a quote without the quoted id goes nowhere

  EXPECT_EQ(clicked.size(), 2);  // none of the parts also tapped its message
  EXPECT_EQ(quotes.size(), 1);
}

// Takes the size the quote asks for, hands a box of just that size back to shownTexts and expects
// the sender and line uncut. This holds measuring and eliding to the same fonts and margins.
TEST_F(MessageBubbles, AQuoteShowsItsWholeLineInTheBoxSizedForIt) {
  const QString lines[] = {"Lunch at the usual place?",
                           "Are we still on for Friday evening?",
                           "I'll bring the slides and the printed agenda",
                           "Ok, see you at the station at 7",
                           "Wie wäre es mit Donnerstag?",
                           "Sounds good 👍 let's do it"};
  const QString senders[] = {"Priya Patel", "Zoya Sheikh", "Bo Chen", "Rahul Verma"};
  // Six scales, six lines and four senders make 144 combinations. At fractional scales text widths
  // seldom fall on whole pixels, so a size rounded down could lose the end of a line to an
  // ellipsis.
  for (const double scale : {0.8, 1.0, 1.1, 1.25, 1.5, 1.8}) {
    for (const QString& line : lines) {
      for (const QString& sender : senders) {
        // Puts scale, line and sender into a failure message, as the loops would otherwise leave
        // it open which combination failed.
        SCOPED_TRACE(QStringLiteral("%1 '%2' by %3").arg(scale).arg(line, sender).toStdString());
        messageModel reply{
            .messageId = 2, .replyToMessageId = 1, .replyToSenderName = sender, .replyToMessageText = line};
        const QSize natural = bubble_quote::size(reply, scale, false);
        // The box starts at (3, 5) instead of the origin, so a calculation that mistook its right
        // edge for its width would show up here.
        const bubble_quote::ShownTexts shown = bubble_quote::shownTexts(reply, scale, QRect(QPoint(3, 5), natural));
        EXPECT_EQ(shown.sender, sender);
        EXPECT_EQ(shown.line, line);
        // A box narrower than the text still cuts it with an ellipsis.
        const QRect narrow(0, 0, 60, natural.height());
        EXPECT_TRUE(bubble_quote::shownTexts(reply, scale, narrow).line.endsWith(QChar(0x2026)));
      }
    }
  }
}

TEST_F(MessageBubbles, ADeletedBubbleTakesNoTapsButItsSenderNameAndLongPressWork) {
  // The long press is timed by this clock and not by real waiting, so the test can stop one
  // millisecond short of the threshold.
  ManualClock clock;
  view.setChatType(ChatType::GROUP);
  load({make({.messageId = 1,
              .senderId = kAnn,
              .storedMessageText = "gone",
              .messageType = "FILE",
              .fileName = "notes.pdf",
              .userFullName = "Ann Lee",
              .replyToMessageId = 2,
              .replyToSenderName = "Me"}),
        make({.messageId = 2, .senderId = kMe, .storedMessageText = "mine"})});
  // Measured while the row still has its quote and file card; the comparison after the deletion
  // needs this earlier height.
  const int before = view.visualRect(row(0)).height();
  hub.deleteMessage(1);
  deliverEvents();
  EXPECT_LT(view.visualRect(row(0)).height(), before);  // without its quote and file card
  QSignalSpy clicked(&view, &MessageListView::messageClicked);
  QSignalSpy senders(&view, &MessageListView::senderClicked);
  QSignalSpy menus(&view, &MessageListView::messageMenuRequested);

  // pointOf still has to find a Bubble and a Text part, so the deleted row keeps both and merely
  // ignores taps on them. The sender name below goes on working.
  click(0, Part::Bubble);
  click(0, Part::Text);
  EXPECT_EQ(clicked.size(), 0);
  click(0, Part::Sender);
  ASSERT_EQ(senders.size(), 1);
  EXPECT_EQ(senders.first().at(0).toString(), kAnn);

  const QPoint bubble = pointOf(0, Part::Bubble);
  QTest::mousePress(view.viewport(), Qt::LeftButton, {}, bubble);
  // The two steps add up to exactly kLongPress: nothing may come at one millisecond less, and the
  // menu has to come at the threshold itself, while the button is still down.
  clock.advance(MessageListView::kLongPress - std::chrono::milliseconds(1));
  EXPECT_EQ(menus.size(), 0);
  clock.advance(std::chrono::milliseconds(1));
  ASSERT_EQ(menus.size(), 1);
  EXPECT_EQ(menus.first().at(0).value<MessagePtr>()->messageId, 1);
  QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, bubble);
  // Releasing after the menu was asked for must not count as a tap either, so the spy is still
  // empty after the earlier clicks and this press.
  EXPECT_EQ(clicked.size(), 0);
  // Own messages in a group show no name.
  EXPECT_EQ(delegate()->hitAt(row(1), view.visualRect(row(1)), pointOf(1, Part::Bubble)).part, Part::Bubble);
}

TEST_F(MessageBubbles, ALongPressOrARightClickAsksForTheMenuAndATapIsNoLongPress) {
  ManualClock clock;
  load({make({.messageId = 1, .senderId = kAnn, .storedMessageText = "Hello"})});
  QSignalSpy clicked(&view, &MessageListView::messageClicked);
  QSignalSpy menus(&view, &MessageListView::messageMenuRequested);
  const QPoint bubble = pointOf(0, Part::Bubble);

  // The release has to cancel the running long press. Otherwise moving the clock two seconds on
  // would ask for a menu although the button is long up.
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, bubble);
  clock.advance(std::chrono::seconds(2));
  EXPECT_EQ(clicked.size(), 1);
  EXPECT_EQ(menus.size(), 0);

  QTest::mousePress(view.viewport(), Qt::LeftButton, {}, bubble);
  clock.advance(MessageListView::kLongPress);
  QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, bubble);
  EXPECT_EQ(menus.size(), 1);
  EXPECT_EQ(clicked.size(), 1);  // the long press is not also a tap

  // The event is sent straight to the viewport with the local point and the same point in global
  // coordinates. The signal's second argument is compared with the global one, which is what a
  // popup needs for its position.
  QContextMenuEvent rightClick(QContextMenuEvent::Mouse, bubble, view.viewport()->mapToGlobal(bubble));
  QCoreApplication::sendEvent(view.viewport(), &rightClick);
  ASSERT_EQ(menus.size(), 2);
  EXPECT_EQ(menus.last().at(1).toPoint(), view.viewport()->mapToGlobal(bubble));
  // Beside the bubble, on the row's empty side, nothing is asked.
  const QPoint beside(view.viewport()->width() - 5, bubble.y());
  // Ann's bubble stands on the left, so a point five pixels from the viewport's right edge is
  // still in the row but outside the bubble. The count staying at 2 shows that being over a row is
  // not enough.
  QContextMenuEvent besideClick(QContextMenuEvent::Mouse, beside, view.viewport()->mapToGlobal(beside));
  QCoreApplication::sendEvent(view.viewport(), &besideClick);
  EXPECT_EQ(menus.size(), 2);
}

// Expansion is held in MessageRowState by message id, and the row follows it: a click changes the
// state, the queued events lay the row out again, and only then is its height compared.
TEST_F(MessageBubbles, ReadMoreOpensAndClosesTheTextAndTheRowGrows) {
  load({make({.messageId = 1, .senderId = kAnn, .storedMessageText = twelveLines()}),
        make({.senderId = kAnn, .storedMessageText = twelveLines()}),  // no id: cannot be opened
        make({.messageId = 3, .senderId = kAnn, .storedMessageText = QString(501, QLatin1Char('w'))})});
  // None of the five clicks in this test may reach this spy, including those on the row without an
  // id, where there is nothing to open.
  QSignalSpy clicked(&view, &MessageListView::messageClicked);
  const int collapsed = view.visualRect(row(0)).height();
  // The closed document has to match what parseMessage gives with false, so the delegate and the
  // parser agree on where a text is cut.
  EXPECT_EQ(delegate()->textDocument(row(0), view.viewport()->width())->toPlainText(),
            message_text::parseMessage(twelveLines(), false).text);

  click(0, Part::ReadMore);
  EXPECT_TRUE(state.isExpanded(1));
  // The state changes at once but the row height does not have to, so events run before the height
  // is read, both here and after closing.
  deliverEvents();
  EXPECT_GT(view.visualRect(row(0)).height(), collapsed);
  EXPECT_EQ(delegate()->textDocument(row(0), view.viewport()->width())->toPlainText(), twelveLines());
  click(0, Part::Text);  // the text of a long message toggles it too
  EXPECT_FALSE(state.isExpanded(1));
  deliverEvents();
  EXPECT_EQ(view.visualRect(row(0)).height(), collapsed);

  // This message has no id to keep an expansion under. Its parts can still be hit, but the clicks
  // change nothing and must not turn into taps on the message.
  click(1, Part::ReadMore);
  click(1, Part::Text);
  // 501 characters in a single line: a text can count as long by its length alone, not just by its
  // number of lines.
  click(2, Part::ReadMore);
  EXPECT_TRUE(state.isExpanded(3));
  EXPECT_EQ(clicked.size(), 0);
}

// Finds painted text by counting dark pixels inside the rectangle the delegate reports. Text laid
// out from the wrong side would fall outside it and leave the count near zero.
TEST_F(MessageBubbles, RightToLeftTextIsPaintedInsideItsBubble) {
  load({make({.messageId = 1, .senderId = kAnn, .storedMessageText = QStringLiteral("مرحبا، كيف حالك اليوم؟")}),
        make({.messageId = 2, .senderId = kMe, .storedMessageText = QStringLiteral("שלום, נתראה מחר")})});
  const QImage picture = view.viewport()->grab().toImage();
  for (int r = 0; r < 2; ++r) {
    const QRect text = delegate()->textRect(row(r), view.visualRect(row(r)));
    // An empty rectangle would skip the loops and look like missing ink, so it is ruled out first.
    ASSERT_FALSE(text.isEmpty());
    // The limit of 100 lies well below both light fills. White has a qGray of 255, and the own
    // green (217, 253, 211) gives (217*11 + 253*16 + 211*5) / 32 = 234, so the background adds
    // nothing.
    int inked = 0;  // pixels of the text's dark ink
    for (int y = text.top(); y <= text.bottom(); ++y)
      for (int x = text.left(); x <= text.right(); ++x)
        if (qGray(picture.pixel(x, y)) < 100) ++inked;
    EXPECT_GT(inked, 20) << "row " << r;
  }
}

// The footer under the text carries the sent time; a message without one shows none.
TEST_F(MessageBubbles, TheFooterShowsTheSentTime) {
  // Both texts are alike, so the sent time is what sets the two footers apart. The second time is
  // empty but set, and make therefore does not replace it with its default.
  load({make({.messageId = 1, .senderId = kAnn, .storedMessageText = QStringLiteral("See you")}),
        make({.messageId = 2,
              .senderId = kAnn,
              .storedMessageText = QStringLiteral("See you"),
              .sentTime = QStringLiteral("")})});
  const QImage picture = view.viewport()->grab().toImage();
  // Starts one pixel below the text so that its letters are not counted. The strip reaches 60
  // pixels past the text's right edge, since a time can be wider than words as short as these, but
  // stops at the row's edge.
  const auto footerInk = [&](int r) {
    const QRect rowRect = view.visualRect(row(r));
    const QRect text = delegate()->textRect(row(r), rowRect);
    int inked = 0;  // dark pixels between the text and the row's bottom, across the bubble
    for (int y = text.bottom() + 1; y <= rowRect.bottom(); ++y)
      for (int x = rowRect.left(); x <= text.right() + 60 && x <= rowRect.right(); ++x)
        if (qGray(picture.pixel(x, y)) < 100) ++inked;
    return inked;
  };
  EXPECT_GT(footerInk(0), 20);
  // Exactly zero, so nothing else dark may be painted in that strip; the first row's count can
  // then come from its footer alone.
  EXPECT_EQ(footerInk(1), 0);
}

TEST_F(MessageBubbles, ASelectedBubbleShowsItsMenuButton) {
  load({make({.messageId = 1, .senderId = kAnn, .storedMessageText = "Hello"}),
        make({.messageId = 2, .senderId = kMe, .storedMessageText = "Mine"})});
  QSignalSpy menus(&view, &MessageListView::floatingMenuRequested);
  // Selection takes ids as strings, unlike isExpanded and setHighlightedId, which take numbers.
  state.setSelectedIds({QStringLiteral("1"), QStringLiteral("2")});
  deliverEvents();
  // Both points are taken while the button is shown. The second one is used again after the
  // selection is cleared, when pointOf could no longer find it.
  const QPoint others = pointOf(0, Part::MenuButton);
  const QPoint own = pointOf(1, Part::MenuButton);
  // Right of another person's bubble, left of one's own.
  EXPECT_GT(others.x(), pointOf(0, Part::Bubble).x());
  EXPECT_LT(own.x(), pointOf(1, Part::Bubble).x());
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, own);
  ASSERT_EQ(menus.size(), 1);
  EXPECT_EQ(menus.first().at(0).value<MessagePtr>()->messageId, 2);

  state.setSelectedIds({});
  deliverEvents();
  const QRect rect = view.visualRect(row(1));
  // The button lies beside the bubble, so once it is gone the same point hits nothing at all, not
  // the bubble.
  EXPECT_EQ(delegate()->hitAt(row(1), rect, own).part, Part::None);
}

TEST_F(MessageBubbles, ServiceTextIsShownAsTypedAndNeverReadAsMarkup) {
  load({make({.messageId = 1, .senderId = kAnn, .storedMessageText = kMarkup})});
  const std::shared_ptr<const QTextDocument> document = delegate()->textDocument(row(0), view.viewport()->width());
  // Stops here if there is no document, as the lines below dereference it.
  ASSERT_TRUE(document);
  EXPECT_EQ(document->toPlainText(), kMarkup);
  // QTextDocument keeps a table as a child frame of the root frame, so a count of zero shows that
  // the cells stayed plain characters.
  EXPECT_EQ(document->rootFrame()->childFrames().size(), 0);  // no table
  QStringList anchors;
  // Walks each fragment of each block in document order, so the anchors collected can be compared
  // with the link ranges as ordered lists.
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat format = it.fragment().charFormat();
      EXPECT_FALSE(format.isImageFormat());
      if (format.isAnchor()) anchors << format.anchorHref();
    }
  QStringList found;
  for (const message_text::Range& link : message_text::linkRanges(kMarkup))
    found << kMarkup.mid(link.start, link.length);
  EXPECT_EQ(anchors, found);  // only what the link pattern found: the picture's address as text
  // The link pattern runs on to the next space, so the quotation mark and bracket after the
  // picture's address belong to the link. The javascript address in the second tag is not matched
  // and gets no anchor.
  EXPECT_EQ(found, QStringList{QStringLiteral("https://127.0.0.1:9/x.png\">")});

  // The editor laid over a hovered text is a second place where markup could be interpreted, so it
  // is checked for the same plain characters.
  hover(pointOf(0, Part::Text));
  ASSERT_TRUE(view.textEditor()->isVisible());
  EXPECT_EQ(view.textEditor()->toPlainText(), kMarkup);
}

// Follows the view's text editor through its life: hidden at first, laid over a text on hover,
// passing taps and menu requests on to the view, keeping a selection for itself, and hidden again
// by a press elsewhere.
TEST_F(MessageBubbles, TextIsSelectedWithThePointerAndCopiedFromTheEditor) {
  const QString text = QStringLiteral("Select these words please");
  load({make({.messageId = 1, .senderId = kAnn, .storedMessageText = text}),
        make({.messageId = 2, .senderId = kAnn, .storedMessageText = "Other"})});
  QSignalSpy clicked(&view, &MessageListView::messageClicked);
  QSignalSpy menus(&view, &MessageListView::messageMenuRequested);
  QTextEdit* editor = view.textEditor();
  EXPECT_FALSE(editor->isVisible());

  hover(pointOf(0, Part::Text));
  ASSERT_TRUE(editor->isVisible());
  EXPECT_TRUE(view.showsTextInEditor(row(0)));
  // The editor has to cover the painted text exactly, or the words would jump when the pointer
  // arrives.
  EXPECT_EQ(editor->geometry(), delegate()->textRect(row(0), view.visualRect(row(0))));
  EXPECT_EQ(editor->toPlainText(), text);

  // Without a selection, a right click on the text asks for the message's menu.
  const QPoint inside(2, editor->viewport()->height() / 2);
  // Sent to the editor's viewport in its own coordinates, because the editor now lies over the
  // bubble and is what the pointer would hit.
  QContextMenuEvent plain(QContextMenuEvent::Mouse, inside, editor->viewport()->mapToGlobal(inside));
  QCoreApplication::sendEvent(editor->viewport(), &plain);
  ASSERT_EQ(menus.size(), 1);
  EXPECT_EQ(menus.first().at(0).value<MessagePtr>()->messageId, 1);

  // A tap on the text through the editor still taps the message.
  const QRect area = editor->viewport()->rect();
  const QPoint start(2, area.height() / 2);
  QTest::mouseClick(editor->viewport(), Qt::LeftButton, {}, start);
  EXPECT_EQ(clicked.size(), 1);

  // Dragging across selects; the selection is copied and no tap is reported.
  const QPoint end(area.width() - 2, area.height() / 2);
  QTest::mousePress(editor->viewport(), Qt::LeftButton, {}, start);
  // Moves in steps of ten pixels, as a real drag would. The steps can stop short of the end: with
  // a width of 150 they run from 2 to 142, and the separate move below covers the rest to 148.
  for (int x = start.x(); x <= end.x(); x += 10) QTest::mouseMove(editor->viewport(), QPoint(x, start.y()));
  QTest::mouseMove(editor->viewport(), end);
  QTest::mouseRelease(editor->viewport(), Qt::LeftButton, {}, end);
  ASSERT_TRUE(editor->textCursor().hasSelection());
  // Still the one tap from before: a release that ends a selection is not a tap.
  EXPECT_EQ(clicked.size(), 1);
  editor->copy();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), editor->textCursor().selectedText());
  // An empty string is contained in any text, so the length check below is needed too. Ten of the
  // sentence's 25 characters are enough, which leaves room for fonts of different widths.
  EXPECT_TRUE(text.contains(QGuiApplication::clipboard()->text()));
  EXPECT_GE(QGuiApplication::clipboard()->text().size(), 10);

  // With a selection, the right click is the editor's own (Copy); it does not ask for the message's menu.
  QContextMenuEvent inEditor(QContextMenuEvent::Mouse, start, editor->viewport()->mapToGlobal(start));
  QCoreApplication::sendEvent(editor->viewport(), &inEditor);
  QMenu* copyMenu = nullptr;
  // The editor's menu is a window of its own and is not handed out by the view, so it is looked
  // for among the visible top-level widgets.
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* menu = qobject_cast<QMenu*>(top); menu && menu->isVisible()) copyMenu = menu;
  ASSERT_NE(copyMenu, nullptr);
  // Closed so that the open popup takes no part in the click that follows.
  copyMenu->close();
  EXPECT_EQ(menus.size(), 1);

  // A press elsewhere lets the selection go.
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, pointOf(1, Part::Bubble));
  EXPECT_FALSE(editor->isVisible());
  EXPECT_FALSE(view.showsTextInEditor(row(0)));
}

namespace {

// One row state and the colour expected for it. The name becomes part of the test's name, so it
// has to be unique and made of characters GoogleTest accepts there.
struct LookCase {
  const char* name;
  bool dark;
  bool mine;
  bool deleted;
  bool selected;
  bool highlighted;
  QColor fill;  // the bubble's colour over the conversation's backdrop
};

QColor over(const QColor& top, double opacity, bool dark) {
  const QColor back = dark ? QColor::fromRgba(0xFF0D0D0D) : QColor::fromRgba(0xFFECE5DD);
  const auto mix = [opacity](int a, int b) { return int(std::lround(a * opacity + b * (1 - opacity))); };
  return QColor(mix(top.red(), back.red()), mix(top.green(), back.green()), mix(top.blue(), back.blue()));
}

// Adds the parameter to the ordinary fixture, so these cases use the same hub, model, state and
// view as the tests above.
class BubbleLook : public MessageBubbles, public ::testing::WithParamInterface<LookCase> {};

}  // namespace

TEST_P(BubbleLook, TheFillFollowsTheRowState) {
  const LookCase look = GetParam();
  // SetUp has already applied the light look, so the case's own look has to come after it and
  // before the rows are loaded and painted.
  RootAppearance::instance().apply(look.dark, 1.0);
  load({make({.messageId = 1, .senderId = look.mine ? kMe : kAnn, .storedMessageText = "Some words here"})});
  if (look.deleted) {
    hub.deleteMessage(1);
    deliverEvents();
  }
  if (look.selected) state.setSelectedIds({QStringLiteral("1")});
  if (look.highlighted) state.setHighlightedId(1);
  deliverEvents();
  // Just inside the bubble's top edge, half way across: no text or part there.
  const QPoint first = pointOf(0, Part::Bubble);
  // Walks right along the bubble's topmost hit line until nothing is hit. Starting at x = 12 with
  // a last hit at 211, the probe lands at (12 + 211) / 2 = 111, far from the rounded corners.
  int right = first.x();
  while (delegate()->hitAt(row(0), view.visualRect(row(0)), QPoint(right + 1, first.y())).part != Part::None) ++right;
  const QPoint probe((first.x() + right) / 2, first.y() + 3);
  // A grabbed image is measured in device pixels and the probe in logical ones; at a ratio of 2
  // the point (111, 13) is pixel (222, 26).
  const QColor seen = view.viewport()->grab().toImage().pixelColor(probe * view.viewport()->devicePixelRatioF());
  // Two steps per channel are allowed, since the painter's blending may round differently from
  // over.
  EXPECT_NEAR(seen.red(), look.fill.red(), 2) << seen.name().toStdString() << " for " << look.fill.name().toStdString();
  EXPECT_NEAR(seen.green(), look.fill.green(), 2);
  EXPECT_NEAR(seen.blue(), look.fill.blue(), 2);
  // The appearance outlives the test, so a dark case must not leak into whatever runs next.
  RootAppearance::instance().apply(false, 1.0);
}

// Shows which state wins. A deleted own message takes the grey and not the green, a selected
// message of someone else in the dark takes the own green at half strength, and a message both
// selected and highlighted takes the highlight's blue, about (175, 205, 228) over the light
// backdrop.
INSTANTIATE_TEST_SUITE_P(
    States, BubbleLook,
    ::testing::Values(
        LookCase{"Others", false, false, false, false, false, Qt::white},
        LookCase{"Own", false, true, false, false, false, QColor::fromRgba(0xFFD9FDD3)},
        LookCase{"OwnDark", true, true, false, false, false, QColor::fromRgba(0xFF005C4B)},
        LookCase{"OthersDark", true, false, false, false, false, QColor::fromRgba(0xFF1E1E1E)},
        LookCase{"Deleted", false, false, true, false, false, QColor::fromRgba(0xFF9E9E9E)},
        LookCase{"DeletedDark", true, true, true, false, false, QColor::fromRgba(0xFF424242)},
        LookCase{"Selected", false, true, false, true, false, over(QColor::fromRgba(0xFFD9FDD3), 0.4, false)},
        LookCase{"SelectedDark", true, false, false, true, false, over(QColor::fromRgba(0xFF005C4B), 0.5, true)},
        LookCase{"HighlightWinsOverSelection", false, false, false, true, true,
                 over(QColor(0x21, 0x96, 0xF3), 0.3, false)},
        LookCase{"HighlightedDark", true, true, false, false, true, over(Qt::white, 0.2, true)}),
    [](const auto& info) { return std::string(info.param.name); });

// The editor lies over the hovered text and receives the wheel first. If it kept the event, the
// list would stand still whenever the pointer rested on a text.
TEST_F(MessageBubbles, TheWheelOverATextScrollsTheList) {
  MessageList list;
  for (int i = 1; i <= 60; ++i)
    list.append(make({.messageId = i, .senderId = kAnn, .storedMessageText = QStringLiteral("Message %1").arg(i)}));
  load(list);
  // The last row is used because the list stands at its end after loading; rows further up are
  // outside the viewport and could not be hovered.
  const int last = int(model.rowCount()) - 1;
  const QPoint text = pointOf(last, Part::Text);
  hover(text);
  QTextEdit* editor = view.textEditor();
  ASSERT_TRUE(editor->isVisible());
  const int bottom = view.verticalScrollBar()->value();
  // Above zero means that sixty messages overflow the viewport and there is room to scroll up;
  // otherwise the final comparison could not hold.
  ASSERT_GT(bottom, 0);
  const QPoint inEditor = editor->viewport()->mapFrom(view.viewport(), text);
  // An angle delta of +120 is one notch away from the user, which scrolls towards the start and so
  // lowers the scroll bar's value.
  QWheelEvent wheel(QPointF(inEditor), QPointF(editor->viewport()->mapToGlobal(inEditor)), QPoint(), QPoint(0, 120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(editor->viewport(), &wheel);
  EXPECT_LT(view.verticalScrollBar()->value(), bottom);
}

TEST_F(MessageBubbles, RowsHaveNoWidgetsOfTheirOwnWhateverTheHistory) {
  // Mixes the kinds by remainder so that a widget made for any of them would show in the count.
  // Message 30, for instance, is Ann's, has bold text, is the file f30.pdf and replies to message
  // 29.
  const auto history = [](int count) {
    MessageList list;
    for (int i = 1; i <= count; ++i)
      list.append(make({.messageId = i,
                        .senderId = i % 2 ? kMe : kAnn,
                        .storedMessageText = i % 3 ? QStringLiteral("text %1 https://x.org/%1").arg(i)
                                                   : QStringLiteral("*bold* %1").arg(i),
                        .messageType = i % 10 ? QStringLiteral("TEXT") : QStringLiteral("FILE"),
                        .fileName = i % 10 ? std::optional<QString>() : QStringLiteral("f%1.pdf").arg(i),
                        .replyToMessageId = i % 3 == 0 ? std::optional<qint64>(i - 1) : std::nullopt}));
    return list;
  };
  // Hovers before counting, so the text editor is in use for both counts. The last rows, 1000 and
  // 10000, are of the same kind: both divide by 10 and leave 1 when divided by 3, so each is a
  // file with a link in its text.
  const auto widgetsAfterHover = [this] {
    hover(pointOf(int(model.rowCount()) - 1, Part::Text));
    EXPECT_TRUE(view.textEditor()->isVisible());
    return view.findChildren<QWidget*>().size();
  };
  load(history(1000));
  const qsizetype withThousand = widgetsAfterHover();
  hub.setMessages({});
  deliverEvents();
  load(history(10000));
  // Makes sure the larger history really arrived in full; with fewer rows, equal widget counts
  // would prove little.
  ASSERT_EQ(model.rowCount(), 10000);
  // Equality, not a limit: ten times the rows may not add even one widget.
  EXPECT_EQ(widgetsAfterHover(), withThousand);
}

namespace {

struct ShotCase {
  int width;
  bool dark;
};

// Does not derive from MessageBubbles, because the test needs a window and view of its own size
// for each case. It therefore has to reset the shared look and hub itself.
class BubbleScreenshots : public ::testing::TestWithParam<ShotCase> {
 protected:
  // The model and view are locals of the test and already gone at this point; what is cleared here
  // is the state that outlives them.
  void TearDown() override {
    RootAppearance::instance().apply(false, 1.0);
    ChatStreamService::instance().setMessages({});
    ChatStreamService::instance().setChatId(std::nullopt);
    deliverEvents();
  }
};

// One of every kind of bubble: others' and own texts (sent, delivered, read),
// group names, quotes of a text, a picture and a file, files with and
// without size and saved, a picture, emphasis, links and emoji, a long text
// closed and open, an edited, a deleted, a selected and a highlighted message,
// and markup shown as typed.
MessageList everyKind() {
  // The ids in this list are relied on by the test below: 6 is marked as saved, 10 is opened, 14
  // and 15 are selected and 16 is highlighted. Renumbering a message moves its state to another
  // bubble.
  const QString ann = QStringLiteral("Ann Lee");
  return {
      make({.messageId = 1,
            .senderId = kAnn,
            .storedMessageText = "Good morning! 👋😊",
            .sentTime = "2024-03-11T07:00:00",
            .userFullName = ann}),
      make({.messageId = 2,
            .senderId = kMe,
            .storedMessageText = "Morning. *Bold*, _italic_ and *_both_*; see https://example.com/agenda, please.",
            .sentTime = "2024-03-11T07:05:00",
            .deliveredTime = "2024-03-11T07:05:01",
            .readTime = "2024-03-11T07:06:00"}),
      make({.messageId = 3,
            .senderId = "77",
            .storedMessageText = "I'll bring the slides",
            .sentTime = "2024-03-12T09:00:00",
            .userFullName = "Bo Chen"}),
      make({.messageId = 4,
            .senderId = kMe,
            .storedMessageText = "Great, thanks",
            .sentTime = "2024-03-12T09:02:00",
            .deliveredTime = "2024-03-12T09:02:01",
            .replyToMessageId = 3,
            .replyToSenderName = "Bo Chen",
            .replyToMessageText = "I'll bring the slides"}),
      make({.messageId = 5,
            .senderId = kAnn,
            .storedMessageText = "",
            .sentTime = "2024-03-13T08:00:00",
            .messageType = "FILE",
            .fileName = "Quarterly report 2024 with a rather long name.pdf",
            .filePath = "/files/report.pdf",
            .fileSize = 1572864,
            .userFullName = ann}),
      make({.messageId = 6,
            .senderId = kMe,
            .storedMessageText = "the sheet",
            .sentTime = "2024-03-13T08:01:00",
            .messageType = "FILE",
            .fileName = "budget.xlsx",
            .filePath = "/files/budget.xlsx"}),
      make({.messageId = 7,
            .senderId = kAnn,
            .storedMessageText = "From the trip",
            .sentTime = "2024-03-13T08:02:00",
            .messageType = "IMAGE",
            .fileName = "beach.jpg",
            .filePath = "/files/beach.jpg",
            .fileSize = 204800,
            .userFullName = ann}),
      make({.messageId = 8,
            .senderId = kMe,
            .storedMessageText = "Lovely",
            .sentTime = "2024-03-13T08:03:00",
            .replyToMessageId = 7,
            .replyToSenderName = ann,
            .replyToMessageType = "IMAGE",
            .replyToFilePath = "/files/beach.jpg"}),
      make({.messageId = 9,
            .senderId = kAnn,
            .storedMessageText = twelveLines(),
            .sentTime = "2024-03-13T08:04:00",
            .userFullName = ann}),
      make({.messageId = 10, .senderId = kMe, .storedMessageText = twelveLines(), .sentTime = "2024-03-13T08:05:00"}),
      make({.messageId = 11,
            .senderId = kAnn,
            .storedMessageText = "Fixed the typo",
            .sentTime = "2024-03-13T08:06:00",
            .isModified = true,
            .userFullName = ann,
            .replyToSenderName = "Unknown",
            .replyToMessageType = "FILE"}),
      make({.messageId = 12,
            .senderId = kAnn,
            .storedMessageText = "gone",
            .sentTime = "2024-03-13T08:07:00",
            .isDeleted = true,
            .userFullName = ann}),
      make({.messageId = 13,
            .senderId = kMe,
            .storedMessageText = "also gone",
            .sentTime = "2024-03-13T08:08:00",
            .isDeleted = true,
            .isModified = true}),
      make({.messageId = 14,
            .senderId = kAnn,
            .storedMessageText = "Selected message",
            .sentTime = "2024-03-13T08:09:00",
            .userFullName = ann}),
      make(
          {.messageId = 15, .senderId = kMe, .storedMessageText = "Selected, mine", .sentTime = "2024-03-13T08:10:00"}),
      make({.messageId = 16,
            .senderId = kAnn,
            .storedMessageText = "Highlighted after a jump",
            .sentTime = "2024-03-13T08:11:00",
            .userFullName = ann}),
      make({.messageId = 17, .senderId = kMe, .storedMessageText = kMarkup, .sentTime = "2024-03-13T08:12:00"}),
  };
}

}  // namespace

TEST_P(BubbleScreenshots, EveryKindOfBubble) {
  const ShotCase shot = GetParam();
  RootAppearance::instance().apply(shot.dark, 1.0);
  // Sets the time to the afternoon of the last day in the conversation, so that wording relative
  // to now would come out the same on each run.
  ManualClock clock(QDateTime(QDate(2024, 3, 13), QTime(15, 0)));
  ChatStreamService& hub = ChatStreamService::instance();
  MessageListModel model(hub);
  model.setCurrentUserId(kMe);
  MessageRowState state;
  // Row state goes by id and not by row, so it can be set before the messages exist. Message 9 has
  // the same text as 10 and stays closed for comparison.
  state.setExpanded(10, true);
  state.setSelectedIds({QStringLiteral("14"), QStringLiteral("15")});
  state.setHighlightedId(16);
  state.setDownloadedIds({QStringLiteral("6")});
  // A window of a phone's height; the list in it is as long as the
  // conversation, so that one picture holds every bubble.
  QWidget window;
  window.resize(shot.width, 812);
  // The window owns the view through its parent link and deletes it. As the window is declared
  // after the model and state, the view is gone before they are.
  auto* list = new MessageListView(&window);
  MessageListView& view = *list;
  view.setChatType(ChatType::GROUP);
  view.setMessageModel(&model);
  view.setRowState(&state);
  view.setGeometry(0, 0, shot.width, 812);
  window.show();
  hub.setMessages(everyKind(), kAnn, ChatType::USER);
  deliverEvents();
  // visualRect also gives heights for rows outside the viewport, so they can be summed while the
  // window is still 812 high. The width stays the same afterwards, so the wrapping and heights
  // should hold when the view grows.
  int height = 0;  // the whole conversation in one picture
  for (int r = 0; r < model.rowCount(); ++r) height += view.visualRect(view.model()->index(r, 0)).height();
  view.setGeometry(0, 0, shot.width, height);
  deliverEvents();
  // The list may still stand where it was scrolled to before it grew; the picture has to begin
  // with the first message.
  view.verticalScrollBar()->setValue(0);
  deliverEvents();
  // Width and look are both in the name, so the eight cases do not overwrite one another's
  // pictures.
  const QString name = QStringLiteral("message_bubbles_%1_%2").arg(shot.width).arg(shot.dark ? "dark" : "light");
  EXPECT_TRUE(isAPicture(saveScreenshot(&view, name)));
}

INSTANTIATE_TEST_SUITE_P(Widths, BubbleScreenshots,
                         ::testing::Values(ShotCase{375, false}, ShotCase{375, true}, ShotCase{768, false},
                                           ShotCase{768, true}, ShotCase{1024, false}, ShotCase{1024, true},
                                           ShotCase{1600, false}, ShotCase{1600, true}),
                         [](const auto& info) {
                           // Gives names such as "375Dark". The width alone would occur twice, and
                           // GoogleTest requires unique names within a suite.
                           return std::to_string(info.param.width) + (info.param.dark ? "Dark" : "Light");
                         });
