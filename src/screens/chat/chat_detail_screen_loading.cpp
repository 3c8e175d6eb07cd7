// The conversation's opening, its full load and paging, the hub's lists as
// they come, and the notices.
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QTimer>

#include "api/auth_api.h"
#include "chat/chat_detail_rules.h"
#include "chat/chat_detail_screen.h"
#include "chat/chat_detail_view.h"
#include "chat/hub_ownership.h"
#include "lists/message_list_model.h"
#include "lists/message_list_view.h"
#include "lists/message_row_state.h"
#include "platform/preference_keys.h"
#include "services/notification_manager.h"
#include "support/async.h"
#include "support/failure.h"
#include "support/log.h"
#include "widgets/snack_bar.h"

namespace rules = chat_detail_rules;

namespace {

// Applies to failed loads too, since the request's error is only met after this wait.
constexpr std::chrono::milliseconds kFullLoadMinimum{800};
constexpr std::chrono::milliseconds kNoticeDuration{2000};

// The chat id is taken by value because a coroutine can outlive its caller's variables. Without
// `before` the call asks for the newest messages, and with it for those older than that id.
QCoro::Task<QJsonValue> requestPage(ChatType type, QString chatId, int limit, std::optional<qint64> before) {
  if (type == ChatType::GROUP) co_return co_await AuthApi::groupMessages(std::move(chatId), limit, before);
  co_return co_await AuthApi::UserMessage(std::move(chatId), limit, before);
}

}  // namespace

QCoro::Task<> ChatDetailScreen::init() {
  auto self = guarded(this);
  m_currentUserId = storedText(preference_keys::userId);
  m_model->setCurrentUserId(m_currentUserId);
  m_downloadedMessageIds = loadDownloadedIds();
  m_rowState->setDownloadedIds(m_downloadedMessageIds);
  if (const std::optional<QString> id = chatId()) {
    // A conversation lying beneath another leaves the hub alone here, or the one above would lose
    // its chat.
    if (ownsHub()) m_chatStreamService.setChatId(*id, m_chatType);
    co_await NotificationManager::instance().clearChatNotifications(*id);
    // The screen can be left or destroyed during any wait, so the guard is asked before members
    // are touched again.
    if (!self.shown()) co_return;
  }
  co_await self->loadMessages();
}

// Replaces the list with the newest page. While the screen is still shown, every way out emits
// loadFinished, including the one without a chat id.
QCoro::Task<> ChatDetailScreen::loadMessages() {
  auto self = guarded(this);
  if (!self.shown()) co_return;
  m_isLoading = true;
  m_errorMessage.reset();
  rebuild();
  try {
    m_currentUserId = storedText(preference_keys::userId);
    m_model->setCurrentUserId(m_currentUserId);
    const std::optional<QString> id = chatId();
    if (!id) {
      m_isLoading = false;
      m_errorMessage = QStringLiteral("Invalid chat ID");
      rebuild();
      emit loadFinished();
      co_return;
    }
    // The request and the minimum wait run together; the load ends when both have.
    QCoro::Task<QJsonValue> request = requestPage(m_chatType, *id, rules::kPageSize, std::nullopt);
    QCoro::Task<> minimum = Clock::current().sleep(kFullLoadMinimum);
    // Both tasks are already running, so waiting for the minimum first costs nothing: an answer
    // after 300 ms is shown at 800 ms, one after 1500 ms at 1500 ms.
    co_await std::move(minimum);
    const QJsonValue answer = co_await std::move(request);
    if (!self.shown()) co_return;
    const MessageList page = rules::readPage(answer);
    // A full page suggests older messages exist. If the chat holds exactly one page, the next
    // paging request comes back empty and ends the paging then.
    self->m_hasMoreMessages = page.size() >= rules::kPageSize;
    self->m_model->setHasMoreMessages(self->m_hasMoreMessages);
    // When this screen owns the hub, m_messages is not set here; it follows in onMessageStream,
    // once the hub hands the list back.
    self->putMessages(page);
    self->m_isLoading = false;
    self->m_selectedMessageIds.clear();
    self->rebuild();
  } catch (const std::exception& error) {
    // Logging needs nothing of the screen, so it may come before the guard. The messages loaded
    // earlier stay in the list after a failure.
    logLine(QStringLiteral("Error loading messages: ") + failureText(error));
    if (!self.shown()) co_return;
    self->m_isLoading = false;
    self->m_errorMessage = QStringLiteral("Error loading messages");
    self->rebuild();
    self->showSnackbar(QStringLiteral("Error loading messages"), NoticeKind::Failure);
  }
  if (self.shown()) emit self->loadFinished();
}

