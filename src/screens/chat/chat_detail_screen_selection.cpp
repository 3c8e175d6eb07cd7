// The selection, the floating menu beside a selected message, the sheet of a
// deleted message, copying, and jumping to a quoted message.
#include <QMenu>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollBar>

#include "chat/chat_detail_rules.h"
#include "chat/chat_detail_screen.h"
#include "chat/chat_detail_view.h"
#include "chat/deleted_message_sheet.h"
#include "chat/popup_item.h"
#include "desktop/clipboard.h"
#include "lists/message_list_model.h"
#include "lists/message_list_view.h"
#include "lists/message_row_state.h"
#include "look/app_theme.h"
#include "look/notice_kind.h"
#include "navigation/navigator.h"
#include "support/service_registry.h"

namespace rules = chat_detail_rules;

namespace {

constexpr std::chrono::milliseconds kHighlightDuration{2000};

}  // namespace

// Selecting 7, then 9, then 7 again leaves only 9. The ids are kept as text and in the order they
// were picked.
void ChatDetailScreen::toggleMessageSelection(std::optional<qint64> messageId) {
  if (!messageId) return;
  const QString id = QString::number(*messageId);
  // removeOne tells whether the id was there, so one call both tests and deselects, and an id
  // cannot be entered twice.
  if (!m_selectedMessageIds.removeOne(id)) m_selectedMessageIds.append(id);
  rebuild();
}

void ChatDetailScreen::clearSelection() {
  m_selectedMessageIds.clear();
  rebuild();
}

// A tap only means something in a mode: while messages are selected it changes the selection, and
// while a reply is open it moves the reply to the tapped message. Selection comes first when both
// are on.
void ChatDetailScreen::onMessageTapped(const MessagePtr& message) {
  if (!message || !message->messageId || message->isDeleted.value_or(false)) return;
  if (!m_selectedMessageIds.isEmpty())
    toggleMessageSelection(message->messageId);
  else if (m_replyingTo)
    startReplying(*message->messageId);
}

// This is how a selection starts, since a tap does nothing to an empty one. A deleted message
// cannot be selected this way and gets its own sheet.
void ChatDetailScreen::onMessageLongPressed(const MessagePtr& message, const QPoint&) {
  if (!message || !message->messageId) return;
  if (message->isDeleted.value_or(false))
    showDeletedMessageOptions(message);
  else
    toggleMessageSelection(message->messageId);
}

void ChatDetailScreen::showDeletedMessageOptions(const MessagePtr& message) {
  if (!message || !message->messageId || !navigator()) return;
  // Only the id goes into the handler, so the delete finds the message in whatever list is current
  // when the button is pressed.
  const qint64 id = *message->messageId;
  auto* sheet = new DeletedMessageSheet(windowWidth());
  // The sheet closes first; the confirmation then opens in its place.
  connect(sheet->deleteButton(), &QPushButton::clicked, this, [this, id] { confirmAndDeleteMessage(id); });
  Navigator::DialogOptions options;
  options.barrierDismissible = true;
  navigator()->openDialog(sheet, options);
}

// The entries carry their value as action data, and the single handler below chooses by it, so a
// renamed value must change in both places. An own message gets six entries, another's four:
// delete, copy, forward and share.
QMenu* ChatDetailScreen::buildFloatingMenu(const MessagePtr& message, bool mine) {
  auto* menu = new QMenu(this);
  const double size = rules::responsiveTextSize(13, windowWidth());
  const QColor text = AppTheme::getTextColor(true);
  auto add = [&](const QString& value, const QString& icon, const QString& label, const QColor& colour) {
    return addPopupItem(menu, value, icon, label, colour, colour, size);
  };
  if (mine) add(QStringLiteral("edit"), QStringLiteral("edit"), QStringLiteral("Edit"), text);
  add(QStringLiteral("delete"), QStringLiteral("delete"), QStringLiteral("Delete"), noticeColour(NoticeKind::Failure));
  add(QStringLiteral("copy"), QStringLiteral("content_copy"), QStringLiteral("Copy"), text);
  add(QStringLiteral("forward"), QStringLiteral("forward"), QStringLiteral("Forward"), text);
  add(QStringLiteral("share"), QStringLiteral("share"), QStringLiteral("Share"), text);
  if (mine) {
    menu->addSeparator();
    add(QStringLiteral("info"), QStringLiteral("info_outline"), QStringLiteral("Info"), text);
  }
  const std::optional<qint64> id = message ? message->messageId : std::nullopt;
  // The captured pointer keeps the record alive while the menu is open, even if the list is
  // replaced meanwhile.
  connect(menu, &QMenu::triggered, this, [this, message, id](QAction* action) {
    const QString value = action->data().toString();
    if (!id) return;
    if (value == QLatin1String("edit")) {
      startEditingMessage(*id);
    } else if (value == QLatin1String("delete")) {
      // The delete works by id and does not need the selection.
      clearSelection();
      confirmAndDeleteMessage(*id);
    } else if (value == QLatin1String("copy")) {
      // Copies the selection, not the message the menu was built for; with nothing selected it
      // does nothing. It clears the selection itself.
      copySelectedMessages();
    } else if (value == QLatin1String("forward")) {
      // Forwarding takes its messages from the selection, so this one must be in it. A toggle
      // would deselect it if it already was.
      if (!m_selectedMessageIds.contains(QString::number(*id))) m_selectedMessageIds.append(QString::number(*id));
      rebuild();
      forwardSelectedMessages();
    } else if (value == QLatin1String("share")) {
      shareMessage(message);
      clearSelection();
    } else if (value == QLatin1String("info")) {
      openMessageInfo(message);
    }
  });
  return menu;
}

