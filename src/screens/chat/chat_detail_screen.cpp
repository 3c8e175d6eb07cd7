#include "chat/chat_detail_screen.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include "api/answer_reading.h"
#include "api/auth_api.h"
#include "api/token_manager.h"
#include "chat/attachments/attachment_flow.h"
#include "chat/attachments/message_downloads.h"
#include "chat/attachments/message_sharing.h"
#include "chat/chat_app_bar_widget.h"
#include "chat/chat_detail_rules.h"
#include "chat/chat_detail_view.h"
#include "chat/conversation_links.h"
#include "chat/edit_message_dialog.h"
#include "chat/forward/message_forwarding.h"
#include "chat/hub_ownership.h"
#include "chat/info/message_info_screen.h"
#include "chat/input/chat_input_widget.h"
#include "config/app_config.h"
#include "desktop/clipboard.h"
#include "lists/message_list_model.h"
#include "lists/message_list_view.h"
#include "lists/message_row_state.h"
#include "look/app_icon.h"
#include "look/app_theme.h"
#include "look/theme_manager.h"
#include "navigation/navigator.h"
#include "platform/preference_keys.h"
#include "platform/preferences.h"
#include "platform/url_opener.h"
#include "services/notification_manager.h"
#include "support/async.h"
#include "support/failure.h"
#include "support/log.h"
#include "support/service_registry.h"
#include "widgets/app_utils.h"
#include "widgets/custom_action_dialog.h"
#include "widgets/graphemes.h"
#include "widgets/profile_viewer.h"
#include "widgets/snack_bar.h"

namespace rules = chat_detail_rules;

namespace {

constexpr std::chrono::milliseconds kFullLoadMinimum{800};
constexpr std::chrono::milliseconds kNoticeDuration{2000};
constexpr std::chrono::milliseconds kHighlightDuration{2000};
constexpr int kScrollDuration = 300;
const QColor kDetailRed = QColor::fromRgba(0xFFE16B6B);

std::optional<QString> storedText(const QString& key) {
  if (!preferences) return std::nullopt;
  return preferences->getString(key);
}

QCoro::Task<QJsonValue> requestPage(ChatType type, QString chatId, int limit, std::optional<qint64> before) {
  if (type == ChatType::GROUP) co_return co_await AuthApi::groupMessages(std::move(chatId), limit, before);
  co_return co_await AuthApi::UserMessage(std::move(chatId), limit, before);
}

void animateScroll(QScrollBar* bar, int target, QEasingCurve::Type curve) {
  auto* animation = new QPropertyAnimation(bar, "value", bar);
  animation->setDuration(kScrollDuration);
  animation->setStartValue(bar->value());
  animation->setEndValue(std::clamp(target, bar->minimum(), bar->maximum()));
  animation->setEasingCurve(curve);
  animation->start(QAbstractAnimation::DeleteWhenStopped);
}

}  // namespace