QCoro::Task<> ChatDetailScreen::refreshFromPull() {
  auto self = guarded(this);
  // Pulls can overlap, so they are counted: with two under way, the first to end leaves 1 and the
  // ring stays, the second leaves 0 and hides it.
  ++m_pulledLoads;
  m_view->setRefreshing(true);
  co_await loadMessages();
  // Asks only whether the screen still exists, not whether it is shown: the count has to go down
  // in either case.
  if (!self) co_return;
  self->m_view->setRefreshing(--self->m_pulledLoads > 0);
}

void ChatDetailScreen::addToList(const MessagePtr& message) {
  if (ownsHub()) return m_chatStreamService.addMessage(message);
  // The newest message is the last in the list, so a new one is appended.
  if (message) putMessages(m_messages + MessageList{message});
}

void ChatDetailScreen::removeFromList(qint64 messageId) {
  if (ownsHub()) return m_chatStreamService.removeMessage(messageId);
  MessageList kept = m_messages;
  // A message without an id equals no number and is therefore kept.
  kept.removeIf([messageId](const MessagePtr& message) { return message->messageId == messageId; });
  putMessages(kept);
}

void ChatDetailScreen::updateInList(const MessagePtr& message) {
  if (ownsHub()) return m_chatStreamService.updateMessage(message);
  // Two empty optionals compare equal, so without this check a message lacking an id would
  // overwrite every other message lacking one.
  if (!message || !message->messageId) return;
  MessageList changed = m_messages;
  for (MessagePtr& shown : changed)
    if (shown->messageId == message->messageId) shown = message;
  putMessages(changed);
}

void ChatDetailScreen::markDeletedInList(qint64 messageId) {
  if (ownsHub()) return m_chatStreamService.deleteMessage(messageId);
  MessageList changed = m_messages;
  for (MessagePtr& shown : changed) {
    if (shown->messageId != messageId) continue;
    // The records are shared pointers that others may hold, such as the reply target, so the mark
    // goes on a copy that takes the old one's place. The message keeps its position in the list.
    auto deleted = std::make_shared<messageModel>(*shown);
    deleted->isDeleted = true;
    shown = deleted;
  }
  putMessages(changed);
}

void ChatDetailScreen::putMessages(const MessageList& messages) {
  if (ownsHub()) {
    if (const std::optional<QString> id = chatId())
      m_chatStreamService.setMessages(messages, *id, m_chatType);
    else
      m_chatStreamService.setMessages(messages);
    return;
  }
  // Beneath another conversation: the hub is that one's. The list waits here
  // and goes to the hub when this conversation has it again.
  m_messages = messages;
  m_model->setMessages(messages);
}

// Fetches the page before the oldest message and puts it in front. With messages 101 to 150 shown,
// the anchor is 101, and a page of 51 to 100 makes the list 51 to 150.
QCoro::Task<> ChatDetailScreen::loadMoreMessages() {
  auto self = guarded(this);
  if (!self.shown() || m_isLoadingMore || !m_hasMoreMessages || m_messages.isEmpty()) {
    // The model hears that its fetch is over on the refused path as well as on the others, as long
    // as the screen exists.
    if (self) m_model->finishFetchMore(m_hasMoreMessages);
    co_return;
  }
  m_isLoadingMore = true;
  rebuild();
  const std::optional<QString> id = chatId();
  const std::optional<qint64> anchor = rules::oldestId(m_messages);
  if (id && anchor) {
    try {
      QCoro::Task<QJsonValue> request = requestPage(m_chatType, *id, rules::kPageSize, anchor);
      const QJsonValue answer = co_await std::move(request);
      if (self.shown()) {
        const MessageList page = rules::readPage(answer);
        // A full load may have replaced the list meanwhile: a page older than
        // a message that is no longer the oldest belongs to no list shown now.
        if (rules::oldestId(self->m_messages) != anchor) {
          logLine(QStringLiteral("Dropped an older page that no longer fits the list"));
        } else {
          // Only ever switches paging off; a full load is what can switch it on again.
          if (page.size() < rules::kPageSize) self->m_hasMoreMessages = false;
          if (!page.isEmpty()) self->putMessages(page + self->m_messages);
        }
      }
    } catch (const std::exception& error) {
      // A failed page shows no notice and leaves m_hasMoreMessages as it was, so the same page can
      // be asked for again.
      logLine(QStringLiteral("Error loading more messages: ") + failureText(error));
    }
  }
  if (!self) co_return;
  self->m_model->finishFetchMore(self->m_hasMoreMessages);
  if (!self.shown()) co_return;
  self->m_isLoadingMore = false;
  self->rebuild();
}

