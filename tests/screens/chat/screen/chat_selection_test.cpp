// Selecting, the floating menu, copying, and jumping to a quoted message.
#include "chat_screen_fixture.h"

#include <QMenu>
#include <QScrollBar>
#include <QWidgetAction>

#include "chat/chat_app_bar_widget.h"
#include "chat/chat_detail_rules.h"
#include "chat/deleted_message_sheet.h"
#include "support/fakes/fake_clipboard.h"

namespace {

// Long presses and taps change the list of selected ids, and the tests read what the app bar, the
// input bar, the clipboard, the share sheet and the dialogs make of it. ChatSelection seeds six
// messages, while ChatSelectionPlaces seeds its own number and measures where rows and menu
// entries stand. A message altered in the fake service's state reaches the screen with the next
// load, so those tests reload and wait before they press. The flash of a quoted message runs on a
// clock that the test advances itself.
class ChatSelection : public ChatScreenTest {
 protected:
  void SetUp() override {
    ChatScreenTest::SetUp();
    ids = seed(6);
    screen = openLoaded();
  }
  // Flattens a menu into strings that can be compared: the data of each action, and a bar for a
  // separator. Using the data instead of the label keeps a change of wording from breaking the
  // checks of contents and order.
  static QStringList entries(QMenu* menu) {
    QStringList values;
    for (QAction* action : menu->actions())
      values.append(action->isSeparator() ? QStringLiteral("|") : action->data().toString());
    return values;
  }
  QList<qint64> ids;
  ChatDetailScreen* screen = nullptr;
};

TEST_F(ChatSelection, ALongPressStartsSelectingAndTapsGoOnUntilTheLastIsTakenAway) {
  ChatAppBarWidget* bar = screen->view()->appBar();
  longPress(screen, ids[2]);
  EXPECT_EQ(screen->selectedMessageIds(), QStringList{QString::number(ids[2])});
  EXPECT_FALSE(screen->findChild<ChatInputWidget*>()->isVisible());
  EXPECT_EQ(bar->menuEntries(), (QStringList{"share", "delete"}));
  EXPECT_TRUE(bar->replyButton()->isVisible());
  tapMessage(screen, ids[1]);
  // The ids come in the order of selecting and not in list order: ids[2] was held first, ids[1]
  // tapped second.
  EXPECT_EQ(screen->selectedMessageIds(), (QStringList{QString::number(ids[2]), QString::number(ids[1])}));
  // A reply needs a single message, so its button goes away at two.
  EXPECT_FALSE(bar->replyButton()->isVisible());
  // Takes the partner's message out and leaves ids[1], the user's own, which is why edit joins the
  // menu now and was missing while ids[2] stood alone.
  tapMessage(screen, ids[2]);
  EXPECT_EQ(bar->menuEntries(), (QStringList{"edit", "share", "delete"}));
  // Taking the last one away ends the mode by itself: the input bar and the ordinary menu return
  // without a cancel.
  tapMessage(screen, ids[1]);
  EXPECT_TRUE(screen->selectedMessageIds().isEmpty());
  EXPECT_TRUE(screen->findChild<ChatInputWidget*>()->isVisible());
  EXPECT_EQ(bar->menuEntries(), (QStringList{"refresh", "delete_all"}));
}

TEST_F(ChatSelection, WithAReplyUnderWayATapMovesTheReply) {
  screen->startReplying(ids[0]);
  tapMessage(screen, ids[4]);
  // Stops the test before the pointer is read if the tap had dropped the reply instead of moving
  // it.
  ASSERT_NE(screen->replyingTo(), nullptr);
  EXPECT_EQ(screen->replyingTo()->messageId, ids[4]);
  EXPECT_TRUE(screen->selectedMessageIds().isEmpty());
}

TEST_F(ChatSelection, CopyTakesTheSelectedTextsInListOrderWithRealLineBreaks) {
  // The doubled backslash stores a backslash followed by the letter n, two characters and no line
  // break. Copying turns the pair into a real break, so "two" and "lines" end up on separate lines
  // of the clipboard.
  state().messages.editable(ids[3])->text = QStringLiteral("two\\nlines");
  // The changed text sits in the fake service until the messages are loaded again, and
  // finishLoad() waits for that before the press.
  startDetached(screen->loadMessages(), "reload");
  finishLoad(screen);
  // Selected from the bottom up, ids[3] before ids[0], and still the copy begins with Message 1:
  // the texts are put in list order, unlike selectedMessageIds().
  longPress(screen, ids[3]);
  tapMessage(screen, ids[0]);
  screen->copySelectedMessages();
  EXPECT_EQ(fakes.clipboard->text(), QStringLiteral("Message 1\ntwo\nlines"));
  EXPECT_EQ(notices, (QList<Notice>{success("2 message(s) copied")}));
  EXPECT_TRUE(screen->selectedMessageIds().isEmpty());
}

TEST_F(ChatSelection, TheFloatingMenuOffersEditAndInfoOnlyForOwnMessages) {
  // The seeded messages alternate: the partner's first, then the user's own.
  const struct {
    qint64 id;
    QStringList entries;
  } rows[] = {{ids[0], {"delete", "copy", "forward", "share"}},
              {ids[1], {"edit", "delete", "copy", "forward", "share", "|", "info"}},
              {ids[4], {"delete", "copy", "forward", "share"}}};
  for (const auto& row : rows) {
    // Emits the list's signal as a click would, so the screen's own handler decides from the
    // message which entries the menu gets.
    emit screen->view()->list()->floatingMenuRequested(shown(screen, row.id), screen->mapToGlobal(QPoint(40, 40)));
    QMenu* menu = nullptr;
    // The signal hands back no menu, so it is looked for among the screen's children. Visibility
    // tells the one just opened from others that exist but are closed.
    for (QMenu* candidate : screen->findChildren<QMenu*>())
      if (candidate->isVisible()) menu = candidate;
    ASSERT_NE(menu, nullptr) << row.id;
    EXPECT_EQ(entries(menu), row.entries) << row.id;
    menu->close();
    // Carries out deletions posted by deleteLater() at once, so that a menu closed for this row is
    // not met again in the search for the next.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

TEST_F(ChatSelection, CopyFromTheFloatingMenuCopiesTheWholeSelection) {
  longPress(screen, ids[0]);
  longPress(screen, ids[2]);
  // Built directly and not shown, so no click can close it and the test has to delete it itself.
  // It is built for ids[0], yet copy takes the other selected message as well.
  QMenu* menu = screen->buildFloatingMenu(shown(screen, ids[0]), false);
  for (QAction* action : menu->actions())
    if (action->data() == QStringLiteral("copy")) action->trigger();
  EXPECT_EQ(fakes.clipboard->text(), QStringLiteral("Message 1\nMessage 3"));
  delete menu;
}

TEST_F(ChatSelection, ADeletedMessageOpensItsSheetAndIsNeverSelected) {
  state().messages.editable(ids[1])->deleted = true;
  startDetached(screen->loadMessages(), "reload");
  finishLoad(screen);
  // A tap leaves the deleted message alone; it is the long press, which would select any other
  // message here, that brings the sheet.
  tapMessage(screen, ids[1]);
  EXPECT_FALSE(navigator->isDialogOnTop());
  longPress(screen, ids[1]);
  EXPECT_TRUE(screen->selectedMessageIds().isEmpty());
  // Asserted without a wait: the sheet has to be up by the time longPress() returns.
  ASSERT_TRUE(navigator->isDialogOnTop());
  auto* sheet = navigator->findChild<DeletedMessageSheet*>(QStringLiteral("deletedMessageSheet"));
  ASSERT_NE(sheet, nullptr);
  QTest::mouseClick(sheet->deleteButton(), Qt::LeftButton);
  // The delete button of the sheet leads to a question first. The test ends there by answering no.
  ASSERT_TRUE(waitUntil([this] { return confirmation() != nullptr; }));
  answerConfirmation(false);
}

TEST_F(ChatSelection, JumpingToAQuotedMessageFlashesItForTwoSeconds) {
  screen->scrollToMessage(ids[1]);
  EXPECT_EQ(screen->highlightedMessageId(), ids[1]);
  // The flash of ids[1] would end at 2000 ms. The second jump comes at 1500 and so runs until
  // 3500. At 2100 the first flash's time is over and ids[2] must still be lit; at 3600 nothing is.
  clock.advance(std::chrono::milliseconds(1500));
  screen->scrollToMessage(ids[2]);
  clock.advance(std::chrono::milliseconds(600));
  EXPECT_EQ(screen->highlightedMessageId(), ids[2]);  // the earlier flash's end changes nothing
  clock.advance(std::chrono::milliseconds(1500));
  EXPECT_EQ(screen->highlightedMessageId(), std::nullopt);
}

TEST_F(ChatSelection, AQuotedMessageThatIsNotLoadedIsNotFound) {
  // An id that seed() did not hand out: the screen warns and starts no flash.
  screen->scrollToMessage(123'456'789);
  EXPECT_EQ(notices, (QList<Notice>{warning("Message not found")}));
  EXPECT_EQ(screen->highlightedMessageId(), std::nullopt);
}

TEST_F(ChatSelection, SharingSeveralSharesTheirTextsOrSaysThereIsNone) {
  longPress(screen, ids[0]);
  longPress(screen, ids[3]);
  screen->view()->appBar()->choose("share");
  deliver();
  ASSERT_EQ(fakes.shareSheet->shared.size(), 1);
  // Sharing puts an empty line between the texts, while copying joins them with a single line
  // break.
  EXPECT_EQ(fakes.shareSheet->shared.front().text, QStringLiteral("Message 1\n\nMessage 4"));
  EXPECT_EQ(fakes.shareSheet->shared.front().subject, QStringLiteral("Shared Messages"));
  EXPECT_TRUE(screen->selectedMessageIds().isEmpty());
}

}  // namespace

namespace {

// Has no SetUp of its own because its tests need different amounts: forty messages to scroll
// through, and two for a menu.
class ChatSelectionPlaces : public ChatScreenTest {
 protected:
  // Where each row stands in the window.
  static QList<int> rowTops(ChatDetailScreen* screen) {
    // Collects the tops of the rows in view, from the first to the last. Comparing two such lists
    // catches a shift by one pixel as well as a row that enters or leaves the view.
    MessageListView* list = screen->view()->list();
    QList<int> tops;
    for (int row = 0; row < list->model()->rowCount(); ++row) {
      // The viewport changes its size when the input bar goes, so a position inside it is no fixed
      // measure. The tops are therefore mapped to the window.
      const QRect rect = list->visualRect(list->model()->index(row, 0));
      if (rect.intersects(list->viewport()->rect()))
        tops.append(list->viewport()->mapTo(screen->window(), rect.topLeft()).y());
    }
    return tops;
  }
  // Handling one event can post another, such as a layout that leads to a scroll and a repaint, so
  // a single pass could leave the rows half settled.
  static void settle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  }
};

// At the newest message, and higher up in the history.
TEST_F(ChatSelectionPlaces, NoMessageMovesWhenTheInputBarGoesAndComesBack) {
  const QList<qint64> ids = seed(40);
  ChatDetailScreen* screen = openLoaded();
  settle();
  QScrollBar* bar = screen->view()->list()->verticalScrollBar();
  // Both places are needed. At the very bottom a taller viewport lowers the scroll bar's maximum,
  // which pulls the value down with it; 300 above, the value stays within the range and is not
  // forced to change.
  for (const int fromBottom : {0, 300}) {
    bar->setValue(bar->maximum() - fromBottom);
    settle();
    const QList<int> before = rowTops(screen);
    // Two empty lists would compare equal and prove nothing.
    ASSERT_FALSE(before.isEmpty());
    longPress(screen, ids[38]);
    settle();
    ASSERT_FALSE(screen->view()->input()->isVisible());
    EXPECT_EQ(rowTops(screen), before) << fromBottom << " above the bottom, selecting";
    tapMessage(screen, ids[38]);
    settle();
    ASSERT_TRUE(screen->view()->input()->isVisible());
    EXPECT_EQ(rowTops(screen), before) << fromBottom << " above the bottom, done";
  }
}

TEST_F(ChatSelectionPlaces, TheFloatingMenuHasRowsOf48AndARedDelete) {
  const QList<qint64> ids = seed(2);
  ChatDetailScreen* screen = openLoaded();
  // ids[1] is the user's own message, so the menu is built with true and gets edit and info too.
  QMenu* menu = screen->buildFloatingMenu(shown(screen, ids[1]), true);
  int rows = 0;
  for (QAction* action : menu->actions()) {
    if (action->isSeparator()) continue;
    // The rows are widgets inside widget actions, which is what lets the test measure a height and
    // read a style for a single entry.
    auto* entry = qobject_cast<QWidgetAction*>(action);
    ASSERT_NE(entry, nullptr) << action->text().toStdString();
    QWidget* row = entry->defaultWidget();
    // The menu has not been shown, so a row may have no height yet; its minimum height is taken in
    // that case.
    EXPECT_EQ(row->height() > 0 ? row->height() : row->minimumHeight(), 48) << action->text().toStdString();
    auto* label = row->findChild<QLabel*>(QStringLiteral("popupItemLabel"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), action->text());
    if (action->data() == QStringLiteral("delete"))
      EXPECT_EQ(label->styleSheet(), QStringLiteral("color:#e16b6b;"));
    else
      EXPECT_NE(label->styleSheet(), QStringLiteral("color:#e16b6b;"));
    ++rows;
  }
  // Edit, delete, copy, forward, share and info; the separator is skipped above. The count also
  // makes sure that the loop checked something.
  EXPECT_EQ(rows, 6);
  delete menu;
}

}  // namespace

// The sheet lies along the bottom edge across the whole width, its entries in
// it whole at any font scale; a press beside it closes it without deleting.
TEST_F(ChatSelection, TheDeletedMessagesSheetRisesFromTheBottomAndHoldsItsEntries) {
  state().messages.editable(ids[1])->deleted = true;
  startDetached(screen->loadMessages(), "reload");
  finishLoad(screen);
  for (const double scale : {1.0, 1.5}) {
    SCOPED_TRACE(scale);
    RootAppearance::instance().apply(false, scale);
    longPress(screen, ids[1]);
    auto* sheet = navigator->findChild<DeletedMessageSheet*>(QStringLiteral("deletedMessageSheet"));
    ASSERT_NE(sheet, nullptr);
    // Layout requests are posted and not carried out at once, so they are flushed before the panel
    // and its entries are measured.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    const QRect panel = sheet->panelRect();
    EXPECT_EQ(sheet->size(), navigator->size());
    EXPECT_EQ(panel.left(), 0);
    EXPECT_EQ(panel.width(), sheet->width());
    // QRect::bottom() is top plus height minus one: a panel flush with the edge of a sheet 800
    // high ends at 799.
    EXPECT_EQ(panel.bottom(), sheet->height() - 1) << "along the bottom edge";
    for (QPushButton* entry : {sheet->deleteButton(), sheet->cancelButton()}) {
      SCOPED_TRACE(entry->text().toStdString());
      const QRect shown(entry->mapTo(sheet, QPoint(0, 0)), entry->size());
      EXPECT_TRUE(panel.contains(shown));
      // Larger letters raise the size hint, so an entry that kept its height at scale 1.5 would
      // fail here.
      EXPECT_GE(entry->height(), entry->sizeHint().height());
      // The size follows from the window's width first, is then multiplied by the font scale, and
      // is made a whole number last; rounding earlier could give a different pixel size.
      EXPECT_EQ(entry->font().pixelSize(),
                wholePixelSize(chat_detail_rules::responsiveTextSize(13, navigator->width()) * scale));
    }
    EXPECT_EQ(sheet->deleteButton()->text(), QStringLiteral("Delete Message"));
    EXPECT_EQ(sheet->cancelButton()->text(), QStringLiteral("Cancel"));
    // Ten pixels below the top, half way across. The sheet fills the whole navigator, so a press
    // beside the panel still lands on the sheet, which has to close itself.
    QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(sheet->width() / 2, 10));
    ASSERT_TRUE(waitUntil([this] { return !navigator->isDialogOnTop(); }));
    EXPECT_EQ(confirmation(), nullptr);
    // Removes the closed sheet before the next round, where findChild() could otherwise return it
    // under the same object name.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  RootAppearance::instance().apply(false, 1.0);
}
