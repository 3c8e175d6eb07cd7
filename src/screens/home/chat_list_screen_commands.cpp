// The chat list's app bar and search, its menu, and the new-chat and
// account-switch dialogs it opens.
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

#include "api/auth_api.h"
#include "home/chat_list_app_bar.h"
#include "home/chat_list_menu.h"
#include "home/chat_list_screen.h"
#include "home/home_rules.h"
#include "home/new_chat_dialog.h"
#include "home/switch_account_dialog.h"
#include "navigation/navigator.h"
#include "platform/url_opener.h"
#include "session/saved_accounts.h"
#include "support/async.h"
#include "support/failure.h"
#include "support/log.h"
#include "support/service_registry.h"

using namespace std::chrono_literals;

// --- search

void ChatListScreen::enterSearchMode() {
  m_isSearchMode = true;
  refresh();
}

// Each edit cancels the pending timer and starts a new one of kSearchDebounce, so edits at 0, 200
// and 400 ms lead to a single search, at 900 ms, for the last text.
void ChatListScreen::onSearchTextChanged(const QString& text) {
  if (m_debounceTimer) Clock::current().cancel(*m_debounceTimer);
  m_debounceTimer = Clock::current().callAfter(kSearchDebounce, [this, text] {
    // The timer has fired, so its id is dropped before the search starts; a later edit or
    // clearSearch() then has no spent timer to cancel.
    m_debounceTimer.reset();
    runDetached(performAdvancedSearch(text), QStringLiteral("_performAdvancedSearch"));
  });
}

// The query is taken by value so that the coroutine keeps its own copy while it waits for the
// reply.
QCoro::Task<> ChatListScreen::performAdvancedSearch(QString query) {
  const QString trimmed = query.trimmed();
  // A blank text sends no request: it drops the earlier results and ends the searching state at
  // once.
  if (trimmed.isEmpty()) {
    m_searchResults.clear();
    m_isSearching = false;
    refresh();
    co_return;
  }
  m_isSearching = true;
  refresh();
  auto self = guarded(this);
  // Only the answer to the text still in the field counts: a slow answer to an
  // earlier text never replaces the results of a later one.
  const auto stillAsked = [&self, &query] {
    // The field is compared with the untrimmed query because it holds the raw text: for "ann " the
    // request carries "ann", while the field still reads "ann ".
    return self.shown() && self->m_isSearchMode && self->m_appBar->searchField()->text() == query;
  };
  try {
    const QJsonValue reply = co_await AuthApi::advancedSearch(trimmed);
    // When the text has changed meanwhile, m_isSearching is left alone, since the search for the
    // newer text or clearSearch() settles it.
    if (!stillAsked()) co_return;
    QList<AdvanceSearchModel> hits = home_rules::hitsFrom(reply);
    self->m_searchResults = hits;
    self->m_isSearching = false;
    self->refresh();
    if (hits.isEmpty()) self->notify(QStringLiteral("No users found for \"%1\"").arg(query), NoticeKind::Warning, 2s);
  } catch (...) {
    logLine(QStringLiteral("Search Error: ") + currentFailureText());
    // The failure of an outdated search is logged but changes nothing on the screen.
    if (!stillAsked()) co_return;
    self->m_searchResults.clear();
    self->m_isSearching = false;
    self->refresh();
    self->notify(QStringLiteral("Something went wrong, please try again"), NoticeKind::Failure, 3s);
  }
}

void ChatListScreen::clearSearch() {
  // Blocked signals keep clear() from announcing the emptied field as an edit, so the clear action
  // has to be hidden by hand below.
  m_appBar->searchField()->blockSignals(true);
  m_appBar->searchField()->clear();
  m_appBar->searchField()->blockSignals(false);
  m_appBar->clearAction()->setVisible(false);
  m_searchResults.clear();
  m_isSearchMode = false;
  m_isSearching = false;
  refresh();
  // Cancelling the timer stops a search that has not started yet. One already waiting for its
  // reply is discarded by stillAsked() in performAdvancedSearch(), because m_isSearchMode is now
  // false.
  if (m_debounceTimer) Clock::current().cancel(*std::exchange(m_debounceTimer, std::nullopt));
}

void ChatListScreen::startChatWithSearchResult(int index) {
  if (index < 0 || index >= m_searchResults.size()) return;
  // The hit is copied because clearSearch() empties m_searchResults; a reference into the list
  // would dangle.
  const AdvanceSearchModel hit = m_searchResults[index];
  clearSearch();
  // A hit without a user id still ends the search mode, but opens no chat.
  if (!hit.userId) return;
  const chatModel chat = home_rules::chatForHit(hit);
  if (m_isEmbedded) {
    if (m_onChatSelected) m_onChatSelected(chat, ChatType::USER);
    return;
  }
  runDetached(openChat(chat, ChatType::USER, false), QStringLiteral("_startChatWithSearchResult"));
}

// --- menu