void ChatDetailScreen::onScroll() {
  if (m_disposed) return;
  const QScrollBar* bar = m_view->list()->verticalScrollBar();
  // The list's newest message lies at its bottom: the distance to it is what
  // is left below the view.
  const bool near = bar->maximum() - bar->value() <= rules::kNearNewest;
  // Goes on only when the view crosses the threshold, not on each scroll step. At the bottom with
  // the button hidden, near is true and so is !m_showScrollToBottom, so nothing is rebuilt.
  if (near == !m_showScrollToBottom) return;
  m_showScrollToBottom = !near;
  if (near) {
    // Reaching the bottom counts as having seen the new messages, so the screen's counter and the
    // hub's are both cleared.
    m_newMessageCount = 0;
    if (ownsHub()) m_chatStreamService.setActiveChatUnreadCount(0);
  }
  rebuild();
}

void ChatDetailScreen::onMessageStream(const MessageList& messages) {
  if (!isStillShown() || !ownsHub()) return;
  // Only a new newest message is news: an older page put in front leaves the
  // reader where they are and the counter alone.
  if (!m_messages.isEmpty() && messages.size() > m_messages.size() && rules::newestChanged(m_messages, messages)) {
    // back() is valid here, because the list is longer than one that was not empty. Your own
    // message scrolls into view, another's is counted while you read further up, and at the bottom
    // it is marked read at once.
    if (isMine(*messages.back())) {
      scrollToBottom();
    } else if (m_showScrollToBottom) {
      ++m_newMessageCount;
      m_chatStreamService.setActiveChatUnreadCount(m_newMessageCount);
    } else {
      startDetached(syncReadStatus(), QStringLiteral("syncReadStatus"));
    }
  }
  // Has to come after the comparison above, which needs the old list.
  m_messages = messages;
  m_model->setMessages(messages);
  rebuild();
}

QCoro::Task<> ChatDetailScreen::syncReadStatus() {
  const std::optional<QString> id = chatId();
  if (!id) co_return;
  try {
    // A page of one message is enough, and its content is dropped.
    QCoro::Task<QJsonValue> request = requestPage(m_chatType, *id, 1, std::nullopt);
    co_await std::move(request);
  } catch (const std::exception&) {
    // The newest message is asked for again only so that the service marks the chat read.
  }
}

// Hands the hub the list kept while another conversation had it, including changes made meanwhile
// through putMessages. Without a chat id the hub is set to no chat.
void ChatDetailScreen::regainHub() {
  if (m_disposed) return;
  if (const std::optional<QString> id = chatId())
    m_chatStreamService.setMessages(m_messages, *id, m_chatType);
  else
    m_chatStreamService.setChatId(std::nullopt);
}

void ChatDetailScreen::scrollToBottom() {
  // Waits for the next turn of the event loop, so that the caller's changes to the list are done
  // before the bottom is read. Passing this as context drops the call if the screen is destroyed
  // first.
  QTimer::singleShot(0, this, [this] {
    if (!isStillShown()) return;
    QScrollBar* bar = m_view->list()->verticalScrollBar();
    QPropertyAnimation* animation = animateScroll(bar, bar->maximum(), QEasingCurve::OutCubic);
    // The newest rows are measured while the list scrolls to them, which moves
    // the bottom further down: the scroll follows it and ends there.
    connect(bar, &QScrollBar::rangeChanged, animation,
            [animation](int, int maximum) { animation->setEndValue(maximum); });
    connect(animation, &QAbstractAnimation::finished, bar, [bar] { bar->setValue(bar->maximum()); });
  });
}

void ChatDetailScreen::showSnackbar(const QString& text, NoticeKind kind) {
  if (!isStillShown()) return;
  const bool wide = rules::isDesktopOrWeb(windowWidth());
  // In a wide window the opener may show the notice itself; a narrow one always shows it here.
  if (m_callbacks.onShowSnackbar && wide) {
    m_callbacks.onShowSnackbar(text, noticeColour(kind));
    return;
  }
  SnackBarMessenger* messenger = SnackBarMessenger::install(this);
  // The new notice replaces the one before instead of waiting behind it.
  messenger->clear();
  SnackBarNotice notice = SnackBarNotice::of(kind, text);
  notice.duration = kNoticeDuration;
  if (wide) {
    notice.width = 320;
    notice.margins = QMargins(16, 0, 16, 80);
  } else {
    notice.margins = QMargins(16, 0, 16, 80);
  }
  messenger->show(std::move(notice));
}
