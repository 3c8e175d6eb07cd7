/*
 * Keeps chats, saved accounts and search state as members and has refresh() push them into the app
 * bar, the model and the fitting page of the stack, so the loaders change members first and then
 * call it. Loads are detached coroutines: silent ones follow hub events and closed conversations,
 * the others show the placeholder. Becoming topmost, a theme change or a settled window resize
 * also starts a load. As the screen may be gone when a reply arrives, the loaders check a guarded
 * handle before touching members. A tapped chat goes to the embedding callback or is pushed as a
 * page.
 */
#include "home/chat_list_screen.h"

#include <QLineEdit>
#include <QMap>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "api/auth_api.h"
#include "config/app_config.h"
#include "home/chat_list_app_bar.h"
#include "home/chat_list_empty_state.h"
#include "home/chat_list_placeholder.h"
#include "home/home_rules.h"
#include "home/search_results_view.h"
#include "hub/chat_stream_service.h"
#include "lists/chat_list_model.h"
#include "lists/chat_list_view.h"
#include "look/app_icon.h"
#include "look/app_theme.h"
#include "look/appearance_watch.h"
#include "look/notice_kind.h"
#include "look/theme_manager.h"
#include "navigation/navigator.h"
#include "platform/preference_keys.h"
#include "platform/preferences.h"
#include "services/firebase_messaging_handler.h"
#include "session/saved_accounts.h"
#include "support/async.h"
#include "support/failure.h"
#include "support/log.h"
#include "widgets/profile_viewer.h"
#include "widgets/snack_bar.h"

namespace {

using namespace std::chrono_literals;

// The bottom margin of 80 lifts notices above the floating buttons, which reach at most 16 + 56 =
// 72 pixels up.
const QMargins kNoticeMargins{16, 0, 16, 80};
const QColor kListAccent = QColor::fromRgba(0xFF34B7F1);

// Gives an empty string both when the preferences do not exist and when the key is not stored.
QString storedText(const QString& key) {
  return preferences ? preferences->getString(key).value_or(QString()) : QString();
}

QToolButton* floatingButton(const QString& symbol, const QColor& colour, const QString& name, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setAccessibleName(name);
  button->setCursor(Qt::PointingHandCursor);
  button->setIcon(AppIcon::icon(symbol, Qt::white, 24));
  // placeFloatingButtons later finds the "border-radius: 16px" part by pattern and replaces the
  // number, so its wording here and the pattern there must stay in step.
  button->setStyleSheet(
      QStringLiteral("QToolButton { background: %1; border: none; border-radius: 16px; }").arg(colour.name()));
  return button;
}

}  // namespace

