/*
 * Runs one open conversation: it builds the view, the list model and the file helpers, connects
 * their signals and keeps the messages, selection, reply, edit and typed text. State flows one
 * way: handlers change the members, and rebuild() pushes them into the bar, the message area, the
 * input and the row state. The hub is a single shared service, so the constructor claims it
 * through hub_ownership and dispose() gives it up. Opening starts in init(), queued behind the
 * constructor. dispose() does its work once, when the page leaves the navigator's stack or at the
 * latest in the destructor, and leaves the draft to the opener.
 */
#include "chat/chat_detail_screen.h"

#include <QEasingCurve>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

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
#include "lists/message_list_model.h"
#include "lists/message_list_view.h"
#include "lists/message_row_state.h"
#include "look/appearance_state.h"
#include "look/appearance_watch.h"
#include "navigation/navigator.h"
#include "platform/preferences.h"
#include "platform/url_opener.h"
#include "session/saved_accounts.h"
#include "support/async.h"
#include "support/log.h"
#include "support/service_registry.h"
#include "widgets/profile_viewer.h"
#include "widgets/snack_bar.h"

namespace rules = chat_detail_rules;

namespace {

// Milliseconds.
constexpr int kDetailScrollDuration = 300;

// A key that writes text, as opposed to one that moves, selects or copies.
bool detailKeyTypesText(const QKeyEvent* key) {
  // Shortcuts such as Ctrl+C stay with the list. Shift is not tested, so capitals count as typing.
  if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  const QString text = key->text();
  // Arrow keys carry no text, and Enter, Tab and Backspace carry control characters, which are not
  // printable.
  return !text.isEmpty() && text.at(0).isPrint();
}

}  // namespace

// Gives none as long as there is no preferences object, so callers need no check of their own.
std::optional<QString> ChatDetailScreen::storedText(const QString& key) {
  if (!preferences) return std::nullopt;
  return preferences->getString(key);
}