ChatDetailScreen::ChatDetailScreen(chatModel chat, ChatType chatType, ChatDetailCallbacks callbacks, QWidget* parent)
    : Page(parent),
      m_chat(std::move(chat)),
      m_chatType(chatType),
      m_callbacks(std::move(callbacks)),
      m_messageText(new QTextDocument(this)),
      m_editText(new QTextDocument(this)),
      m_tokenManager(TokenManager::instance()),
      m_chatStreamService(ChatStreamService::instance()) {
  setObjectName(QStringLiteral("chatDetailScreen"));
  m_model = new MessageListModel(m_chatStreamService, this);
  // The screen hands the list the hub's lists itself, only those of its own turn with the hub.
  disconnect(&m_chatStreamService, &ChatStreamService::stream, m_model, nullptr);
  m_rowState = new MessageRowState(this);
  m_attachments = new AttachmentFlow(fileHooks(), this);
  m_downloads = new MessageDownloads(fileHooks(), this);
  m_sharing = new MessageSharing(fileHooks(), this);
  connect(m_downloads, &MessageDownloads::downloadedIdsChanged, this, [this] {
    m_downloadedMessageIds = m_downloads->downloadedMessageIds();
    m_rowState->setDownloadedIds(m_downloadedMessageIds);
  });

  m_view = new ChatDetailView(m_chat, m_chatType, m_editText, m_messageText, this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_view);
  SnackBarMessenger::install(this);

  MessageListView* list = m_view->list();
  list->setMessageModel(m_model);
  list->setRowState(m_rowState);
  list->setChatType(m_chatType);
  connect(list->verticalScrollBar(), &QScrollBar::valueChanged, this, &ChatDetailScreen::onScroll);
  // The list sets its range before it moves to the newest message again: the
  // distance to it is judged once both are done, so that the jump button does
  // not flicker and the hub is not told of a return it never saw.
  connect(list->verticalScrollBar(), &QScrollBar::rangeChanged, this, &ChatDetailScreen::onScroll,
          Qt::QueuedConnection);
  connect(m_model, &MessageListModel::olderPageWanted, this,
          [this] { startDetached(loadMoreMessages(), QStringLiteral("loadMoreMessages")); });
  connect(list, &MessageListView::messageClicked, this, &ChatDetailScreen::onMessageTapped);
  connect(list, &MessageListView::senderClicked, this, &ChatDetailScreen::openUserProfile);
  connect(list, &MessageListView::messageMenuRequested, this, &ChatDetailScreen::onMessageLongPressed);
  connect(list, &MessageListView::quoteClicked, this, &ChatDetailScreen::scrollToMessage);
  connect(list, &MessageListView::fileClicked, this, &ChatDetailScreen::downloadFile);
  connect(list, &MessageListView::floatingMenuRequested, this, &ChatDetailScreen::showFloatingMenu);
  connect(list, &MessageListView::linkClicked, this, [](const QUrl& url) {
    if (auto* opener = ServiceRegistry::instance().find<platform::UrlOpener>())
      startDetached([](platform::UrlOpener* target,
                       QUrl address) -> QCoro::Task<> { co_await target->open(std::move(address)); }(opener, url),
                    QStringLiteral("open link"));
  });

  connect(m_view, &ChatDetailView::refreshPulled, this,
          [this] { startDetached(refreshFromPull(), QStringLiteral("loadMessages")); });

  ChatAppBarWidget* bar = m_view->appBar();
  connect(bar, &ChatAppBarWidget::back, this, [this] {
    if (m_callbacks.onBack) {
      m_callbacks.onBack();
    } else if (Navigator* shownBy = navigator(); shownBy && shownBy->isShown(this)) {
      shownBy->remove(this);
    }
  });
  connect(bar, &ChatAppBarWidget::clearSelection, this, &ChatDetailScreen::clearSelection);
  connect(bar, &ChatAppBarWidget::avatarTapped, this, &ChatDetailScreen::openProfileViewer);
  connect(bar, &ChatAppBarWidget::infoTapped, this, &ChatDetailScreen::openChatInfo);
  connect(bar, &ChatAppBarWidget::editRequested, this, &ChatDetailScreen::startEditingMessage);
  connect(bar, &ChatAppBarWidget::replyRequested, this, &ChatDetailScreen::startReplying);
  connect(bar, &ChatAppBarWidget::copyRequested, this, &ChatDetailScreen::copySelectedMessages);
  connect(bar, &ChatAppBarWidget::forwardRequested, this, &ChatDetailScreen::forwardSelectedMessages);
  connect(bar, &ChatAppBarWidget::shareRequested, this, &ChatDetailScreen::shareMessage);
  connect(bar, &ChatAppBarWidget::shareTextsRequested, this, &ChatDetailScreen::shareTexts);
  connect(bar, &ChatAppBarWidget::refreshRequested, this,
          [this](bool) { startDetached(loadMessages(), QStringLiteral("loadMessages")); });
  connect(bar, &ChatAppBarWidget::deleteAllRequested, this,
          [this](const QString& id) { startDetached(deleteAllMessages(id), QStringLiteral("deleteAllMessages")); });
  connect(bar, &ChatAppBarWidget::deleteSelectedRequested, this, &ChatDetailScreen::deleteMultipleMessages);
  connect(bar, &ChatAppBarWidget::showSnackbar, this, [this](const QString& text, const QColor& colour) {
    showSnackbar(text, colour == noticeColour(NoticeKind::Failure) ? NoticeKind::Failure : NoticeKind::Warning);
  });

  ChatInputWidget* input = m_view->input();
  connect(input, &ChatInputWidget::toggleEmoji, this, &ChatDetailScreen::toggleEmoji);
  connect(input, &ChatInputWidget::attach, this, &ChatDetailScreen::showImagePickerOptions);
  connect(input, &ChatInputWidget::send, this, [this] { startDetached(sendMessage(), QStringLiteral("sendMessage")); });
  connect(input, &ChatInputWidget::submitEdit, this, [this](qint64 id, const QString& text) {
    startDetached(performEditMessage(id, text), QStringLiteral("performEditMessage"));
  });
  connect(input, &ChatInputWidget::cancelEdit, this, &ChatDetailScreen::cancelEdit);
  connect(input, &ChatInputWidget::cancelReply, this, &ChatDetailScreen::cancelReply);
  connect(input, &ChatInputWidget::emojiSelected, this,
          [this](const QString&, const QString& emoji) { insertEmoji(emoji); });
  connect(input, &ChatInputWidget::backspace, this, &ChatDetailScreen::removeLastCharacter);

  connect(m_view->jumpButton(), &QToolButton::clicked, this, [this] {
    scrollToBottom();
    m_newMessageCount = 0;
    m_showScrollToBottom = false;
    if (ownsHub()) m_chatStreamService.setActiveChatUnreadCount(0);
    rebuild();
  });

  hub_ownership::open(this, [this] { regainHub(); });
  connect(&m_chatStreamService, &ChatStreamService::stream, this, &ChatDetailScreen::onMessageStream);
  connect(&m_chatStreamService, &ChatStreamService::metadataStream, this, &ChatDetailScreen::onChatEvent);
  if (Navigator* shownBy = navigator())
    connect(shownBy, &Navigator::stackChanged, this, [this] {
      // Closing: off the stack, whether or not the page is destroyed yet.
      if (!m_disposed && !isStillShown() && m_wasShown) dispose();
      if (isStillShown()) m_wasShown = true;
    });
  rebuild();
  // The opener shows the page right after building it; opening starts once it stands.
  QMetaObject::invokeMethod(
      this, [this] { startDetached(init(), QStringLiteral("ChatDetailScreen.init")); }, Qt::QueuedConnection);
}

ChatDetailScreen::~ChatDetailScreen() { dispose(); }

bool ChatDetailScreen::isStillShown() const {
  if (m_disposed) return false;
  const Navigator* shownBy = navigator();
  if (!shownBy) return false;
  for (const QWidget* widget = this; widget; widget = widget->parentWidget())
    if (shownBy->isShown(widget)) return true;
  return false;
}

void ChatDetailScreen::dispose() {
  if (m_disposed) return;
  m_disposed = true;
  disconnect(&m_chatStreamService, &ChatStreamService::stream, this, nullptr);
  if (m_highlightTimer) Clock::current().cancel(*m_highlightTimer);
  ChatStreamService& hub = m_chatStreamService;
  hub_ownership::close(this, [&hub] {
    hub.setChatId(std::nullopt);
    hub.setMessages({});
  });
}

void ChatDetailScreen::setChat(const chatModel& chat) {
  if (chat.chatId != m_chat.chatId) return;  // another chat is another conversation
  m_chat = chat;
  m_view->appBar()->setChat(m_chat);
}

void ChatDetailScreen::onChatEvent(const ChatMetadataEvent& event) {
  // A group renamed elsewhere (its information page above this one, or
  // another window of the layout) is retitled here too.
  if (!isStillShown() || event.event != ChatEvent::updated || !event.newName || !chatId() || *chatId() != event.chatId)
    return;
  setChat(m_chat.copyWith({.title = event.newName}));
}