ChatListScreen::ChatListScreen(ConversationFactory conversations, QWidget* parent)
    : Page(parent),
      m_conversations(std::move(conversations)),
      m_appBar(new ChatListAppBar),
      m_body(new QStackedWidget),
      m_placeholder(new ChatListPlaceholder),
      m_model(new ChatListModel(this)),
      m_list(new ChatListView),
      m_empty(new ChatListEmptyState),
      m_results(new SearchResultsView) {
  logLine(QStringLiteral("Initializing ChatListScreen..."));
  // The list's own notice area: the two-pane layout shows the conversation's notices here too.
  SnackBarMessenger::install(this);
  m_list->setChatModel(m_model);
  m_body->addWidget(m_placeholder);
  m_body->addWidget(m_list);
  m_body->addWidget(m_empty);
  m_body->addWidget(m_results);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(m_appBar);
  column->addWidget(m_body, 1);
  // The two floating buttons are children of the screen but not in its layout;
  // placeFloatingButtons positions them and raises them above the body.
  m_switchAccount =
      floatingButton(QStringLiteral("switch_account"), AppTheme::blue(), QStringLiteral("Switch account"), this);
  m_newChat = floatingButton(QStringLiteral("chat"), kListAccent, QStringLiteral("New chat"), this);

  connect(m_appBar, &ChatListAppBar::searchRequested, this, &ChatListScreen::enterSearchMode);
  connect(m_appBar, &ChatListAppBar::backRequested, this, &ChatListScreen::clearSearch);
  connect(m_appBar, &ChatListAppBar::menuRequested, this, &ChatListScreen::showPopupMenu);
  connect(m_appBar, &ChatListAppBar::clearRequested, this, [this] {
    // With signals blocked, clearing the field does not reach onSearchTextChanged, so no delayed
    // search is started. The app bar's own handler is silenced too, which is why the clear button
    // is hidden by hand below.
    m_appBar->searchField()->blockSignals(true);
    m_appBar->searchField()->clear();
    m_appBar->searchField()->blockSignals(false);
    m_appBar->clearAction()->setVisible(false);
    // A search still waiting for the old text is cancelled before the empty one runs at once. The
    // exchange empties the member first, so the destructor does not cancel the same timer again.
    if (m_debounceTimer) Clock::current().cancel(*std::exchange(m_debounceTimer, std::nullopt));
    runDetached(performAdvancedSearch(QString()), QStringLiteral("_performAdvancedSearch"));
  });
  connect(m_appBar->searchField(), &QLineEdit::textChanged, this, &ChatListScreen::onSearchTextChanged);
  connect(m_list, &ChatListView::chatActivated, this, &ChatListScreen::onChatTap);
  connect(m_list, &ChatListView::avatarActivated, this, &ChatListScreen::openPictureOf);
  connect(m_results, &SearchResultsView::hitActivated, this, &ChatListScreen::startChatWithSearchResult);
  connect(m_empty, &ChatListEmptyState::startRequested, this, &ChatListScreen::showAddChatDialog);
  // A pull on the list or on the empty state is a full load, like "Refresh".
  connect(m_list, &ChatListView::refreshRequested, this,
          [this] { runDetached(loadChats(), QStringLiteral("loadChats")); });
  connect(m_empty, &ChatListEmptyState::refreshRequested, this,
          [this] { runDetached(loadChats(), QStringLiteral("loadChats")); });
  connect(m_newChat, &QToolButton::clicked, this, &ChatListScreen::showAddChatDialog);
  connect(m_switchAccount, &QToolButton::clicked, this, &ChatListScreen::showSwitchAccountDialog);

  ChatStreamService& hub = ChatStreamService::instance();
  connect(&hub, &ChatStreamService::stream, this, [this](const MessageList&) {
    if (isStillShown()) runDetached(loadChats(true, true), QStringLiteral("loadChats"));
  });
  connect(&hub, &ChatStreamService::backgroundStream, this, [this](const MessagePtr& message) {
    if (isStillShown() && message) handleBackgroundMessage(*message);
  });
  // An account update refetches only the accounts; every other metadata event reloads the chats
  // silently, keeping the current list on screen.
  connect(&hub, &ChatStreamService::metadataStream, this, [this](const ChatMetadataEvent& event) {
    if (!isStillShown()) return;
    if (event.event == ChatEvent::accountUpdated) {
      logLine(QStringLiteral("🔄 Account update event received, refreshing accounts..."));
      runDetached(fetchSavedAccounts(), QStringLiteral("_fetchSavedAccounts"));
    } else {
      runDetached(loadChats(true, true), QStringLiteral("loadChats"));
    }
  });
  connect(&ThemeManager::instance(), &ThemeManager::changed, this, [this] {
    if (isTopmost()) scheduleFullLoad();
  });

  refresh();
  AppearanceWatch::attach(this, [this] { applyLayout(); });
}

// The resize callback captures a bare this, so it must not fire after the screen is destroyed.
ChatListScreen::~ChatListScreen() {
  if (m_debounceTimer) Clock::current().cancel(*m_debounceTimer);
  if (m_resizeTimer) Clock::current().cancel(*m_resizeTimer);
}

