#pragma once

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QList>
#include <QPointer>
#include <QString>

#include "home/chat_list_menu.h"
#include "home/conversation_factory.h"
#include "navigation/page.h"
#include "records/advance_search_model.h"
#include "records/chat_model.h"
#include "records/chat_type.h"
#include "records/message_model.h"
#include "records/saved_account_model.h"
#include "support/clock.h"

class ChatListAppBar;
class ChatListEmptyState;

class ChatListModel;
class ChatListPlaceholder;
class ChatListView;
class QStackedWidget;
class QToolButton;
class SearchResultsView;

// The home screen's list of the user's conversations, newest first: loading
// with placeholder rows, the reactions to the message hub, the user search,
// the menu, the new-chat and account-switch dialogs, logout and the exit
// question. Alone it is the whole home page and pushes the conversations it
// opens; as the left pane of the two-pane layout it hands them to the layout.
// Defined in three files: loading, reactions and looks here; the app bar,
// search, menu and dialogs in chat_list_screen_commands.cpp; logout and the
// exit question in chat_list_screen_logout.cpp.
class ChatListScreen : public Page {
  Q_OBJECT
 public:
  using ChatSelected = std::function<void(const chatModel& chat, ChatType chatType)>;

  static constexpr std::chrono::milliseconds kMinimumLoad{500};
  static constexpr std::chrono::milliseconds kSearchDebounce{500};
  // A drag of the window's edge reloads once the size has stood this long.
  static constexpr std::chrono::milliseconds kResizeSettle{300};

  explicit ChatListScreen(ConversationFactory conversations, QWidget* parent = nullptr);
  ~ChatListScreen() override;

  // In the two-pane layout the list hands chats to `onChatSelected` instead of pushing them.
  void setEmbedded(bool embedded, ChatSelected onChatSelected = {});
  bool isEmbedded() const { return m_isEmbedded; }
  // The chat open beside the list, whose row is drawn as selected; none for none.
  void setSelectedChat(const std::optional<ChatKey>& chat);

  // Whether the page that holds the list is still on the navigator's stack.
  bool isStillShown() const;

  // A full load: placeholder rows, the saved accounts fetched again.
  QCoro::Task<> loadChats(bool loadAccounts = true, bool silent = false);

  // The parts, as a person sees them.
  ChatListAppBar* appBar() const { return m_appBar; }
  ChatListView* listView() const { return m_list; }
  ChatListModel* chatListModel() const { return m_model; }
  ChatListPlaceholder* placeholder() const { return m_placeholder; }
  ChatListEmptyState* emptyState() const { return m_empty; }
  SearchResultsView* searchResults() const { return m_results; }
  QToolButton* newChatButton() const { return m_newChat; }
  QToolButton* switchAccountButton() const { return m_switchAccount; }
  ChatListMenu* menu() const { return m_menu; }
  QWidget* body() const;

  bool isLoading() const { return m_isLoading; }
  bool isSearchMode() const { return m_isSearchMode; }
  bool isSearching() const { return m_isSearching; }
  const QList<chatModel>& chats() const { return m_chats; }
  const QList<SavedAccountModel>& savedAccounts() const { return m_savedAccounts; }

  // The answer to a back request: true lets the page close.
  QCoro::Task<bool> onWillPop();

 signals:
  // A load ended while the list was shown, whatever its outcome.
  void loadFinished();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // Ends a load that brought no list: the list shown stays, with a notice of `text`.
  void endFailedLoad(const QString& text);
  QCoro::Task<> fetchSavedAccounts();
  void handleBackgroundMessage(const messageModel& message);
  // Opens the chat of the tapped row, with that row's own record.
  void onChatTap(int row);
  // The viewer of the full-size picture of the row's chat.
  void openPictureOf(int row);
  QCoro::Task<> startNewChat(QString userId, QString name);
  QCoro::Task<> openChat(chatModel chat, ChatType chatType, bool followSends);

  void onSearchTextChanged(const QString& text);
  QCoro::Task<> performAdvancedSearch(QString query);
  void clearSearch();
  void enterSearchMode();
  void startChatWithSearchResult(int index);

  void showPopupMenu();
  void onMenuSelected(const QString& value);
  QCoro::Task<> navigateToNewGroup();
  void showLogoutConfirmationDialog();
  QCoro::Task<> performLogout();
  QCoro::Task<bool> showExitConfirmationDialog();
  void requestBack();
  void showAddChatDialog();
  void showSwitchAccountDialog();
  QCoro::Task<> switchAccount(SavedAccountModel account);

  // A floating notice in the list's own notice area while the list is shown.
  void notify(const QString& text, NoticeKind kind, std::chrono::milliseconds duration);
  // The page on the navigator's stack that holds the list (itself, or the layout around it).
  QWidget* hostPage() const;
  bool isTopmost() const;
  // Runs a full load when the list's page has just become the topmost one again.
  void followStack();
  void scheduleFullLoad();
  void runDetached(QCoro::Task<> task, const QString& what);

  void refresh();
  void applyLayout();
  void placeFloatingButtons();

  ConversationFactory m_conversations;
  ChatSelected m_onChatSelected;
  bool m_isEmbedded = false;
  std::optional<ChatKey> m_selectedChat;

  QList<chatModel> m_chats;
  QList<AdvanceSearchModel> m_searchResults;
  bool m_isSearching = false;
  bool m_isLoading = true;
  std::optional<QString> m_loadFailure;  // why the last load brought no list
  bool m_isSearchMode = false;
  std::optional<Clock::TimerId> m_debounceTimer;
  std::optional<Clock::TimerId> m_resizeTimer;
  QList<SavedAccountModel> m_savedAccounts;
  bool m_wasTopmost = false;
  QSize m_lastWindowSize;

  ChatListAppBar* m_appBar;
  QStackedWidget* m_body;
  ChatListPlaceholder* m_placeholder;
  ChatListModel* m_model;
  ChatListView* m_list;
  ChatListEmptyState* m_empty;
  SearchResultsView* m_results;
  QToolButton* m_switchAccount;
  QToolButton* m_newChat;
  QPointer<ChatListMenu> m_menu;
};