bool ChatDetailScreen::ownsHub() const { return hub_ownership::owns(this); }

std::optional<QString> ChatDetailScreen::chatId() const {
  if (!m_chat.chatId || m_chat.chatId->isEmpty()) return std::nullopt;
  return m_chat.chatId;
}

bool ChatDetailScreen::isMine(const messageModel& message) const { return rules::isMine(message, m_currentUserId); }

int ChatDetailScreen::windowWidth() const { return window() ? window()->width() : width(); }

double ChatDetailScreen::heightScale() const { return (window() ? window()->height() : height()) / 812.0; }

double ChatDetailScreen::textScale() const { return ThemeManager::instance().fontScale(); }

void ChatDetailScreen::resizeEvent(QResizeEvent* event) {
  Page::resizeEvent(event);
  rebuild();
}

// --- opening, loading, live updates

QCoro::Task<> ChatDetailScreen::init() {
  auto self = guarded(this);
  m_currentUserId = storedText(preference_keys::userId);
  m_model->setCurrentUserId(m_currentUserId);
  m_downloadedMessageIds = loadDownloadedIds();
  m_rowState->setDownloadedIds(m_downloadedMessageIds);
  if (const std::optional<QString> id = chatId()) {
    if (ownsHub()) m_chatStreamService.setChatId(*id);
    co_await NotificationManager::instance().clearChatNotifications(*id);
    if (!self.shown()) co_return;
  }
  co_await self->loadMessages();
}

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
      co_return;
    }
    // The request and the minimum wait run together; the load ends when both have.
    QCoro::Task<QJsonValue> request = requestPage(m_chatType, *id, rules::kPageSize, std::nullopt);
    QCoro::Task<> minimum = Clock::current().sleep(kFullLoadMinimum);
    co_await std::move(minimum);
    const QJsonValue answer = co_await std::move(request);
    if (!self.shown()) co_return;
    const MessageList page = rules::readPage(answer);
    self->m_hasMoreMessages = page.size() >= rules::kPageSize;
    self->m_model->setHasMoreMessages(self->m_hasMoreMessages);
    self->putMessages(page);
    self->m_isLoading = false;
    self->m_selectedMessageIds.clear();
    self->rebuild();
  } catch (const std::exception& error) {
    logLine(QStringLiteral("Error loading messages: ") + failureText(error));
    if (!self.shown()) co_return;
    self->m_isLoading = false;
    self->m_errorMessage = QStringLiteral("Error loading messages");
    self->rebuild();
    self->showSnackbar(QStringLiteral("Error loading messages"), NoticeKind::Failure);
  }
}

QCoro::Task<> ChatDetailScreen::refreshFromPull() {
  auto self = guarded(this);
  ++m_pulledLoads;
  m_view->setRefreshing(true);
  co_await loadMessages();
  if (!self) co_return;
  self->m_view->setRefreshing(--self->m_pulledLoads > 0);
}

void ChatDetailScreen::putMessages(const MessageList& messages) {
  if (ownsHub()) {
    m_chatStreamService.setMessages(messages, chatId());
    return;
  }
  // Beneath another conversation: the hub is that one's. The list waits here
  // and goes to the hub when this conversation has it again.
  m_messages = messages;
  m_model->setMessages(messages);
}

QCoro::Task<> ChatDetailScreen::loadMoreMessages() {
  auto self = guarded(this);
  if (!self.shown() || m_isLoadingMore || !m_hasMoreMessages || m_messages.isEmpty()) {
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
          if (page.size() < rules::kPageSize) self->m_hasMoreMessages = false;
          if (!page.isEmpty()) self->putMessages(page + self->m_messages);
        }
      }
    } catch (const std::exception& error) {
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
  if (near == !m_showScrollToBottom) return;
  m_showScrollToBottom = !near;
  if (near) {
    m_newMessageCount = 0;
    if (ownsHub()) m_chatStreamService.setActiveChatUnreadCount(0);
  }
  rebuild();
}

void ChatDetailScreen::onMessageStream(const MessageList& messages) {
  if (!isStillShown() || !ownsHub()) return;
  if (!m_messages.isEmpty() && messages.size() > m_messages.size()) {
    if (isMine(*messages.back())) {
      scrollToBottom();
    } else if (m_showScrollToBottom) {
      ++m_newMessageCount;
      m_chatStreamService.setActiveChatUnreadCount(m_newMessageCount);
    } else {
      startDetached(syncReadStatus(), QStringLiteral("syncReadStatus"));
    }
  }
  m_messages = messages;
  m_model->setMessages(messages);
  rebuild();
}

QCoro::Task<> ChatDetailScreen::syncReadStatus() {
  const std::optional<QString> id = chatId();
  if (!id) co_return;
  try {
    QCoro::Task<QJsonValue> request = requestPage(m_chatType, *id, 1, std::nullopt);
    co_await std::move(request);
  } catch (const std::exception&) {
    // The newest message is asked for again only so that the service marks the chat read.
  }
}

void ChatDetailScreen::regainHub() {
  if (m_disposed) return;
  const std::optional<QString> id = chatId();
  m_chatStreamService.setChatId(id);
  if (id) m_chatStreamService.setMessages(m_messages, id);
}

void ChatDetailScreen::scrollToBottom() {
  QTimer::singleShot(0, this, [this] {
    if (!isStillShown()) return;
    QScrollBar* bar = m_view->list()->verticalScrollBar();
    animateScroll(bar, bar->maximum(), QEasingCurve::OutCubic);
  });
}