QWidget* ChatListScreen::body() const { return m_body->currentWidget(); }

void ChatListScreen::setEmbedded(bool embedded, ChatSelected onChatSelected) {
  m_isEmbedded = embedded;
  m_onChatSelected = std::move(onChatSelected);
  refresh();
}

// The key is stored as well as passed on, because refresh() sets it again after giving the model
// new chats.
void ChatListScreen::setSelectedChat(const std::optional<ChatKey>& chat) {
  m_selectedChat = chat;
  m_list->setSelectedChat(chat);
}

QWidget* ChatListScreen::hostPage() const {
  const Navigator* shownBy = Navigator::of(this);
  if (!shownBy) return nullptr;
  // The walk starts at the screen itself and moves up through its parents, so it also finds the
  // page when the screen is only one part of it. Without a navigator, or when none of these
  // widgets is shown by it, the result is null.
  for (QWidget* widget = const_cast<ChatListScreen*>(this); widget; widget = widget->parentWidget())
    if (shownBy->isShown(widget)) return widget;
  return nullptr;
}

bool ChatListScreen::isStillShown() const { return hostPage() != nullptr; }

bool ChatListScreen::isTopmost() const {
  const Navigator* shownBy = Navigator::of(this);
  QWidget* page = hostPage();
  // page is tested first: it is null whenever there is no navigator, so shownBy is not
  // dereferenced in that case. An open menu or dialog also makes the answer false.
  return page && shownBy->topPage() == page && !shownBy->isDialogOnTop() && !m_menu;
}

void ChatListScreen::runDetached(QCoro::Task<> task, const QString& what) { startDetached(std::move(task), what); }

void ChatListScreen::notify(const QString& text, NoticeKind kind, std::chrono::milliseconds duration) {
  // A notice for a screen that is no longer shown is dropped, not kept for later.
  if (!isStillShown()) return;
  SnackBarNotice notice = SnackBarNotice::of(kind, text);
  notice.duration = duration;
  notice.margins = kNoticeMargins;
  SnackBarMessenger::install(this)->show(std::move(notice));
}

// --- loading

void ChatListScreen::showEvent(QShowEvent* event) {
  Page::showEvent(event);
  static const char* followed = "followsNavigator";
  Navigator* shownBy = Navigator::of(this);
  // The navigator is looked up here because it is found through the widget tree the screen has
  // been placed in by now. Show events can come many times, and the property makes sure the signal
  // is connected only once; otherwise followStack would run several times per change.
  if (shownBy && !property(followed).toBool()) {
    setProperty(followed, true);
    connect(shownBy, &Navigator::stackChanged, this, &ChatListScreen::followStack);
  }
  followStack();
}

void ChatListScreen::followStack() {
  const bool topmost = isTopmost();
  // Only the change from covered to topmost starts a load. Further stack changes while the list
  // stays on top do nothing, and the old value must be compared before it is overwritten.
  if (topmost && !m_wasTopmost) scheduleFullLoad();
  m_wasTopmost = topmost;
}

void ChatListScreen::scheduleFullLoad() {
  // After the frame in which the change is drawn, and only if the list is still there then.
  QTimer::singleShot(0, this, [this] {
    if (isStillShown()) runDetached(loadChats(), QStringLiteral("loadChats"));
  });
}