void ChatDetailScreen::showFloatingMenu(const MessagePtr& message, const QPoint& globalPosition) {
  if (!message) return;
  QMenu* menu = buildFloatingMenu(message, isMine(*message));
  // The screen is the menu's parent, so without this each opened menu would stay in memory until
  // the screen goes.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  // popup returns at once; the chosen entry arrives later through the triggered signal.
  menu->popup(globalPosition);
}

void ChatDetailScreen::copySelectedMessages() {
  if (m_selectedMessageIds.isEmpty()) return;
  // The notice below counts these texts, not the selected ids. If there are none, the selection
  // stays and no notice is shown.
  const QStringList texts = rules::copyTexts(m_messages, m_selectedMessageIds);
  if (texts.isEmpty()) return;
  if (auto* clipboard = ServiceRegistry::instance().find<platform::Clipboard>())
    clipboard->setText(texts.join(QLatin1Char('\n')));
  showSnackbar(QString::number(texts.size()) + QStringLiteral(" message(s) copied"), NoticeKind::Success);
  clearSelection();
}

void ChatDetailScreen::scrollToMessage(qint64 messageId) {
  const int row = m_model->rowOf(messageId);
  // The message has to be in the rows and in the list. A quoted message older than the loaded
  // pages ends here with the notice, as no further page is fetched for it.
  if (row < 0 || !rules::findMessage(m_messages, messageId)) {
    showSnackbar(QStringLiteral("Message not found"), NoticeKind::Warning);
    return;
  }
  MessageListView* list = m_view->list();
  QScrollBar* bar = list->verticalScrollBar();
  const QRect rowRect = list->visualRect(list->model()->index(row, 0));
  int target = 0;
  if (rowRect.isValid()) {
    // Puts the row's middle in the middle of the view: at position 1000, with the row's middle at
    // 900 in a view 600 high, the target is 1000 + 900 - 300 = 1600.
    target = bar->value() + rowRect.center().y() - list->viewport()->height() / 2;
  } else {
    // The row has no valid rectangle yet, so its place is estimated from the bottom: row 10 of 50
    // messages has 39 below it. The estimate may be rough, because the handlers below correct it.
    const int fromNewest = static_cast<int>(m_messages.size()) - row - 1;
    target = bar->maximum() - fromNewest * rules::kEstimatedRowHeight;
  }
  QPropertyAnimation* animation = animateScroll(bar, target, QEasingCurve::InOutCubic);
  // Rows coming into sight on the way are measured and can move the quoted
  // one: the scroll keeps aiming at its middle and ends there.
  const QPersistentModelIndex quoted(list->model()->index(row, 0));
  const auto middleOfQuoted = [list, bar, quoted] {
    const QRect rect = list->visualRect(quoted);
    // A row near either end of the list cannot be centred, so the target stays within the bar's
    // range.
    return std::clamp(bar->value() + rect.center().y() - list->viewport()->height() / 2, bar->minimum(),
                      bar->maximum());
  };
  // The animation is the connection's context, so the correction stops when the animation is
  // deleted.
  connect(bar, &QScrollBar::rangeChanged, animation, [animation, quoted, middleOfQuoted] {
    if (quoted.isValid()) animation->setEndValue(middleOfQuoted());
  });
  connect(animation, &QAbstractAnimation::finished, bar, [bar, quoted, middleOfQuoted] {
    if (quoted.isValid()) bar->setValue(middleOfQuoted());
  });
  triggerHighlight(messageId);
}

void ChatDetailScreen::triggerHighlight(qint64 messageId) {
  m_highlightedMessageId = messageId;
  rebuild();
  // The timer can fire after the screen is destroyed, so it holds a guarded pointer.
  QPointer<ChatDetailScreen> screen(this);
  m_highlightTimer = Clock::current().callAfter(kHighlightDuration, [screen, messageId] {
    // A timer left from an earlier highlight must not end a newer one: if 7 is highlighted and
    // then 9 a second later, the timer of 7 finds 9 and leaves it.
    if (!screen || !screen->isStillShown() || screen->m_highlightedMessageId != messageId) return;
    screen->m_highlightTimer.reset();
    screen->m_highlightedMessageId.reset();
    screen->rebuild();
  });
}

void ChatDetailScreen::toggleMessageExpand(qint64 messageId) {
  // Expansion is kept by message id in the row state, not in the message record.
  m_rowState->setExpanded(messageId, !m_rowState->isExpanded(messageId));
}