void ChatDetailScreen::showSnackbar(const QString& text, NoticeKind kind) {
  if (!isStillShown()) return;
  const bool wide = rules::isDesktopOrWeb(windowWidth());
  if (m_callbacks.onShowSnackbar && wide) {
    m_callbacks.onShowSnackbar(text, noticeColour(kind));
    return;
  }
  SnackBarMessenger* messenger = SnackBarMessenger::install(this);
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

// --- the view

void ChatDetailScreen::rebuild() {
  if (m_disposed) return;
  const int width = windowWidth();
  const bool selecting = !m_selectedMessageIds.isEmpty();
  const bool wide = rules::isDesktopOrWeb(width);

  ChatAppBarWidget::Values bar;
  bar.isSelectionMode = selecting;
  bar.textScale = textScale();
  bar.heightScale = heightScale();
  bar.isWide = wide;
  bar.selectedIds = m_selectedMessageIds;
  bar.messages = m_messages;
  bar.currentUserId = m_currentUserId;
  m_view->appBar()->setValues(bar);

  if (m_isLoading)
    m_view->showArea(ChatDetailView::Area::Placeholders);
  else if (m_messages.isEmpty())
    m_view->showArea(ChatDetailView::Area::Empty);
  else
    m_view->showArea(ChatDetailView::Area::List);
  m_view->setEmptyText(m_errorMessage.value_or(QStringLiteral("No messages yet")));
  m_view->setEmptyTextSize(rules::responsiveTextSize(16, width));
  m_view->setLoadingMore(m_isLoadingMore && !m_isLoading);
  m_view->setInputShown(!selecting);
  m_view->setJumpButton(m_showScrollToBottom && !m_isLoading, m_newMessageCount, selecting, heightScale());

  ChatInputWidget::Values input;
  input.editingMessageId = m_editingMessageId;
  input.replyingTo = m_replyingTo;
  input.showEmojiPicker = m_showEmojiPicker;
  input.isWide = wide;
  input.textScale = textScale();
  input.heightScale = heightScale();
  m_view->input()->setValues(input);

  m_rowState->setSelectedIds(QSet<QString>(m_selectedMessageIds.begin(), m_selectedMessageIds.end()));
  m_rowState->setHighlightedId(m_highlightedMessageId);
}

// --- sending, reply, edit, delete

QCoro::Task<> ChatDetailScreen::sendMessage() {
  auto self = guarded(this);
  const QString text = m_messageText->toPlainText().trimmed();
  if (text.isEmpty()) co_return;
  const QDateTime now = Clock::current().now();
  const qint64 temporaryId = now.toMSecsSinceEpoch();
  const MessagePtr replyTarget = m_replyingTo;
  auto copy = std::make_shared<messageModel>(rules::localCopy({
      .temporaryId = temporaryId,
      .text = text,
      .currentUserId = m_currentUserId,
      .chatId = m_chat.chatId,
      .chatType = m_chatType,
      .sentTime = now.toUTC().toString(Qt::ISODateWithMs),
      .userFullName = storedText(preference_keys::userFullName),
      .profileImage = storedText(preference_keys::profileImage),
      .replyingTo = replyTarget.get(),
  }));
  if (ownsHub()) m_chatStreamService.addMessage(copy);
  logLine(QStringLiteral("added stream for single or multiple sending Message"));
  m_messageText->clear();
  m_view->input()->field()->clearFocus();
  rebuild();

  const SendMessageRequest body = rules::sendRequest(text, m_chatType, m_chat.chatId, replyTarget.get());
  // Puts the text back, unless the user has typed something new meanwhile.
  auto restore = [](ChatDetailScreen* screen, qint64 id, const QString& sent) {
    if (screen->ownsHub()) screen->m_chatStreamService.removeMessage(id);
    if (screen->m_messageText->toPlainText().isEmpty()) {
      screen->m_messageText->setPlainText(sent);
      screen->m_view->input()->field()->moveCursor(QTextCursor::End);
    }
  };
  try {
    QCoro::Task<PlainResponse> request = AuthApi::sendMessage(body.toJson());
    const PlainResponse response = co_await std::move(request);
    logLine(QStringLiteral("📡 Send message response: ") +
            (response.status ? QStringLiteral("true") : QStringLiteral("false")));
    if (!self.shown()) co_return;
    if (response.status) {
      self->showSnackbar(QStringLiteral("Message sent ✓"), NoticeKind::Success);
      self->scrollToBottom();
      if (self->m_replyingTo) self->cancelReply();
      if (self->m_callbacks.onMessageSent) {
        logLine(QStringLiteral("🔄 Calling onMessageSent callback to refresh chat list"));
        self->m_callbacks.onMessageSent();
      }
      co_await self->loadMessages();
      if (!self.shown()) co_return;
    } else {
      restore(self.get(), temporaryId, text);
      self->showSnackbar(QStringLiteral("Failed to send message"), NoticeKind::Failure);
    }
  } catch (const std::exception& error) {
    if (!self.shown()) co_return;
    restore(self.get(), temporaryId, text);
    self->showSnackbar(QStringLiteral("Error: ") + failureText(error), NoticeKind::Failure);
  }
  if (self.shown()) self->rebuild();
}

void ChatDetailScreen::startReplying(qint64 messageId) {
  const MessagePtr message = rules::findMessage(m_messages, messageId);
  if (!message) {
    logLine(QStringLiteral("Error finding message to reply: no message ") + QString::number(messageId));
    return;
  }
  if (message->isDeleted.value_or(false)) {
    showSnackbar(QStringLiteral("Cannot reply to deleted message"), NoticeKind::Warning);
    return;
  }
  m_replyingTo = message;
  m_editingMessageId.reset();
  m_editText->clear();
  rebuild();
  m_view->input()->field()->setFocus();
}

void ChatDetailScreen::cancelReply() {
  m_replyingTo.reset();
  rebuild();
}

void ChatDetailScreen::startEditingMessage(qint64 messageId) {
  const MessagePtr message = rules::findMessage(m_messages, messageId);
  if (!message) {
    showSnackbar(QStringLiteral("Failed to edit message"), NoticeKind::Failure);
    return;
  }
  if (message->isDeleted.value_or(false)) {
    showSnackbar(QStringLiteral("Cannot edit deleted message"), NoticeKind::Warning);
    return;
  }
  if (!navigator()) {
    showSnackbar(QStringLiteral("Failed to edit message"), NoticeKind::Failure);
    return;
  }
  m_editingMessageId = messageId;
  m_editText->setPlainText(message->messageText().value_or(QString()));
  rebuild();
  startDetached(editInDialog(messageId), QStringLiteral("edit dialog"));
}

QCoro::Task<> ChatDetailScreen::editInDialog(qint64 messageId) {
  auto self = guarded(this);
  auto* dialog = new EditMessageDialog(m_editText->toPlainText(), windowWidth());
  // The dialog's field and the input bar's edit mode share the edit text.
  connect(dialog, &EditMessageDialog::textEdited, this, [this](const QString& text) {
    if (m_editText->toPlainText() != text) m_editText->setPlainText(text);
  });
  Navigator::DialogOptions options;
  options.barrierDismissible = true;
  QCoro::Task<QVariant> shown = navigator()->showDialog(dialog, options);
  const QVariant result = co_await std::move(shown);
  if (!self.shown()) co_return;
  const QString answer = result.toString();
  if (answer == EditMessageDialog::kUpdate) {
    co_await self->performEditMessage(messageId, self->m_editText->toPlainText().trimmed());
  } else if (answer == EditMessageDialog::kCancel) {
    self->m_editingMessageId.reset();
    self->m_editText->clear();
    self->rebuild();
  }
  // Closed by a tap beside it: the input bar's edit mode finishes the edit.
}

QCoro::Task<> ChatDetailScreen::performEditMessage(qint64 messageId, QString newText) {
  auto self = guarded(this);
  const int offset = scrollOffset();
  const MessagePtr previous = rules::findMessage(m_messages, messageId);
  if (previous) {
    auto edited = std::make_shared<messageModel>(*previous);
    edited->storedMessageText = newText;
    edited->isModified = true;
    if (ownsHub()) m_chatStreamService.updateMessage(edited);
    logLine(QStringLiteral("_performEditMessage: ") + QString::fromUtf8(edited->toJson().toJsonBytes()));
    bool failed = false;
    QJsonValue answer;
    try {
      QCoro::Task<QJsonValue> request = AuthApi::updateGroupMessage(messageId, newText);
      answer = co_await std::move(request);
    } catch (const std::exception& error) {
      logLine(QStringLiteral("Error updating message: ") + failureText(error));
      failed = true;
    }
    if (!self.shown()) co_return;
    if (!failed && answer_reading::succeeded(answer)) {
      self->showSnackbar(QStringLiteral("Message updated ✓"), NoticeKind::Success);
      co_await self->loadMessages();
    } else if (!failed && (answer.isObject() || answer.isNull() || answer.isUndefined())) {
      // Refused: the text the service kept is the one shown, without the edited mark.
      if (self->ownsHub()) self->m_chatStreamService.updateMessage(previous);
      self->showSnackbar(answer_reading::messageOr(answer, QStringLiteral("Update failed")), NoticeKind::Failure);
    } else {
      co_await self->loadMessages();
      if (self.shown()) self->showSnackbar(QStringLiteral("Error updating message"), NoticeKind::Failure);
    }
  }
  if (!self.shown()) co_return;
  self->m_editingMessageId.reset();
  self->m_editText->clear();
  self->rebuild();
  self->restoreScroll(offset);
}

int ChatDetailScreen::scrollOffset() const {
  const QScrollBar* bar = m_view->list()->verticalScrollBar();
  return bar->maximum() - bar->value();
}

void ChatDetailScreen::restoreScroll(int offset) {
  QTimer::singleShot(0, this, [this, offset] {
    if (!isStillShown()) return;
    QScrollBar* bar = m_view->list()->verticalScrollBar();
    bar->setValue(bar->maximum() - std::clamp(offset, 0, bar->maximum() - bar->minimum()));
  });
}

QCoro::Task<bool> ChatDetailScreen::confirm(QString title, QString message, QString confirmText) {
  auto self = guarded(this);
  auto confirmed = std::make_shared<bool>(false);
  auto* dialog = new CustomActionDialog(title, message, confirmText, [confirmed](CustomActionDialog* shown) {
    *confirmed = true;
    shown->dismiss();
  });
  dialog->setObjectName(QStringLiteral("confirmDialog"));
  Navigator::DialogOptions options;
  options.barrierDismissible = true;
  QCoro::Task<QVariant> shown = navigator()->showDialog(dialog, options);
  co_await std::move(shown);
  co_return self.shown() && *confirmed;
}

void ChatDetailScreen::confirmAndDeleteMessage(qint64 messageId) {
  startDetached(confirmDeleteOne(messageId), QStringLiteral("confirmAndDeleteMessage"));
}

QCoro::Task<> ChatDetailScreen::confirmDeleteOne(qint64 messageId) {
  auto self = guarded(this);
  QCoro::Task<bool> asked =
      confirm(QStringLiteral("Delete Message"), QStringLiteral("This message will be permanently deleted."),
              QStringLiteral("Delete"));
  const bool confirmed = co_await std::move(asked);
  if (!confirmed || !self.shown()) co_return;
  co_await self->deleteMessage(messageId);
}

QCoro::Task<bool> ChatDetailScreen::deleteMessage(qint64 messageId) {
  auto self = guarded(this);
  const int offset = scrollOffset();
  if (ownsHub()) m_chatStreamService.deleteMessage(messageId);
  logLine(QStringLiteral("called chatStream for delete signle message"));
  bool failed = false;
  QJsonValue answer;
  try {
    QCoro::Task<QJsonValue> request = AuthApi::deleteUserMessage(messageId);
    answer = co_await std::move(request);
  } catch (const std::exception& error) {
    logLine(QStringLiteral("Error deleting message: ") + failureText(error));
    failed = true;
  }
  if (!self.shown()) co_return false;
  bool deleted = false;
  if (!failed && answer_reading::statusTrue(answer)) {
    self->showSnackbar(QStringLiteral("Message deleted"), NoticeKind::Success);
    deleted = true;
  } else if (!failed && (answer.isObject() || answer.isNull() || answer.isUndefined())) {
    co_await self->loadMessages();
    if (self.shown())
      self->showSnackbar(answer_reading::messageOr(answer, QStringLiteral("Delete failed")), NoticeKind::Failure);
  } else {
    co_await self->loadMessages();
    if (self.shown()) self->showSnackbar(QStringLiteral("Error deleting message"), NoticeKind::Failure);
  }
  if (self.shown()) self->restoreScroll(offset);
  co_return deleted;
}

void ChatDetailScreen::deleteMultipleMessages() {
  if (m_selectedMessageIds.isEmpty()) return;
  const QList<qint64> candidates = rules::deleteCandidates(m_messages, m_selectedMessageIds);
  if (candidates.isEmpty()) {
    showSnackbar(QStringLiteral("Selected messages are already deleted"), NoticeKind::Warning);
    return;
  }
  startDetached(deleteSelected(candidates), QStringLiteral("deleteMultipleMessages"));
}

QCoro::Task<> ChatDetailScreen::deleteSelected(QList<qint64> candidates) {
  auto self = guarded(this);
  QCoro::Task<bool> asked =
      confirm(QStringLiteral("Delete Messages"),
              QStringLiteral("Delete ") + QString::number(candidates.size()) + QStringLiteral(" selected message(s)?"),
              QStringLiteral("Delete"));
  const bool confirmed = co_await std::move(asked);
  if (!confirmed || !self.shown()) co_return;
  int deleted = 0;
  int failed = 0;
  for (const qint64 id : candidates) {
    const bool done = co_await self->deleteMessage(id);
    if (!self.shown()) co_return;
    if (done)
      ++deleted;
    else
      ++failed;
  }
  co_await self->loadMessages();
  if (!self.shown()) co_return;
  // What happened, not what was asked for: the deletes that failed are told apart.
  if (failed == 0)
    self->showSnackbar(QString::number(deleted) + QStringLiteral(" message(s) deleted"), NoticeKind::Success);
  else
    self->showSnackbar(QString::number(deleted) + QStringLiteral(" message(s) deleted, ") + QString::number(failed) +
                           QStringLiteral(" failed"),
                       NoticeKind::Warning);
  self->m_selectedMessageIds.clear();
  self->rebuild();
}

QCoro::Task<> ChatDetailScreen::deleteAllMessages(QString targetId) {
  auto self = guarded(this);
  if (m_messages.isEmpty()) {
    showSnackbar(QStringLiteral("No messages to delete"), NoticeKind::Warning);
    co_return;
  }
  if (targetId.isEmpty()) {
    showSnackbar(QStringLiteral("Invalid target"), NoticeKind::Failure);
    co_return;
  }
  QCoro::Task<bool> asked = confirm(QStringLiteral("Delete All Messages"),
                                    QStringLiteral("Delete all messages in this chat? This action cannot be undone."),
                                    QStringLiteral("Delete All"));
  const bool confirmed = co_await std::move(asked);
  if (!confirmed || !self.shown()) co_return;
  std::optional<QString> raised;
  PlainResponse response;
  try {
    QCoro::Task<PlainResponse> request = self->m_chatType == ChatType::GROUP ? AuthApi::deleteAllGroupMessages(targetId)
                                                                             : AuthApi::deleteAllUserMessages(targetId);
    response = co_await std::move(request);
  } catch (const std::exception& error) {
    raised = failureText(error);
  }
  if (!self.shown()) co_return;
  if (raised) {
    AppUtils::showErrorSnackbar(self.get(), *raised);
    co_return;
  }
  const QString message = response.message.value_or(QString());
  if (response.status) {
    self->showSnackbar(QStringLiteral("All messages deleted successfully"), NoticeKind::Success);
    co_await self->loadMessages();
  } else if (rules::isTokenExpiredError(message)) {
    QCoro::Task<bool> renewal = self->m_tokenManager.refreshToken();
    const bool renewed = co_await std::move(renewal);
    if (!self.shown()) co_return;
    if (renewed)
      co_await self->deleteAllMessages(targetId);
    else
      self->redirectToLogin();
  } else if (message.contains(QLatin1String("404"))) {
    self->showSnackbar(QStringLiteral("Messages already deleted"), NoticeKind::Warning);
  } else {
    self->showSnackbar(message, NoticeKind::Failure);
  }
}

void ChatDetailScreen::redirectToLogin() {
  if (!isStillShown()) return;
  startDetached(m_tokenManager.clearSession(), QStringLiteral("clearSession"));
  if (Navigator* shownBy = navigator()) shownBy->replaceAll(QStringLiteral("/login"));
}

// --- selection, floating menu, copy, jumping to a message

void ChatDetailScreen::toggleMessageSelection(std::optional<qint64> messageId) {
  if (!messageId) return;
  const QString id = QString::number(*messageId);
  if (!m_selectedMessageIds.removeOne(id)) m_selectedMessageIds.append(id);
  rebuild();
}

void ChatDetailScreen::clearSelection() {
  m_selectedMessageIds.clear();
  rebuild();
}

void ChatDetailScreen::onMessageTapped(const MessagePtr& message) {
  if (!message || !message->messageId || message->isDeleted.value_or(false)) return;
  if (!m_selectedMessageIds.isEmpty())
    toggleMessageSelection(message->messageId);
  else if (m_replyingTo)
    startReplying(*message->messageId);
}

void ChatDetailScreen::onMessageLongPressed(const MessagePtr& message, const QPoint&) {
  if (!message || !message->messageId) return;
  if (message->isDeleted.value_or(false))
    showDeletedMessageOptions(message);
  else
    toggleMessageSelection(message->messageId);
}

void ChatDetailScreen::showDeletedMessageOptions(const MessagePtr& message) {
  if (!message || !message->messageId || !navigator()) return;
  const qint64 id = *message->messageId;
  const int width = windowWidth();
  auto* sheet = new QWidget;
  sheet->setObjectName(QStringLiteral("deletedMessageSheet"));
  const ThemeData theme = AppTheme::current();
  sheet->setStyleSheet(QStringLiteral("#deletedMessageSheet{background:%1;border-top-left-radius:16px;"
                                      "border-top-right-radius:16px;}")
                           .arg(theme.surface.name()));
  auto* column = new QVBoxLayout(sheet);
  auto* handle = new QWidget(sheet);
  handle->setFixedSize(40, 4);
  handle->setStyleSheet(QStringLiteral("background:%1;border-radius:2px;").arg(theme.divider.name()));
  column->addWidget(handle, 0, Qt::AlignHCenter);
  auto entry = [&](const QString& name, const QString& icon, const QString& label, const QColor& colour) {
    auto* button = new QPushButton(AppIcon::icon(icon, colour, 22), label, sheet);
    button->setObjectName(name);
    button->setFlat(true);
    button->setFont(theme.font(rules::responsiveTextSize(13, width)));
    button->setStyleSheet(
        QStringLiteral("QPushButton{color:%1;text-align:left;padding:12px;border:none;}").arg(colour.name()));
    column->addWidget(button);
    return button;
  };
  QPushButton* remove = entry(QStringLiteral("deleteMessage"), QStringLiteral("delete_forever"),
                              QStringLiteral("Delete Message"), kDetailRed);
  QPushButton* cancel =
      entry(QStringLiteral("cancel"), QStringLiteral("close"), QStringLiteral("Cancel"), AppTheme::getTextColor(true));
  sheet->setMinimumWidth(std::min(width, 420));
  QPointer<ChatDetailScreen> screen(this);
  connect(remove, &QPushButton::clicked, sheet, [screen, sheet, id] {
    if (Navigator* shownBy = Navigator::of(sheet)) shownBy->remove(sheet);
    if (screen) screen->confirmAndDeleteMessage(id);
  });
  connect(cancel, &QPushButton::clicked, sheet, [sheet] {
    if (Navigator* shownBy = Navigator::of(sheet)) shownBy->remove(sheet);
  });
  Navigator::DialogOptions options;
  options.barrierDismissible = true;
  navigator()->openDialog(sheet, options);
}

QMenu* ChatDetailScreen::buildFloatingMenu(const MessagePtr& message, bool mine) {
  auto* menu = new QMenu(this);
  const double size = rules::responsiveTextSize(13, windowWidth());
  const QColor text = AppTheme::getTextColor(true);
  auto add = [&](const QString& value, const QString& icon, const QString& label, const QColor& colour) {
    QAction* action = menu->addAction(AppIcon::icon(icon, colour, 20), label);
    action->setData(value);
    action->setFont(AppTheme::current().font(size));
    return action;
  };
  if (mine) add(QStringLiteral("edit"), QStringLiteral("edit"), QStringLiteral("Edit"), text);
  add(QStringLiteral("delete"), QStringLiteral("delete"), QStringLiteral("Delete"), kDetailRed);
  add(QStringLiteral("copy"), QStringLiteral("content_copy"), QStringLiteral("Copy"), text);
  add(QStringLiteral("forward"), QStringLiteral("forward"), QStringLiteral("Forward"), text);
  add(QStringLiteral("share"), QStringLiteral("share"), QStringLiteral("Share"), text);
  if (mine) {
    menu->addSeparator();
    add(QStringLiteral("info"), QStringLiteral("info_outline"), QStringLiteral("Info"), text);
  }
  const std::optional<qint64> id = message ? message->messageId : std::nullopt;
  connect(menu, &QMenu::triggered, this, [this, message, id](QAction* action) {
    const QString value = action->data().toString();
    if (!id) return;
    if (value == QLatin1String("edit")) {
      startEditingMessage(*id);
    } else if (value == QLatin1String("delete")) {
      clearSelection();
      confirmAndDeleteMessage(*id);
    } else if (value == QLatin1String("copy")) {
      copySelectedMessages();
    } else if (value == QLatin1String("forward")) {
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
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(globalPosition);
}

void ChatDetailScreen::copySelectedMessages() {
  if (m_selectedMessageIds.isEmpty()) return;
  const QStringList texts = rules::copyTexts(m_messages, m_selectedMessageIds);
  if (texts.isEmpty()) return;
  if (auto* clipboard = ServiceRegistry::instance().find<platform::Clipboard>())
    clipboard->setText(texts.join(QLatin1Char('\n')));
  showSnackbar(QString::number(texts.size()) + QStringLiteral(" message(s) copied"), NoticeKind::Success);
  clearSelection();
}

void ChatDetailScreen::scrollToMessage(qint64 messageId) {
  const int row = m_model->rowOf(messageId);
  if (row < 0 || !rules::findMessage(m_messages, messageId)) {
    showSnackbar(QStringLiteral("Message not found"), NoticeKind::Warning);
    return;
  }
  MessageListView* list = m_view->list();
  QScrollBar* bar = list->verticalScrollBar();
  const QRect rowRect = list->visualRect(list->model()->index(row, 0));
  int target = 0;
  if (rowRect.isValid()) {
    target = bar->value() + rowRect.center().y() - list->viewport()->height() / 2;
  } else {
    const int fromNewest = static_cast<int>(m_messages.size()) - row - 1;
    target = bar->maximum() - fromNewest * rules::kEstimatedRowHeight;
  }
  animateScroll(bar, target, QEasingCurve::InOutCubic);
  triggerHighlight(messageId);
}

void ChatDetailScreen::triggerHighlight(qint64 messageId) {
  m_highlightedMessageId = messageId;
  rebuild();
  QPointer<ChatDetailScreen> screen(this);
  m_highlightTimer = Clock::current().callAfter(kHighlightDuration, [screen, messageId] {
    if (!screen || !screen->isStillShown() || screen->m_highlightedMessageId != messageId) return;
    screen->m_highlightTimer.reset();
    screen->m_highlightedMessageId.reset();
    screen->rebuild();
  });
}

void ChatDetailScreen::toggleMessageExpand(qint64 messageId) {
  m_rowState->setExpanded(messageId, !m_rowState->isExpanded(messageId));
}

// --- the input bar's own wiring

void ChatDetailScreen::toggleEmoji() {
  m_showEmojiPicker = !m_showEmojiPicker;
  rebuild();
  if (m_showEmojiPicker)
    m_view->input()->field()->clearFocus();
  else
    m_view->input()->field()->setFocus();
}

void ChatDetailScreen::insertEmoji(const QString& emoji) {
  QTextDocument* active = m_editingMessageId ? m_editText : m_messageText;
  QTextCursor cursor(active);
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(emoji);
  m_view->input()->field()->moveCursor(QTextCursor::End);
}

void ChatDetailScreen::removeLastCharacter() {
  QTextDocument* active = m_editingMessageId ? m_editText : m_messageText;
  const QString text = active->toPlainText();
  if (text.isEmpty()) return;
  active->setPlainText(Graphemes::removeLast(text));
  m_view->input()->field()->moveCursor(QTextCursor::End);
}

void ChatDetailScreen::cancelEdit() {
  m_editingMessageId.reset();
  m_editText->clear();
  m_messageText->clear();
  rebuild();
}

// --- the parts of the conversation that other files take over

void ChatDetailScreen::showImagePickerOptions() {
  startDetached(m_attachments->showImagePickerOptions(), QStringLiteral("showImagePickerOptions"));
}

void ChatDetailScreen::downloadFile(const MessagePtr& message) {
  if (!message) return;
  startDetached(m_downloads->downloadFileDirectly(*message), QStringLiteral("downloadFileDirectly"));
}

void ChatDetailScreen::shareMessage(const MessagePtr& message) {
  if (!message) return;
  startDetached(m_sharing->shareMessage(*message), QStringLiteral("shareMessage"));
}

void ChatDetailScreen::shareTexts(const QString& text) {
  startDetached(m_sharing->shareTexts(text), QStringLiteral("shareTexts"));
}

void ChatDetailScreen::forwardSelectedMessages() {
  MessageForwarding::Context context{
      .screen = this,
      .isShown = [this] { return isStillShown(); },
      .chat = m_chat,
      .chatType = m_chatType,
      .currentUserId = m_currentUserId,
      .messages = [this] { return m_messages; },
      .selectedIds = [this] { return m_selectedMessageIds; },
      .showSnackbar = [this](const QString& text, NoticeKind kind) { showSnackbar(text, kind); },
      .loadMessages = [this] { startDetached(loadMessages(), QStringLiteral("loadMessages")); },
      .clearSelection = [this] { clearSelection(); },
      .onMessageSent = m_callbacks.onMessageSent,
  };
  startDetached(MessageForwarding::forwardSelectedMessages(std::move(context)),
                QStringLiteral("forwardSelectedMessages"));
}

void ChatDetailScreen::openMessageInfo(const MessagePtr& message) {
  if (!message) return;
  ::openMessageInfo(navigator(), *message);
}

QSet<QString> ChatDetailScreen::loadDownloadedIds() { return m_downloads->loadDownloadedIds(); }

ConversationHooks ChatDetailScreen::fileHooks() {
  ConversationHooks hooks;
  hooks.chat = m_chat;
  hooks.chatType = m_chatType;
  hooks.screen = this;
  hooks.hub = &m_chatStreamService;
  hooks.addMessage = [this](const MessagePtr& message) {
    if (ownsHub()) m_chatStreamService.addMessage(message);
  };
  hooks.removeMessage = [this](qint64 messageId) {
    if (ownsHub()) m_chatStreamService.removeMessage(messageId);
  };
  hooks.showNotice = [this](const QString& text, NoticeKind kind) { showSnackbar(text, kind); };
  hooks.currentUserId = [this] { return m_currentUserId; };
  hooks.replyingTo = [this]() -> std::optional<messageModel> {
    if (!m_replyingTo) return std::nullopt;
    return *m_replyingTo;
  };
  hooks.cancelReply = [this] { cancelReply(); };
  hooks.composeText = [this] { return m_messageText->toPlainText(); };
  hooks.setComposeText = [this](const QString& text) { m_messageText->setPlainText(text); };
  hooks.loadMessages = [this] { return loadMessages(); };
  hooks.findMessage = [this](qint64 messageId) -> std::optional<messageModel> {
    for (const MessagePtr& message : m_messages)
      if (message && message->messageId == messageId) return *message;
    return std::nullopt;
  };
  hooks.onMessageSent = m_callbacks.onMessageSent;
  return hooks;
}

void ChatDetailScreen::openProfileViewer() {
  // A chat without a picture opens the viewer with "null", which closes it with its notice.
  const QString address = config::pictureAddress(m_chat.mainImage);
  navigator()->push(new ProfileViewer(address.isEmpty() ? QStringLiteral("null") : address,
                                      m_chat.title.value_or(QStringLiteral("Profile"))));
}

void ChatDetailScreen::openChatInfo() {
  if (m_chatType == ChatType::USER) return openUserProfile(m_chat.chatId.value_or(QString()));
  const ConversationLinks& links = conversationLinks();
  QWidget* page = links.groupInfo ? links.groupInfo(m_chat) : nullptr;
  if (!page) {
    logLine(QStringLiteral("Chat information is not available for ") + m_chat.chatId.value_or(QString()));
    return;
  }
  navigator()->push(page);
}

void ChatDetailScreen::openUserProfile(const QString& userId) {
  const ConversationLinks& links = conversationLinks();
  QWidget* page = links.userProfile ? links.userProfile(userId) : nullptr;
  if (!page) {
    logLine(QStringLiteral("The profile is not available for ") + userId);
    return;
  }
  navigator()->push(page);
}