// Fetches the chats, holds the result back for a minimum time, then stores it or reports a
// failure. silent leaves out both the placeholder and the account fetch, whatever loadAccounts
// says, but a failed silent load still ends in endFailedLoad and shows its notice.
QCoro::Task<> ChatListScreen::loadChats(bool loadAccounts, bool silent) {
  if (!isStillShown()) co_return;
  // The screen can be destroyed during either wait below, so after the first co_await members are
  // reached only through self, and only when self.shown() is true.
  auto self = guarded(this);
  if (!silent) {
    if (loadAccounts) runDetached(fetchSavedAccounts(), QStringLiteral("_fetchSavedAccounts"));
    m_isLoading = true;
    refresh();
  }
  logLine(QString());
  logLine(QStringLiteral("🔍 ===== LOADING CHATS ====="));

  // The answer and the minimum duration are awaited together.
  QCoro::Task<> minimum = Clock::current().sleep(kMinimumLoad);
  QJsonValue reply;
  // The failure is stored and handled later, since C++ does not allow co_await inside a catch
  // block and the minimum wait has to follow a failed request too.
  std::optional<FailureReport> failure;
  try {
    reply = co_await AuthApi::getHomeChats();
  } catch (...) {
    failure = currentFailureReport();
  }
  // This sleep was created before the request, so a reply that took longer than kMinimumLoad is
  // not delayed any further.
  co_await std::move(minimum);

  if (!failure) {
    try {
      std::optional<QList<chatModel>> read = home_rules::chatsFrom(reply);
      if (!read) {
        // The previous list stays, and the user learns that this one did not come.
        if (self.shown()) self->endFailedLoad(home_rules::refusedLoadText(reply));
        co_return;
      }
      const ChatStreamService& hub = ChatStreamService::instance();
      // The hub knows which conversation is open and its unread count, and that count is merged
      // into the reply before sorting. With no active chat the key stays empty.
      std::optional<ChatKey> openChat;
      if (hub.activeChatId()) openChat = ChatKey{hub.activeChatType(), *hub.activeChatId()};
      QList<chatModel> chats = ChatListModel::newestFirst(
          home_rules::withActiveUnread(std::move(*read), openChat, hub.activeChatUnreadCount()));
      if (!self.shown()) co_return;
      // The list is assigned and the loading flag and old failure are cleared before refresh(),
      // which chooses the page from all three. The local copy stays in use for the names below.
      self->m_chats = chats;
      self->m_isLoading = false;
      self->m_loadFailure.reset();
      self->refresh();

      QMap<QString, QString> names;
      QStringList ids;
      for (const chatModel& chat : std::as_const(chats)) {
        // Chats without an id or a title are skipped, and for a repeated key the first title wins,
        // so names and ids keep the same number of entries.
        if (!chat.chatId || !chat.title || names.contains(ChatKey::of(chat).text())) continue;
        names.insert(ChatKey::of(chat).text(), *chat.title);
        ids.append(*chat.chatId);
      }
      logLine(QStringLiteral("💾 Cached %1 sender names in FirebaseMessagingHandler: [%2]")
                  .arg(names.size())
                  .arg(ids.join(QStringLiteral(", "))));
      FirebaseMessagingHandler::updateSenderNames(names);
      emit self->loadFinished();
      co_return;
    } catch (...) {
      // An exception while reading or showing the reply ends like a failed request, with the same
      // log line and notice.
      failure = currentFailureReport();
    }
  }
  logLine(QStringLiteral("❌ Load chats error: ") + failure->text);
  if (!self.shown()) co_return;
  self->endFailedLoad(home_rules::failedLoadText(*failure));
}

// m_chats is not touched, so chats from an earlier load stay visible and the failure appears only
// as a notice; with no chats, the empty state shows the text as well. loadFinished is emitted here
// too, so listeners also hear of loads that failed.
void ChatListScreen::endFailedLoad(const QString& text) {
  m_isLoading = false;
  m_loadFailure = text;
  refresh();
  notify(text, NoticeKind::Failure, 3s);
  emit loadFinished();
}

QCoro::Task<> ChatListScreen::fetchSavedAccounts() {
  auto self = guarded(this);
  try {
    const QJsonValue reply = co_await AuthApi::getSavedAccounts();
    std::optional<QList<SavedAccountModel>> accounts = saved_accounts::accountsFrom(reply);
    // A reply that yields no account list, like an exception, leaves the previous accounts and the
    // switch button as they were; the user gets no notice.
    if (accounts && self.shown()) {
      self->m_savedAccounts = std::move(*accounts);
      self->refresh();
    }
  } catch (...) {
    logLine(QStringLiteral("Error fetching saved accounts: ") + currentFailureText());
  }
}