// The animation belongs to the bar and deletes itself when it stops, so the returned pointer must
// not be kept beyond that.
QPropertyAnimation* ChatDetailScreen::animateScroll(QScrollBar* bar, int target, QEasingCurve::Type curve) {
  auto* animation = new QPropertyAnimation(bar, "value", bar);
  animation->setDuration(kDetailScrollDuration);
  animation->setStartValue(bar->value());
  // With a range of 0 to 900, a target of 1200 becomes 900. Unclamped, the bar would reach its end
  // before the time is up and the easing would be cut off.
  animation->setEndValue(std::clamp(target, bar->minimum(), bar->maximum()));
  animation->setEasingCurve(curve);
  animation->start(QAbstractAnimation::DeleteWhenStopped);
  return animation;
}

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
  // The hooks are made before the view exists. That works because their functions capture the
  // screen and look at its members only when called; m_chat, m_chatType and m_callbacks are copied
  // at once and are already set.
  m_attachments = new AttachmentFlow(fileHooks(), this);
  m_downloads = new MessageDownloads(fileHooks(), this);
  m_sharing = new MessageSharing(fileHooks(), this);
  connect(m_downloads, &MessageDownloads::downloadedIdsChanged, this, [this] {
    m_downloadedMessageIds = m_downloads->downloadedMessageIds();
    m_rowState->setDownloadedIds(m_downloadedMessageIds);
  });

  // The fields edit documents that belong to the screen, so dispose(), takeDraft() and the file
  // hooks reach the typed text without going through a widget.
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
  connect(list, &MessageListView::linkClicked, this, [this](const QUrl& url) {
    // Without a registered opener a click on a link does nothing.
    if (auto* opener = ServiceRegistry::instance().find<platform::UrlOpener>())
      startDetached(
          [](LifetimeGuard<ChatDetailScreen> self, platform::UrlOpener* target, QUrl address) -> QCoro::Task<> {
            // The values come in as parameters, not captures: parameters live in the coroutine's
            // frame, whereas captures would vanish with the temporary lambda while the coroutine
            // is suspended here.
            const bool opened = co_await target->open(address);
            // The conversation may have closed during the wait, so the guard is asked before the
            // screen is used.
            if (!opened && self.shown())
              self->showSnackbar(QStringLiteral("Could not launch URL: ") + saved_accounts::shownAddress(address),
                                 NoticeKind::Failure);
          }(guarded(this), opener, url),
          QStringLiteral("open link"));
  });

  connect(m_view, &ChatDetailView::refreshPulled, this, [this] {
    // A full load would throw away the older page under way.
    if (m_isLoadingMore) return;
    startDetached(refreshFromPull(), QStringLiteral("loadMessages"));
  });

  ChatAppBarWidget* bar = m_view->appBar();
  connect(bar, &ChatAppBarWidget::back, this, [this] {
    // An opener's onBack replaces the closing altogether. Without one, the page removes itself
    // only if the navigator shows it directly; nested inside another page, it stays.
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
    // The bar speaks in colours and the screen in kinds of notice, so the colour is translated
    // back: the failure colour gives Failure, any other gives Warning.
    showSnackbar(text, colour == noticeColour(NoticeKind::Failure) ? NoticeKind::Failure : NoticeKind::Warning);
  });

  ChatInputWidget* input = m_view->input();
  // Either the list or its text editor can hold the focus, so eventFilter() has to watch both to
  // catch what is typed.
  list->installEventFilter(this);
  list->textEditor()->installEventFilter(this);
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
    // The hub's count belongs to the conversation that holds the hub; without the check, this
    // button could reset another one's count.
    if (ownsHub()) m_chatStreamService.setActiveChatUnreadCount(0);
    rebuild();
  });

  // Claims the shared hub and hands over regainHub() as the way to take it up again. The matching
  // close() is in dispose().
  hub_ownership::open(this, [this] { regainHub(); });
  connect(&m_chatStreamService, &ChatStreamService::stream, this, &ChatDetailScreen::onMessageStream);
  connect(&m_chatStreamService, &ChatStreamService::metadataStream, this, &ChatDetailScreen::onChatEvent);
  if (Navigator* shownBy = navigator())
    connect(shownBy, &Navigator::stackChanged, this, [this] {
      // Closing: off the stack, whether or not the page is destroyed yet.
      if (!m_disposed && !isStillShown() && m_wasShown) dispose();
      // Noted only once the page has been seen on the stack. Otherwise a stack change before the
      // page is pushed would look like its closing and dispose of it unopened.
      if (isStillShown()) m_wasShown = true;
    });
  // Has to follow the building of the view, since takeDraft() calls rebuild() and moves the
  // field's cursor.
  if (m_callbacks.draft) takeDraft(*m_callbacks.draft);
  // The bars follow the font scale and the window as the root changes them.
  AppearanceWatch::attach(this, [this] { rebuild(); });
  // The opener shows the page right after building it; opening starts once it stands.
  QMetaObject::invokeMethod(
      this, [this] { startDetached(init(), QStringLiteral("ChatDetailScreen.init")); }, Qt::QueuedConnection);
}

// Covers a page destroyed without leaving the stack first; after an earlier dispose() it does
// nothing.
ChatDetailScreen::~ChatDetailScreen() { dispose(); }

// Climbs the parents because the conversation may be a pane inside the page that is on the stack:
// the pane itself is not found there, but its parent is. Without a navigator, or once disposed,
// the answer is false.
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
  // Set before anything else, so that a rebuild() or isStillShown() reached during the steps below
  // already finds the conversation closed.
  m_disposed = true;
  // Even when called from the destructor, the documents can still be read: they are child objects,
  // destroyed after the destructor's body. The opener shares the draft and so keeps it beyond the
  // screen's life.
  if (m_callbacks.draft)
    *m_callbacks.draft = {.text = m_messageText->toPlainText(),
                          .replyingTo = m_replyingTo,
                          .editingMessageId = m_editingMessageId,
                          .editText = m_editText->toPlainText()};
  // The edit's dialog would update nothing once the conversation has gone: it
  // goes too, its text kept in the edit above. Once the closing is over, since
  // the conversation may be closing inside a change of the navigator's stack.
  if (m_editDialog)
    QTimer::singleShot(0, m_editDialog, [dialog = m_editDialog.data()] {
      // The dialog is also the timer's context, so this call is dropped if the dialog is destroyed
      // first. The screen is not captured, since it may be gone by then.
      if (Navigator* shownBy = Navigator::of(dialog)) shownBy->remove(dialog);
    });
  // Cut before the hub is cleared below, so that an emptied list sent by the hub cannot reach the
  // closing screen.
  disconnect(&m_chatStreamService, &ChatStreamService::stream, this, nullptr);
  if (m_highlightTimer) Clock::current().cancel(*m_highlightTimer);
  ChatStreamService& hub = m_chatStreamService;
  // The clearing is handed over rather than run here, because the shared hub may by now serve
  // another conversation. It captures the hub alone, not the screen.
  hub_ownership::close(this, [&hub] {
    hub.setChatId(std::nullopt);
    hub.setMessages({});
  });
}

