#pragma once

// The home page on a shown navigator against the fake backend, time on a
// manual clock, conversations opened as a stand-in that records how it was
// opened and, like the real one, claims the hub's open chat while it lives.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "home/chat_list_app_bar.h"
#include "home/chat_list_screen.h"
#include "home/responsive_chat_layout.h"
#include "hub/chat_stream_service.h"
#include "lists/chat_list_model.h"
#include "lists/chat_list_view.h"
#include "look/root_appearance.h"
#include "look/theme_manager.h"
#include "screens/auth/sign_in_steps.h"
#include "support/async.h"
#include "support/await.h"
#include "support/client_test.h"
#include "support/log_capture.h"
#include "support/manual_clock.h"
#include "support/seeded_chat.h"
#include "widgets/snack_bar.h"
#include "widgets/snack_bar_view.h"

using namespace std::chrono_literals;

// The conversation as the home page sees it: what it was opened with.
class FakeConversation : public QWidget {
  Q_OBJECT
 public:
  FakeConversation(const chatModel& chat, ChatType type, ChatDetailCallbacks callbacks)
      : chat(chat), type(type), callbacks(std::move(callbacks)) {
    if (chat.chatId) ChatStreamService::instance().setChatId(*chat.chatId, type);
    made().append(this);
  }
  // The real screen lets go of the hub's open chat when it goes.
  ~FakeConversation() override { ChatStreamService::instance().setChatId(std::nullopt); }

  static QList<QPointer<FakeConversation>>& made() {
    static QList<QPointer<FakeConversation>> all;
    return all;
  }
  static ConversationFactory factory() {
    return [](const chatModel& chat, ChatType type, ChatDetailCallbacks callbacks) -> QWidget* {
      return new FakeConversation(chat, type, std::move(callbacks));
    };
  }

  chatModel chat;
  ChatType type;
  ChatDetailCallbacks callbacks;
};

class HomeTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    FakeConversation::made().clear();
    useTheme(false);
    userId = signIn();
  }
  void TearDown() override {
    QCoreApplication::processEvents();
    ChatStreamService::instance().setChatId(std::nullopt);
    QCoreApplication::processEvents();
    useTheme(false);
    if (ThemeManager::instance().fontScale() != 1.0) awaitTask(ThemeManager::instance().setFontScale(1.0));
    ClientTest::TearDown();
  }

  static void useTheme(bool dark) {
    if (ThemeManager::instance().isDark() != dark) awaitTask(ThemeManager::instance().toggleTheme());
    RootAppearance::instance().apply(dark, ThemeManager::instance().fontScale());
  }

  // Shows "/home" in a window of `size` and lets its first load end.
  void open(QSize size = {420, 800}, QVariantMap arguments = {}, bool finish = true) {
    navigator->resize(size);
    navigator->show();
    layout = new ResponsiveChatLayout(FakeConversation::factory(), std::move(arguments));
    loads = std::make_unique<QSignalSpy>(layout->chatList(), &ChatListScreen::loadFinished);
    navigator->push(layout, QStringLiteral("/home"));
    if (!finish) return;
    finishLoads(1);
    // The saved accounts are fetched beside the first load.
    ASSERT_TRUE(waitUntil([this] { return !sentTo(QStringLiteral("/api/account/getsavedaccounts")).empty(); }));
  }
  ChatListScreen* list() const { return layout->chatList(); }

  // Lets loads end until `count` have ended in all: each waits for its answer and 500 ms.
  void finishLoads(int count) {
    for (int round = 0; round < 50 && loads->count() < count; ++round) {
      QCoreApplication::processEvents();
      QTest::qWait(5);
      clock.advance(500ms);
      waitUntil([&] { return loads->count() >= count; }, 200ms);
    }
    ASSERT_GE(loads->count(), count);
  }
  // Runs a load of the list to its end.
  void awaitTaskWithClock(QCoro::Task<> load) {
    const int before = int(loads->count());
    startDetached(std::move(load), QStringLiteral("test load"));
    finishLoads(before + 1);
  }
  int chatRequests() { return int(sentTo(QStringLiteral("/api/home/chats")).size()); }

  // A user with a one-to-one chat with the signed-in user; `text` sent `minutesAgo` by them.
  QString chatWith(const QString& firstName, const QString& text, int minutesAgo, const QString& mobileNo = {}) {
    return SeededChat{
        .firstName = firstName,
        .lastName = QStringLiteral("Test"),
        .mobileNo = mobileNo.isEmpty() ? SeededChat::mobileNumber(QStringLiteral("90000"), ++m_users) : mobileNo,
        .text = text,
        .sentAt = clock.now().addSecs(-qint64(minutesAgo) * 60)}
        .addTo(state(), userId);
  }

  // The chat list answers with `chats` next time.
  void answerChats(const QJsonArray& chats) {
    backend().injectFault(
        QStringLiteral("/api/home/chats"),
        fake::Fault::answer(
            200, QJsonDocument(QJsonObject{{"success", true}, {"data", chats}}).toJson(QJsonDocument::Compact)));
  }

  // The titles of the rows, top to bottom.
  QStringList titles() const {
    QStringList shown;
    const ChatListModel* model = list()->chatListModel();
    for (int row = 0; row < model->rowCount(); ++row)
      shown.append(model->index(row).data(ChatListModel::TitleRole).toString());
    return shown;
  }
  int unreadOf(const QString& title) const {
    const ChatListModel* model = list()->chatListModel();
    for (int row = 0; row < model->rowCount(); ++row)
      if (model->index(row).data(ChatListModel::TitleRole).toString() == title)
        return model->index(row).data(ChatListModel::UnreadCountRole).toInt();
    return -1;
  }
  void tapRow(const QString& title) {
    const ChatListModel* model = list()->chatListModel();
    for (int row = 0; row < model->rowCount(); ++row) {
      if (model->index(row).data(ChatListModel::TitleRole).toString() != title) continue;
      ChatListView* view = list()->listView();
      const QRect rect = view->visualRect(model->index(row));
      QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(rect.right() - 30, rect.center().y()));
      return;
    }
    ADD_FAILURE() << "no row " << title.toStdString();
  }

  // The notice shown in the list's own area, "" for none.
  QString listNotice() const {
    auto* shown = qobject_cast<SnackBarView*>(SnackBarMessenger::install(list())->current());
    return shown ? shown->notice().message : QString();
  }
  const SnackBarNotice* listNoticeShown() const {
    auto* shown = qobject_cast<SnackBarView*>(SnackBarMessenger::install(list())->current());
    return shown ? &shown->notice() : nullptr;
  }

  template <typename Dialog>
  Dialog* shownDialog() const {
    return sign_in_steps::shownDialog<Dialog>(navigator);
  }
  static void tap(QWidget* widget) { sign_in_steps::tap(widget); }

  ManualClock clock;
  QString userId;
  LogCapture log;
  QPointer<ResponsiveChatLayout> layout;
  std::unique_ptr<QSignalSpy> loads;

 private:
  int m_users = 0;
};