void ChatListScreen::handleBackgroundMessage(const messageModel& message) {
  // The message is applied directly to m_chats without asking the server. A false result means
  // nothing has to be redrawn.
  if (!home_rules::applyBackgroundMessage(m_chats, message, storedText(preference_keys::userId))) return;
  refresh();
}

// --- opening chats

void ChatListScreen::openPictureOf(int row) {
  if (row < 0 || row >= m_model->rowCount()) return;
  const chatModel chat = m_model->chatAt(row);
  navigator()->push(
      new ProfileViewer(config::pictureAddress(chat.mainImage), chat.title.value_or(QStringLiteral("Profile"))));
}

void ChatListScreen::onChatTap(int row) {
  if (row < 0 || row >= m_model->rowCount()) return;
  // The chat is copied before refresh() gives the model a new list, because the row is not looked
  // up again afterwards.
  const chatModel tapped = m_model->chatAt(row);
  const ChatKey key = ChatKey::of(tapped);
  // The unread count is cleared locally at once, so the badge does not wait for the reload that
  // follows the conversation.
  home_rules::clearUnread(m_chats, key);
  refresh();
  const chatModel opened = tapped.copyWith({.unreadCount = 0});
  if (m_isEmbedded) {
    if (m_onChatSelected) m_onChatSelected(opened, key.type);
    return;
  }
  runDetached(openChat(opened, key.type, true), QStringLiteral("_onChatTap"));
}

// Opens a chat built from just an id and a name. It takes the same two routes as a tap, but passes
// false for followSends, so the list is reloaded only once the conversation closes.
QCoro::Task<> ChatListScreen::startNewChat(QString userId, QString name) {
  const chatModel chat = home_rules::chatForUser(userId, name);
  if (m_isEmbedded) {
    if (m_onChatSelected) m_onChatSelected(chat, ChatType::USER);
    co_return;
  }
  co_await openChat(chat, ChatType::USER, false);
}

// Pushes the conversation and stays suspended until that page is popped, then reloads silently to
// pick up what changed in it. The chat is taken by value because this coroutine outlives the call
// that started it.
QCoro::Task<> ChatListScreen::openChat(chatModel chat, ChatType chatType, bool followSends) {
  auto self = guarded(this);
  ChatDetailCallbacks callbacks;
  if (followSends)
    callbacks.onMessageSent = [self] {
      // The callback holds its own copy of the guarded handle, since the conversation may call it
      // when the screen is no longer shown.
      if (self.shown()) self->runDetached(self->loadChats(true, true), QStringLiteral("loadChats"));
    };
  QWidget* conversation = m_conversations(chat, chatType, std::move(callbacks));
  co_await navigator()->pushForResult(conversation);
  if (!self.shown()) co_return;
  co_await self->loadChats(true, true);
}

// --- looks

void ChatListScreen::refresh() {
  // Brings all child widgets in line with the members and can be called at any time. Search mode
  // comes before loading, and loading before the list, so a load that runs during a search does
  // not replace the results.
  m_model->setChats(m_chats);
  m_list->setSelectedChat(m_selectedChat);
  m_appBar->setSearchMode(m_isSearchMode);
  QWidget* shown = nullptr;
  if (m_isSearchMode) {
    using State = SearchResultsView::State;
    // A running search hides earlier hits. Without hits, an empty field gives the hint and typed
    // text gives "no hits": "ann" with an empty result stays at NoHits.
    State state = State::NoHits;
    if (m_isSearching)
      state = State::Searching;
    else if (!m_searchResults.isEmpty())
      state = State::Hits;
    else if (m_appBar->searchField()->text().isEmpty())
      state = State::Hint;
    m_results->show(state, m_searchResults);
    shown = m_results;
  } else if (m_isLoading) {
    shown = m_placeholder;
  } else {
    shown = m_chats.isEmpty() ? static_cast<QWidget*>(m_empty) : m_list;
  }
  // A list that never came is not an empty one.
  m_empty->setFailure(m_chats.isEmpty() ? m_loadFailure : std::nullopt);
  m_body->setCurrentWidget(shown);
  m_empty->setStartButtonShown(!m_isEmbedded);
  m_switchAccount->setVisible(!m_savedAccounts.isEmpty());
  m_newChat->setVisible(!m_isSearchMode);
  placeFloatingButtons();
}