void ChatListScreen::showPopupMenu() {
  // m_menu is set while a menu is open, so a second request does not stack another one on top.
  if (m_menu) return;
  m_menu = new ChatListMenu(window()->width(), this);
  m_menu->setAttribute(Qt::WA_DeleteOnClose);
  connect(m_menu, &ChatListMenu::selected, this, &ChatListScreen::onMenuSelected);
  connect(m_menu, &QMenu::aboutToHide, this, [this] {
    // Closing the menu makes the list's page topmost again (the menu itself goes later).
    m_menu.clear();
    // aboutToHide comes before the menu is really hidden, so the check waits for the next turn of
    // the event loop. If another page has been pushed by then, the list is not topmost and no load
    // is scheduled.
    QTimer::singleShot(0, this, [this] {
      if (isTopmost()) scheduleFullLoad();
      m_wasTopmost = isTopmost();
    });
  });
  m_wasTopmost = false;
  QToolButton* anchor = m_appBar->menuButton();
  // The menu hangs below the button with their right edges in line: for a button 40 wide and 40
  // high and a menu 200 wide, the local point is (-160, 40).
  m_menu->popup(anchor->mapToGlobal(QPoint(anchor->width() - m_menu->sizeHint().width(), anchor->height())));
}

// The values are compared exactly, including case, and one that matches no branch is ignored.
void ChatListScreen::onMenuSelected(const QString& value) {
  if (value == QLatin1String("refresh"))
    runDetached(loadChats(), QStringLiteral("loadChats"));
  else if (value == QLatin1String("New group"))
    runDetached(navigateToNewGroup(), QStringLiteral("_navigateToNewGroup"));
  else if (value == QLatin1String("profile"))
    navigator()->pushNamed(QStringLiteral("/profile"));
  else if (value == QLatin1String("settings"))
    navigator()->pushNamed(QStringLiteral("/setting"));
  else if (value == QLatin1String("logout"))
    showLogoutConfirmationDialog();
}

QCoro::Task<> ChatListScreen::navigateToNewGroup() {
  auto self = guarded(this);
  const QVariant result = co_await navigator()->pushNamedForResult(QStringLiteral("/create_group"));
  // Leaving the group page without a group gives a result that does not convert to chatModel, and
  // the list stays as it was.
  if (!self.shown() || !result.canConvert<chatModel>()) co_return;
  const chatModel group = result.value<chatModel>();
  // The new group is put on top right away, so the user sees it before the full load below has
  // run.
  self->m_chats.prepend(group);
  self->refresh();
  self->notify(group.title.value_or(QString()) + QStringLiteral(" added to your chats"), NoticeKind::Success, 2s);
  co_await Clock::current().sleep(500ms);
  // The list may have been left during the pause, so the guard is asked again before the load.
  if (!self.shown()) co_return;
  co_await self->loadChats();
}

// --- dialogs

void ChatListScreen::showAddChatDialog() {
  auto* dialog = new NewChatDialog(window()->width());
  // Passing this as the context ties the connection to the screen's life, so the lambda never runs
  // with a destroyed screen.
  connect(dialog, &NewChatDialog::startChat, this, [this](const QString& userId, const QString& name) {
    runDetached(startNewChat(userId, name), QStringLiteral("_startNewChat"));
  });
  navigator()->openDialog(dialog, {});
}

void ChatListScreen::showSwitchAccountDialog() {
  auto* dialog = new SwitchAccountDialog(m_savedAccounts, window()->size());
  connect(dialog, &SwitchAccountDialog::accountChosen, this, [this](const SavedAccountModel& account) {
    runDetached(switchAccount(account), QStringLiteral("_switchAccount"));
  });
  connect(dialog, &SwitchAccountDialog::settingsRequested, this,
          [this] { navigator()->pushNamed(QStringLiteral("/manage_credentials")); });
  navigator()->openDialog(dialog, {});
}

QCoro::Task<> ChatListScreen::switchAccount(SavedAccountModel account) {
  auto self = guarded(this);
  // Without an id there is nothing to ask the server for, so the attempt ends with a log line
  // only.
  if (!account.id) {
    logLine(QStringLiteral("Switch failed: ") + failureText(MessageException(QStringLiteral("The account has no id"))));
    co_return;
  }
  try {
    const QJsonValue reply = co_await AuthApi::switchAccount(*account.id);
    const QJsonObject answer = reply.toObject();
    const QJsonValue address = answer.value(QStringLiteral("data")).toObject().value(QStringLiteral("fullLoginUrl"));
    // The switch ends quietly unless "success" is the JSON boolean true; the text "true" or the
    // number 1 does not count. A missing or null address ends it the same way, while an address of
    // another type is thrown to the catch below.
    if (!reply.isObject() || answer.value(QStringLiteral("success")) != QJsonValue(true) || address.isUndefined() ||
        address.isNull())
      co_return;
    if (!address.isString()) throw JsonTypeError(QStringLiteral("\"fullLoginUrl\" must be a text"));
    // The address carries the account's password: it is never logged nor shown.
    const std::optional<QUrl> url = saved_accounts::openableLoginUrl(address.toString());
    if (!url) {
      // After the request only the notices need the screen, so self is tested just for them and
      // the address can still be opened once the list is gone.
      if (self) self->notify(QStringLiteral("This account's login address cannot be opened"), NoticeKind::Warning, 3s);
      co_return;
    }
    platform::UrlOpener* opener = ServiceRegistry::instance().find<platform::UrlOpener>();
    if (!opener) co_return;
    const bool openable = co_await opener->canOpen(*url);
    if (!openable) co_return;
    const bool opened = co_await opener->open(*url);
    // Nothing could open it (no browser): the user would otherwise wait for a
    // page that never comes.
    if (!opened && self)
      self->notify(QStringLiteral("Could not launch URL: ") + saved_accounts::shownAddress(*url), NoticeKind::Failure,
                   3s);
  } catch (...) {
    logLine(QStringLiteral("Switch failed: ") + currentFailureText());
  }
}