void ChatDetailScreen::takeDraft(const ConversationDraft& draft) {
  m_messageText->setPlainText(draft.text);
  m_replyingTo = draft.replyingTo;
  m_editingMessageId = draft.editingMessageId;
  m_editText->setPlainText(draft.editText);
  // Brings the restored reply and edit into the input before the cursor is placed.
  rebuild();
  // Setting a document's text does not put the cursor behind it; this lets the user go on typing
  // where the draft ends.
  m_view->input()->field()->moveCursor(QTextCursor::End);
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
  // The copy keeps the chat's id, so it passes the check in setChat().
  setChat(m_chat.copyWith({.title = event.newName}));
}

bool ChatDetailScreen::ownsHub() const { return hub_ownership::owns(this); }

// An empty id is treated as a missing one, which leaves callers a single case to test.
std::optional<QString> ChatDetailScreen::chatId() const {
  if (!m_chat.chatId || m_chat.chatId->isEmpty()) return std::nullopt;
  return m_chat.chatId;
}

bool ChatDetailScreen::isMine(const messageModel& message) const { return rules::isMine(message, m_currentUserId); }

// Layout follows the whole window, not this widget: a pane 700 wide in a window of 1200 still
// counts as wide.
int ChatDetailScreen::windowWidth() const { return window() ? window()->width() : width(); }

// A window 812 high gives 1, one 1218 high gives 1.5.
double ChatDetailScreen::heightScale() const { return (window() ? window()->height() : height()) / 812.0; }

double ChatDetailScreen::textScale() const { return AppearanceState::textScale(); }

void ChatDetailScreen::resizeEvent(QResizeEvent* event) {
  Page::resizeEvent(event);
  // Text sizes, the height scale and the wide layout all depend on the window, so they are handed
  // out anew at each resize.
  rebuild();
}

// Undoes one thing per press, in the order selection, edit, reply. With a selection and an edit
// open, the first press clears the selection, the second cancels the edit, and the third returns
// false, which leaves the key to the caller.
bool ChatDetailScreen::handleBackKey() {
  if (!m_selectedMessageIds.isEmpty()) {
    clearSelection();
  } else if (m_editingMessageId) {
    cancelEdit();
  } else if (m_replyingTo) {
    cancelReply();
  } else {
    return false;
  }
  return true;
}

bool ChatDetailScreen::eventFilter(QObject* watched, QEvent* event) {
  MessageListView* list = m_view->list();
  if (event->type() == QEvent::KeyPress && (watched == list || watched == list->textEditor())) {
    auto* key = static_cast<QKeyEvent*>(event);
    QPlainTextEdit* field = m_view->input()->field();
    // The list has no search of its own by typing: what is typed is a message.
    if (detailKeyTypesText(key) && field->isVisible()) {
      // The focus moves first and the same key is then sent on, so the first character is not
      // lost. Returning true keeps the list from handling it as well. A hidden field, as during a
      // selection, takes nothing.
      field->setFocus(Qt::OtherFocusReason);
      QCoreApplication::sendEvent(field, key);
      return true;
    }
  }
  return Page::eventFilter(watched, event);
}

// --- the view