void ChatListScreen::applyLayout() {
  // Sizes follow the whole window and not the screen's own width, so the list keeps the same look
  // when it fills only part of the window.
  const QWidget* top = window();
  const int width = top->width();
  m_appBar->applyLayout(width);
  m_empty->applyLayout(width, top->height());
  m_results->applyLayout(width);
  const double fontScale = ThemeManager::instance().fontScale();
  // The row scale combines both factors: a width factor of 1.1 and a font scale of 1.2 give 1.32.
  // The font scale is also passed on its own.
  m_list->setLook(
      {.wide = home_rules::isWide(width), .scale = home_rules::widthFactor(width) * fontScale, .fontScale = fontScale});
  placeFloatingButtons();
  update();
}

void ChatListScreen::placeFloatingButtons() {
  // Below a window width of 350 the buttons shrink from 56 to 40 and their corners from 12 instead
  // of 16; the icon is half the side, 28 or 20.
  const bool small = window()->width() < 350;
  const int side = small ? 40 : 56;
  const int radius = small ? 12 : 16;
  for (QToolButton* button : {m_switchAccount, m_newChat}) {
    button->setFixedSize(side, side);
    button->setIconSize(QSize(side / 2, side / 2));
    // Only the radius is replaced in the existing sheet, which keeps each button's own background
    // colour.
    QString sheet = button->styleSheet();
    sheet.replace(QRegularExpression(QStringLiteral("border-radius: \\d+px")),
                  QStringLiteral("border-radius: %1px").arg(radius));
    button->setStyleSheet(sheet);
    button->raise();
  }
  // For a height of 600 and a side of 56 the top edge is at 528, leaving 16 pixels below the
  // button.
  const int bottom = height() - 16 - side;
  m_switchAccount->move(16, bottom);
  m_newChat->move(width() - 16 - side, bottom);
  // The list ends below the buttons' top edge, so its last row can be scrolled clear of them.
  const bool anyButton = !m_switchAccount->isHidden() || !m_newChat->isHidden();
  // With a large button the room is 16 + 56 + 8 = 80, with a small one 64. isHidden() reports what
  // setVisible asked for, so the sum is also right before the window itself is on screen.
  m_list->setBottomRoom(anyButton ? 16 + side + 8 : 0);
}

void ChatListScreen::resizeEvent(QResizeEvent* event) {
  Page::resizeEvent(event);
  placeFloatingButtons();
  const QSize windowSize = window()->size();
  // The first resize only records the size. A change of the screen's width inside an unchanged
  // window moves the buttons but starts no load.
  if (m_lastWindowSize.isValid() && windowSize != m_lastWindowSize) {
    // One load once a drag of the window's edge has settled, not one per size on the way.
    if (m_resizeTimer) Clock::current().cancel(*m_resizeTimer);
    m_resizeTimer = Clock::current().callAfter(kResizeSettle, [this] {
      // The handle is dropped as soon as the timer has fired, so neither a later resize nor the
      // destructor cancels a finished timer.
      m_resizeTimer.reset();
      if (isTopmost()) runDetached(loadChats(), QStringLiteral("loadChats"));
    });
  }
  m_lastWindowSize = windowSize;
}