void ChatDetailScreen::rebuild() {
  // Calls can still arrive while the conversation closes, for instance from the appearance watch;
  // the widgets are then left as they are.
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

  // Loading is tested first, because an empty list during a full load does not yet mean an empty
  // conversation.
  if (m_isLoading)
    m_view->showArea(ChatDetailView::Area::Placeholders);
  else if (m_messages.isEmpty())
    m_view->showArea(ChatDetailView::Area::Empty);
  else
    m_view->showArea(ChatDetailView::Area::List);
  // An error message takes the place of the usual text, so it is seen only while there are no
  // messages; a filled list stays in view instead.
  m_view->setEmptyText(m_errorMessage.value_or(QStringLiteral("No messages yet")));
  m_view->setEmptyTextSize(rules::responsiveTextSize(16, width));
  // During a full load the placeholders already show the waiting, so the sign for an older page is
  // held back.
  m_view->setLoadingMore(m_isLoadingMore && !m_isLoading);
  // Hiding the input during a selection also stops eventFilter() from passing typed keys to it.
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

  // The member keeps the order of selection, which the bar needs; the rows only ask whether an id
  // is in it, so they get a set.
  m_rowState->setSelectedIds(QSet<QString>(m_selectedMessageIds.begin(), m_selectedMessageIds.end()));
  m_rowState->setHighlightedId(m_highlightedMessageId);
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
  // Messages and selection are handed over as functions, so the forwarding reads them as they
  // stand when it asks. The chat and the user's id are fixed at the start.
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

// The leading :: below reaches the free function of the same name; without it the name would mean
// this member, which takes no navigator.
void ChatDetailScreen::openMessageInfo(const MessagePtr& message) {
  if (!message) return;
  ::openMessageInfo(navigator(), *message);
}

QSet<QString> ChatDetailScreen::loadDownloadedIds() { return m_downloads->loadDownloadedIds(); }

// Gives the attachment, download and sharing helpers their access to the conversation without
// making them depend on this class. The functions capture the bare screen and must not be called
// after its end; the helpers are its child objects.
ConversationHooks ChatDetailScreen::fileHooks() {
  ConversationHooks hooks;
  // The chat and its type are taken by value once, while the functions below read the members anew
  // at each call.
  hooks.chat = m_chat;
  hooks.chatType = m_chatType;
  hooks.screen = this;
  hooks.hub = &m_chatStreamService;
  hooks.addMessage = [this](const MessagePtr& message) { addToList(message); };
  hooks.removeMessage = [this](qint64 messageId) { removeFromList(messageId); };
  hooks.scrollToBottom = [this] { scrollToBottom(); };
  hooks.showNotice = [this](const QString& text, NoticeKind kind) { showSnackbar(text, kind); };
  hooks.currentUserId = [this] { return m_currentUserId; };
  hooks.replyingTo = [this]() -> std::optional<messageModel> {
    if (!m_replyingTo) return std::nullopt;
    // A copy of the record, so a helper that is still working keeps the quoted message even after
    // cancelReply() has let go of it.
    return *m_replyingTo;
  };
  hooks.cancelReply = [this] { cancelReply(); };
  hooks.composeText = [this] { return m_messageText->toPlainText(); };
  hooks.setComposeText = [this](const QString& text) { m_messageText->setPlainText(text); };
  // The task is returned, not started detached, so the helper can wait for the load to end.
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
  // In a conversation with one user the chat's id serves as that user's id, so the user's profile
  // stands in for a chat information page.
  if (m_chatType == ChatType::USER) return openUserProfile(m_chat.chatId.value_or(QString()));
  const ConversationLinks& links = conversationLinks();
  // An unset link and a link that returns no page end alike: a line in the log and nothing pushed.
  QWidget* page = links.groupInfo ? links.groupInfo(m_chat) : nullptr;
  if (!page) {
    logLine(QStringLiteral("Chat information is not available for ") + m_chat.chatId.value_or(QString()));
    return;
  }
  navigator()->push(page);
}

// Serves both a click on a sender in the list and openChatInfo(). The page comes from a registered
// function, so this code need not know its class.
void ChatDetailScreen::openUserProfile(const QString& userId) {
  const ConversationLinks& links = conversationLinks();
  QWidget* page = links.userProfile ? links.userProfile(userId) : nullptr;
  if (!page) {
    logLine(QStringLiteral("The profile is not available for ") + userId);
    return;
  }
  navigator()->push(page);
}
