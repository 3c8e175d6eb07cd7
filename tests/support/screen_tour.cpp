/*
 * Leads a signed-in demo user through the application's screens, one leg at a time, and calls the
 * test's look at the window widths it was given. begin loads the data, sets the theme and raises a
 * navigator with the application's routes; it has to run before walk, which stores the widths and
 * the look and hands over to one leg. A leg opens pages on m_tour and shows them through
 * atEveryWidth, or opens a dialog or menu anew per width through openedAtEveryWidth. Both resize
 * and settle before they look. TearDown puts the shared theme and font scale back.
 */
#include "support/screen_tour.h"

#include <algorithm>
#include <iterator>

#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTest>
#include <QVariantAnimation>

#include "auth/login_phone_field.h"
#include "auth/login_screen.h"
#include "auth/otp_screen.h"
#include "chat/attachments/file_preview_widget.h"
#include "chat/attachments/image_preview_widget.h"
#include "chat/chat_app_bar_widget.h"
#include "chat/chat_detail_screen.h"
#include "chat/chat_detail_view.h"
#include "chat/edit_message_dialog.h"
#include "chat/forward/forward_to_screen.h"
#include "chat/info/message_info_screen.h"
#include "chat/input/chat_input_widget.h"
#include "demo_data.h"
#include "demo_files.h"
#include "group/group_created_dialog.h"
#include "group/group_creation_screen.h"
#include "group/group_progress_dialog.h"
#include "group/groupinfo_screen.h"
#include "home/chat_list_app_bar.h"
#include "home/chat_list_menu.h"
#include "home/chat_list_screen.h"
#include "home/new_chat_dialog.h"
#include "home/responsive_chat_layout.h"
#include "home/switch_account_dialog.h"
#include "lists/chat_list_model.h"
#include "lists/chat_list_view.h"
#include "lists/contact_list_view.h"
#include "lists/message_list_view.h"
#include "look/root_appearance.h"
#include "look/theme_manager.h"
#include "main/route_table.h"
#include "navigation/navigator.h"
#include "profile/other_userdetail_screen.h"
#include "profile/profile_screen.h"
#include "profile/update_profile.h"
#include "screens/auth/sign_in_steps.h"
#include "settings/credentials/manage_credentials_screen.h"
#include "settings/delete_account_screen.h"
#include "settings/device/device_info.h"
#include "settings/device/device_info_sheet.h"
#include "settings/qr/qr_scane_screen.h"
#include "shell/no_connection_dialog.h"
#include "support/async.h"
#include "support/conversation_setup.h"
#include "support/http.h"
#include "widgets/date_picker.h"
#include "widgets/in_app_notification_banner.h"
#include "widgets/message_dialog.h"
#include "widgets/profile_viewer.h"
#include "widgets/snack_bar.h"

using namespace std::chrono_literals;

namespace {

// The window is as high as the design's phone at every width.
constexpr int kTourHeight = 812;
// Saved accounts the home leg adds to the demo user's two.
constexpr int kTourSavedAccounts = 12;

void tourTap(QWidget* widget) { sign_in_steps::tap(widget); }

bool requestsUnderWay() {
  // Replies are children of the access manager and stay so after they finish, until they are
  // deleted. Finding one is therefore not enough: only an unfinished reply counts as under way.
  const QList<QNetworkReply*> replies = httpClient().findChildren<QNetworkReply*>();
  return std::any_of(replies.begin(), replies.end(), [](const QNetworkReply* reply) { return !reply->isFinished(); });
}

// Runs a dialog's flow, its answer left unread.
QCoro::Task<> answerDropped(QCoro::Task<bool> asked) { co_await std::move(asked); }

// The newest text message the signed-in user wrote in `messages`.
MessagePtr newestTextOf(const MessageList& messages, const QString& me) {
  // The list runs from oldest to newest, so the walk starts at its end. A message without a
  // deleted flag counts as not deleted.
  for (auto it = messages.rbegin(); it != messages.rend(); ++it)
    if ((*it)->senderId == me && (*it)->messageType == QLatin1String("TEXT") && !(*it)->isDeleted.value_or(false))
      return *it;
  return nullptr;
}

// Searches the whole navigator and not just its top page, so the list is still found while a
// conversation or another page covers home. Null when home is not open.
ChatListScreen* shownChatList(const Navigator* within) {
  const QList<ResponsiveChatLayout*> homes = within->findChildren<ResponsiveChatLayout*>();
  return homes.isEmpty() ? nullptr : homes.front()->chatList();
}

}  // namespace

// The legs in the order they are walked by a test that takes them all. A new leg has to be added
// here, in nameOf and in the switch of walk.
const std::vector<ScreenTour::Leg>& ScreenTour::everyLeg() {
  static const std::vector<Leg> legs{Leg::SignIn, Leg::Home, Leg::Conversation, Leg::GroupsAndProfiles, Leg::Settings};
  return legs;
}

std::string ScreenTour::nameOf(Leg leg) {
  switch (leg) {
    case Leg::SignIn: return "SignIn";
    case Leg::Home: return "Home";
    case Leg::Conversation: return "Conversation";
    case Leg::GroupsAndProfiles: return "GroupsAndProfiles";
    case Leg::Settings: return "Settings";
  }
  // Reached only by a value outside the enumeration. The switch has no default, so a compiler that
  // warns of unhandled enumerators can point out a leg without a name.
  return "Leg";
}

// Sets up in a fixed order: the data gives the user's id, the id gives the stored session, and the
// theme is settled before the tour's navigator is built and shown. The id stays in `me`, which the
// legs use to find the user's own messages and groups.
void ScreenTour::begin(bool hostile, bool dark, double fontScale) {
  me = hostile ? backend().loadHostileDemoData() : backend().loadDemoData();
  conversation_setup::storeSession(*store, me, state().signIn(me));
  // The theme can only be flipped, not set, so it is compared first; flipping without the check
  // would turn a theme that is already right into the wrong one.
  if (ThemeManager::instance().isDark() != dark) awaitTask(ThemeManager::instance().toggleTheme());
  if (ThemeManager::instance().fontScale() != fontScale) awaitTask(ThemeManager::instance().setFontScale(fontScale));
  RootAppearance::instance().apply(dark, fontScale);
  // A navigator of the tour's own: the harness's holds placeholder routes.
  navigator->hide();
  m_navigator = std::make_unique<Navigator>();
  // A plain pointer to what m_navigator owns, kept for the legs and for the test. It is good until
  // TearDown resets the owner.
  m_tour = m_navigator.get();
  addRoutes(*m_tour);
  m_tour->show();
}

void ScreenTour::TearDown() {
  // Closes what a leg that stopped early may have left open, such as a menu. The two navigators
  // are spared: the tour's own is still needed below, and the other belongs to the harness.
  for (QWidget* window : shownWindows())
    if (window != m_tour && window != navigator) window->close();
  // Null when the test ended without calling begin; there are no pages to leave then.
  if (m_tour) {
    // The pages of the leg are dropped while the backend and the clock still stand, and settling
    // lets the work they had begun come to its end.
    m_tour->replaceAll(QStringLiteral("/login"));
    settle();
  }
  // The theme manager is one instance for the whole process, so a dark theme or a larger font left
  // here would carry over into the next test.
  if (ThemeManager::instance().isDark()) awaitTask(ThemeManager::instance().toggleTheme());
  if (ThemeManager::instance().fontScale() != 1.0) awaitTask(ThemeManager::instance().setFontScale(1.0));
  RootAppearance::instance().apply(false, 1.0);
  // Requests end before the navigator goes, and the navigator goes before the harness takes down
  // what its pages use. Keep this order.
  finishRequestsUnderWay();
  m_navigator.reset();
  ClientTest::TearDown();
}

// The widths must not be empty, since the first one is the resting width the window returns to
// after each stop. The look is kept for the whole leg and called from atEveryWidth, openedAtWidths
// and the splash loop.
void ScreenTour::walk(Leg leg, const std::vector<int>& widths, const Look& look) {
  m_widths = widths;
  m_look = look;
  resizeTo(widths.front());
  switch (leg) {
    case Leg::SignIn: walkSignIn(); break;
    case Leg::Home: walkHome(); break;
    case Leg::Conversation: walkConversation(); break;
    case Leg::GroupsAndProfiles: walkGroupsAndProfiles(); break;
    case Leg::Settings: walkSettings(); break;
  }
}

std::vector<QWidget*> ScreenTour::shownWindows() {
  std::vector<QWidget*> shown;
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible() && !window->size().isEmpty()) shown.push_back(window);
  return shown;
}

void ScreenTour::resizeTo(int width) {
  // Remembered for the failure messages, which name the width at which something did not open.
  m_width = width;
  m_tour->resize(width, kTourHeight);
  // A resize only posts layout requests. They are delivered to all receivers first, so the new
  // geometry stands when the remaining events are processed.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  QCoreApplication::processEvents();
}

// Moves the manual clock on by five steps of 200 ms, one second in all. It goes in steps because a
// timer that fires may start a request, and its reply may start another timer, which a later round
// then reaches.
void ScreenTour::settle() {
  for (int round = 0; round < 5; ++round) {
    QCoreApplication::processEvents();
    clock.advance(200ms);
    // The answer is not looked at: a request still open after ten seconds does not fail the test
    // here, and the tour goes on.
    waitUntil([] { return !requestsUnderWay(); }, 10s);
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  QCoreApplication::processEvents();
}

// For a page that is already open and stays open while the window changes. With the widths 359 and
// 600, the stop "/home" is looked at as "/home @ 359" and "/home @ 600", and the window then goes
// back to 359.
void ScreenTour::atEveryWidth(const QString& stop) {
  for (const int width : m_widths) {
    resizeTo(width);
    settle();
    m_look(QStringLiteral("%1 @ %2").arg(stop).arg(width));
  }
  resizeTo(m_widths.front());
}

void ScreenTour::openedAtEveryWidth(const QString& stop, const std::function<void()>& open,
                                    const std::function<void()>& close) {
  openedAtWidths(stop, m_widths, open, close);
}

void ScreenTour::openedAtWidths(const QString& stop, const std::vector<int>& widths, const std::function<void()>& open,
                                const std::function<void()>& close) {
  // closeMenu and closeDialog name this stop when they find nothing to close, so it is set before
  // the first opening.
  m_stop = stop;
  for (const int width : widths) {
    resizeTo(width);
    // Opened after the resize, so that what takes its size from the window on opening gets the
    // right one. The settling after the close keeps one width's closing out of the next width's
    // opening.
    open();
    settle();
    m_look(QStringLiteral("%1 @ %2").arg(stop).arg(width));
    close();
    settle();
  }
  // Goes back to the first width of the walk, not of `widths`, which may be another list. With an
  // empty list this is the only step taken.
  resizeTo(m_widths.front());
}

void ScreenTour::openRoute(const QString& route, const QVariantMap& arguments) {
  m_tour->pushNamed(route, arguments);
  settle();
}

void ScreenTour::openPage(QWidget* page) {
  m_tour->push(page);
  settle();
}

// Looks for the active popup, which is where an open menu is found. The failure does not end the
// test, so one missing menu leaves the remaining stops to be walked.
void ScreenTour::closeMenu() {
  if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
    menu->close();
  else
    ADD_FAILURE() << "the menu of " << m_stop.toStdString() << " did not open at " << m_width;
}

void ScreenTour::closeDialog() {
  // Without this check a dialog that failed to open would cost the page beneath it, and the stops
  // that follow would stand on the wrong page.
  if (m_tour->isDialogOnTop())
    m_tour->pop();
  else
    ADD_FAILURE() << "the dialog of " << m_stop.toStdString() << " did not open at " << m_width;
}

// Pops whatever is on top without asking what it is, so each call has to match one page opened
// before.
void ScreenTour::closeTop() {
  m_tour->pop();
  settle();
}

QString ScreenTour::idOfMobile(const char* mobile) {
  const fake::User* user = state().users.findByMobile(QString::fromLatin1(mobile));
  return user ? user->id : QString();
}

// A part of the name is enough, so a group whose name has more text around it is still found. The
// first match wins; without one the id is empty.
QString ScreenTour::groupNamed(const QString& name) {
  for (const fake::Group* group : state().groups.groupsOf(me))
    if (group->name.contains(name)) return group->id;
  return {};
}

// Reads from the chat list's model, so home has to be open and its chats loaded. Without the list,
// or when the chat has no row in it, the result is an empty chat.
chatModel ScreenTour::listedChat(const QString& chatId, bool group) {
  ChatListScreen* list = shownChatList(m_tour);
  if (!list) return {};
  const int row = list->chatListModel()->rowOf(ChatKey{group ? ChatType::GROUP : ChatType::USER, chatId});
  return row < 0 ? chatModel{} : list->chatListModel()->chatAt(row);
}

// --- the legs

void ScreenTour::walkSignIn() {
  // The splash as it stands before its wait is over: the tour's clock stays still.
  m_tour->replaceAll(QStringLiteral("/splash"));
  // Not done through atEveryWidth, whose settling would move the clock on by a second at each
  // width.
  for (const int width : m_widths) {
    resizeTo(width);
    m_look(QStringLiteral("/splash @ %1").arg(width));
  }
  m_tour->replaceAll(QStringLiteral("/login"));
  settle();
  atEveryWidth(QStringLiteral("/login"));
  auto* login = qobject_cast<LoginScreen*>(m_tour->topPage());
  if (login)
    openedAtEveryWidth(
        QStringLiteral("country picker"), [&] { tourTap(login->phoneField()->selector()); }, [&] { closeDialog(); });
  openRoute(QStringLiteral("/otp"), {{QStringLiteral("phoneNumber"), QStringLiteral("+919876543210")},
                                     {QStringLiteral("userId"), me},
                                     {QStringLiteral("isFromLogin"), true}});
  atEveryWidth(QStringLiteral("/otp"));
  if (auto* otp = qobject_cast<OtpScreen*>(m_tour->topPage()))
    openedAtEveryWidth(
        QStringLiteral("otp exit dialog"),
        [&] { startDetached(answerDropped(otp->showExitConfirmation()), QStringLiteral("exit question")); },
        [&] { closeDialog(); });
  closeTop();
  openRoute(QStringLiteral("/signup"), {{QStringLiteral("phoneNumber"), QStringLiteral("9876500000")}});
  atEveryWidth(QStringLiteral("/signup"));
  closeTop();
  openRoute(QStringLiteral("/notfound"));
  atEveryWidth(QStringLiteral("/notfound"));
  closeTop();
  openedAtEveryWidth(
      QStringLiteral("no connection dialog"),
      [&] { m_tour->openDialog(new NoConnectionDialog, {.barrierDismissible = false, .name = {}}); },
      [&] { closeDialog(); });
}

void ScreenTour::walkHome() {
  // More saved accounts than a window holds the cards of: the switch dialog scrolls them.
  const std::vector<fake::Application>& applications = state().credentials.applications();
  // The accounts take the applications in turn: with three of them, "Account 4" is back at the
  // first. An empty list stops the loop before the remainder would divide by zero. The accounts
  // are saved before home opens.
  for (int i = 0; i < kTourSavedAccounts && !applications.empty(); ++i)
    state().credentials.save({0, me, applications[size_t(i) % applications.size()].id,
                              QStringLiteral("Account %1").arg(i + 1), QStringLiteral("user%1").arg(i + 1),
                              QStringLiteral("pw")});
  m_tour->replaceAll(QStringLiteral("/home"));
  settle();
  // Held for the whole leg, so nothing below may replace the home page; further pages are only put
  // on top of it and taken off again.
  ChatListScreen* list = shownChatList(m_tour);
  ASSERT_NE(list, nullptr);
  // The later steps read rows of this model, the first row among them. A failure here ends the
  // leg, as there would be nothing to tap.
  ASSERT_TRUE(waitUntil([&] { return list->chatListModel()->rowCount() > 20 && !list->isLoading(); }))
      << "the demo chats were not listed";
  atEveryWidth(QStringLiteral("/home"));

  tourTap(list->appBar()->searchButton());
  list->appBar()->searchField()->setText(QStringLiteral("rao"));
  settle();
  atEveryWidth(QStringLiteral("home search"));
  // Leaves the search again, so that the menu and dialog stops that follow start from the plain
  // bar.
  tourTap(list->appBar()->backButton());
  settle();

  openedAtEveryWidth(
      QStringLiteral("home menu"), [&] { tourTap(list->appBar()->menuButton()); }, [&] { closeMenu(); });
  openedAtEveryWidth(
      QStringLiteral("logout dialog"),
      [&] {
        // The button is part of the menu, so the menu is opened anew at each width before it can
        // be tapped.
        tourTap(list->appBar()->menuButton());
        if (list->menu()) tourTap(list->menu()->logoutButton());
      },
      [&] { closeDialog(); });
  // An incoming message's banner, its sender and text as the service tells them.
  const chatModel partner = listedChat(idOfMobile(fake::kLongChatMobile), false);
  openedAtEveryWidth(
      QStringLiteral("notification banner"),
      [&] {
        InAppNotificationBanner::show(
            list, partner.lastMessage.value_or(QString()), [] {}, {}, partner.title.value_or(QString()));
        // Looked at once it has slid in: its slide runs on the toolkit's own time.
        if (QWidget* banner = InAppNotificationBanner::current())
          for (QVariantAnimation* slide : banner->findChildren<QVariantAnimation*>())
            slide->setCurrentTime(slide->totalDuration());
      },
      [&] {
        // Checked before hiding, since hiding leaves no trace of whether the banner had been
        // there.
        if (!InAppNotificationBanner::current()) ADD_FAILURE() << "the notification banner did not show at " << m_width;
        InAppNotificationBanner::hide();
      });
  openedAtEveryWidth(
      QStringLiteral("new chat dialog"),
      [&] {
        tourTap(list->newChatButton());
        if (auto* dialog = sign_in_steps::shownDialog<NewChatDialog>(m_tour))
          QTest::keyClicks(dialog->numberField(), QStringLiteral("9812345604"));
      },
      [&] {
        if (auto* dialog = sign_in_steps::shownDialog<NewChatDialog>(m_tour)) tourTap(dialog->cancelButton());
      });
  // Two panes: a chat open beside the list, the window narrowed and widened again.
  resizeTo(1600);
  // The click goes to the viewport because visualRect gives its places in viewport coordinates.
  const QModelIndex first = list->chatListModel()->index(0);
  QTest::mouseClick(
      list->listView()->viewport(), Qt::LeftButton, {},
      QPoint(list->listView()->visualRect(first).right() - 40, list->listView()->visualRect(first).center().y()));
  settle();
  atEveryWidth(QStringLiteral("home with a chat open"));
  while (m_tour->depth() > 1) closeTop();
  // Waited for, as the button has to be on screen before it can take a tap.
  ASSERT_TRUE(waitUntil([&] { return list->switchAccountButton()->isVisible(); }));
  openedAtEveryWidth(
      QStringLiteral("switch account dialog"), [&] { tourTap(list->switchAccountButton()); },
      [&] {
        if (auto* dialog = sign_in_steps::shownDialog<SwitchAccountDialog>(m_tour)) tourTap(dialog->closeButton());
      });
}

// Needs home beneath it with the chats listed, since the screen is built from the chat as the list
// holds it. The wait for loading gives up after ten seconds without failing, so a caller that
// needs messages checks for them itself.
ChatDetailScreen* ScreenTour::openConversation(const QString& chatId, bool group) {
  auto* screen = new ChatDetailScreen(listedChat(chatId, group), group ? ChatType::GROUP : ChatType::USER);
  openPage(screen);
  waitUntil([&] { return !screen->isLoading(); }, 10s);
  return screen;
}

void ScreenTour::walkConversation() {
  m_tour->replaceAll(QStringLiteral("/home"));
  settle();
  ChatListScreen* list = shownChatList(m_tour);
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(waitUntil([&] { return list->chatListModel()->rowCount() > 20 && !list->isLoading(); }));

  ChatDetailScreen* chat = openConversation(idOfMobile(fake::kLongChatMobile), false);
  // The steps below take the last message of the list, which needs at least one to be there.
  ASSERT_FALSE(chat->messages().isEmpty()) << "the long chat shows no messages";
  atEveryWidth(QStringLiteral("conversation"));
  // The newest message as the screen shows it now: a reload hands the screen new records.
  const auto newest = [chat] { return chat->messages().back(); };
  // The list's own signal is sent by hand in place of a gesture on a row, with a point near the
  // screen's top left corner turned into global coordinates.
  openedAtEveryWidth(
      QStringLiteral("message menu"),
      [&] { emit chat->view()->list()->floatingMenuRequested(newest(), chat->mapToGlobal(QPoint(40, 40))); },
      [&] { closeMenu(); });
  openedAtEveryWidth(
      QStringLiteral("conversation menu"), [&] { tourTap(chat->view()->appBar()->menuButton()); },
      [&] { closeMenu(); });
  openedAtEveryWidth(
      QStringLiteral("attachment sheet"), [&] { tourTap(chat->view()->input()->attachButton()); },
      [&] { closeDialog(); });
  openedAtEveryWidth(
      QStringLiteral("deleted message sheet"), [&] { chat->showDeletedMessageOptions(newest()); },
      [&] { closeDialog(); });
  tourTap(chat->view()->input()->emojiButton());
  settle();
  atEveryWidth(QStringLiteral("emoji panel"));
  // The same button puts the panel away again, so that the reply bar is pictured without it.
  tourTap(chat->view()->input()->emojiButton());
  chat->startReplying(newest()->messageId.value_or(0));
  settle();
  atEveryWidth(QStringLiteral("reply bar"));
  // Each state of the input or the bar is undone before the next one begins: the reply here, the
  // selection below. Otherwise two of them would show in one picture.
  tourTap(chat->view()->input()->cancelReplyButton());
  chat->toggleMessageSelection(newest()->messageId);
  settle();
  atEveryWidth(QStringLiteral("selection bar"));
  chat->clearSelection();
  walkConversationQuestions(chat);
  walkAttachmentPreviews();
  openPage(new MessageInfoScreen(*newest()));
  atEveryWidth(QStringLiteral("message info"));
  closeTop();
  openPage(new ForwardToScreen(ChatKey{chat->chatType(), chat->chat().chatId.value_or(QString())}));
  atEveryWidth(QStringLiteral("forward to"));
  closeTop();
  // The first close takes the forwarding page, this one the conversation itself. `chat` and
  // `newest` must not be used from here on.
  closeTop();

  openConversation(groupNamed(QStringLiteral("Project Falcon")), true);
  atEveryWidth(QStringLiteral("group conversation"));
  closeTop();
}

void ScreenTour::walkConversationQuestions(ChatDetailScreen* chat) {
  const MessagePtr mine = newestTextOf(chat->messages(), me);
  // A failure returns from this method only; walkConversation then goes on with the previews.
  ASSERT_NE(mine, nullptr) << "the long chat holds no text of the demo user";
  // The id is taken once and used at each width, in the edit and in the path of the refused
  // request alike, so both speak of the same message.
  const qint64 id = mine->messageId.value_or(0);
  openedAtEveryWidth(
      QStringLiteral("edit message dialog"), [&] { chat->startEditingMessage(id); },
      [&] {
        // Cancelled through its own button when it is the expected dialog. Otherwise closeDialog
        // pops whatever dialog is on top, or reports that none opened.
        if (auto* dialog = sign_in_steps::shownDialog<EditMessageDialog>(m_tour))
          tourTap(dialog->cancelButton());
        else
          closeDialog();
      });
  // A refused edit: the service's own words, quoting the partner's last message.
  const QString quoted = listedChat(idOfMobile(fake::kLongChatMobile), false).lastMessage.value_or(QString());
  // The refusal is in the body: the request itself is answered with status 200, and `success` is
  // false. The message therefore has to be read from the answer and not from an HTTP error.
  const QByteArray refusal =
      QJsonDocument(QJsonObject{{QStringLiteral("success"), false},
                                {QStringLiteral("message"), QStringLiteral("Not sent as typed: ") + quoted}})
          .toJson(QJsonDocument::Compact);
  const QString updatePath = QStringLiteral("/api/message/update-groupmessage/%1").arg(id);
  openedAtEveryWidth(
      QStringLiteral("service notice"),
      [&] {
        // Put in place before the edit is sent, and again at each width. The edit sends the
        // message's present text, and waiting for it means the refusal has been handled before the
        // look.
        backend().injectFault(updatePath, fake::Fault::answer(200, refusal));
        awaitTask(chat->performEditMessage(id, mine->messageText().value_or(QString())));
      },
      [&] {
        SnackBarMessenger* notices = SnackBarMessenger::of(chat);
        // Looked for before clearing, so that a notice that never came is reported at the width
        // where it was missed.
        if (!notices->current()) ADD_FAILURE() << "the refusal's notice did not show at " << m_width;
        notices->clear();
      });
  tourTap(chat->view()->input()->cancelEditButton());
}

void ScreenTour::walkAttachmentPreviews() {
  // Stands in for the sending step of both previews and ends at once, so no message is sent from
  // here.
  const auto sendNothing = [](QString) -> QCoro::Task<> { co_return; };
  openPage(new FilePreviewWidget(QStringLiteral("Project-Falcon-brief.pdf"), {}, sendNothing));
  atEveryWidth(QStringLiteral("file preview"));
  closeTop();
  // The folder is deleted when this method returns, which is after the preview that shows its
  // picture has been closed.
  QTemporaryDir folder;
  const QString picture = folder.filePath(QStringLiteral("sunset.jpg"));
  QFile file(picture);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(fake::photoJpg()) > 0);
  // Closed before the preview reads the picture, as the last bytes may still be in the file's
  // buffer until then.
  file.close();
  auto* preview = new ImagePreviewWidget(picture, QStringLiteral("sunset.jpg"), {}, sendNothing);
  openPage(preview);
  // The picture is waited for so that the looks do not catch an empty preview. When it does not
  // come, the failure is noted and the tour still goes on.
  EXPECT_TRUE(waitUntil([&] { return preview->hasImage(); })) << "the picture was not shown";
  atEveryWidth(QStringLiteral("image preview"));
  closeTop();
}

void ScreenTour::walkGroupsAndProfiles() {
  m_tour->replaceAll(QStringLiteral("/home"));
  settle();
  const QString falcon = groupNamed(QStringLiteral("Project Falcon"));
  // Belongs to the fake backend and not to a page, so its name can still be used for the last
  // dialog of this leg, long after the group's page is closed.
  const fake::Group* group = state().groups.find(falcon);
  ASSERT_NE(group, nullptr);
  auto* info = new GroupinfoScreen(falcon, true, group->name, QString());
  openPage(info);
  atEveryWidth(QStringLiteral("group info"));
  // Takes a function that makes the task and not the task itself, because a coroutine runs only
  // once and each width needs a new one. The task is left waiting until closeDialog pops its
  // dialog.
  const auto dialogOf = [&](const QString& stop, std::function<QCoro::Task<>()> show) {
    openedAtEveryWidth(
        stop, [&] { startDetached(show(), stop); }, [&] { closeDialog(); });
  };
  dialogOf(QStringLiteral("add member dialog"), [&] { return info->showAddMemberDialog(); });
  dialogOf(QStringLiteral("group name dialog"), [&] { return info->showEditGroupNameDialog(); });
  dialogOf(QStringLiteral("delete group dialog"), [&] { return info->showDeleteGroupDialog(); });
  dialogOf(QStringLiteral("group picture sheet"), [&] { return info->showImagePickerOptions(); });
  // Each opening puts its own dialog here and the closing step hands it back. The guarded pointer
  // turns null if the dialog is deleted in the meantime.
  QPointer<GroupProgressDialog> progress;
  openedAtEveryWidth(
      QStringLiteral("group progress"), [&] { progress = GroupProgressDialog::showOver(info); },
      [&] { GroupProgressDialog::close(progress); });
  closeTop();
  openPage(new OtherUserdetailScreen(idOfMobile(fake::kLongChatMobile)));
  atEveryWidth(QStringLiteral("other user"));
  closeTop();
  openRoute(QStringLiteral("/profile"));
  atEveryWidth(QStringLiteral("/profile"));
  auto* profile = qobject_cast<ProfileScreen*>(m_tour->topPage());
  ASSERT_NE(profile, nullptr);
  // The update page below is built from this value, so the leg ends here when there is none.
  ASSERT_TRUE(profile->profile().has_value()) << "the own profile did not load";
  openedAtEveryWidth(
      QStringLiteral("picture source sheet"), [&] { tourTap(profile->cameraButton()); }, [&] { closeDialog(); });
  auto* update = new UpdateProfile(*profile->profile());
  openPage(update);
  atEveryWidth(QStringLiteral("update profile"));
  openedAtEveryWidth(
      QStringLiteral("date picker"), [&] { startDetached(update->selectDate(), QStringLiteral("date picker")); },
      [&] { closeDialog(); });
  closeTop();
  // The first close takes the update page, the second the profile beneath it.
  closeTop();
  const fake::User* priya = state().users.findByMobile(QString::fromLatin1(fake::kLongChatMobile));
  openPage(new ProfileViewer(backend().httpsBaseUrl() + priya->profileImage, priya->fullName()));
  atEveryWidth(QStringLiteral("profile viewer"));
  closeTop();
  openRoute(QStringLiteral("/create_group"));
  atEveryWidth(QStringLiteral("/create_group"));
  // Several members picked: their chips and the name section above them.
  if (auto* creation = qobject_cast<GroupCreationScreen*>(m_tour->topPage())) {
    ContactListView* rows = creation->contactList();
    // Four contacts, or as many as there are: ten give four picks, while two give two and fail the
    // check that follows.
    const int picks = std::min(4, rows->model()->rowCount());
    EXPECT_GE(picks, 3) << "the demo user has too few contacts to pick";
    for (int row = 0; row < picks; ++row)
      QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->visualRect(rows->model()->index(row, 0)).center());
    settle();
    // Compares with the number of clicks, which shows that each click picked a contact and none
    // undid an earlier pick.
    EXPECT_EQ(int(creation->selectedContacts().size()), picks);
    atEveryWidth(QStringLiteral("/create_group with members picked"));
  } else {
    ADD_FAILURE() << "\"/create_group\" did not open the group creation";
  }
  openedAtEveryWidth(
      QStringLiteral("group created dialog"),
      [&] {
        m_tour->openDialog(new GroupCreatedDialog(group->name, falcon), {.barrierDismissible = false, .name = {}});
      },
      [&] { closeDialog(); });
  closeTop();
}

void ScreenTour::walkSettings() {
  m_tour->replaceAll(QStringLiteral("/home"));
  settle();
  // Each route is opened, shown and closed before the next one. The casts below pick out the pages
  // that have dialogs of their own; a page that matches none is only shown.
  for (const char* route : {"/setting", "/theme_settings", "/device_list", "/manage_credentials", "/deviceinfo",
                            "/notification", "/qr_scan", "/privacy-policy", "/delete_account", "/verification"}) {
    openRoute(QString::fromLatin1(route));
    atEveryWidth(QString::fromLatin1(route));
    if (auto* credentials = qobject_cast<ManageCredentialsScreen*>(m_tour->topPage())) {
      openedAtEveryWidth(
          QStringLiteral("add account dialog"), [&] { credentials->showAddAccountDialog(); }, [&] { closeDialog(); });
      // The edit dialog is at its widest in a window just over 600 wide.
      std::vector<int> editWidths = m_widths;
      // Added to a copy, so the widths of the walk stay as they were for the other stops.
      editWidths.push_back(620);
      // The dialog is opened for the first saved account, so there has to be one.
      if (!credentials->savedAccounts().isEmpty())
        openedAtWidths(
            QStringLiteral("edit account dialog"), editWidths,
            [&] { credentials->showEditAccountDialog(credentials->savedAccounts().front()); }, [&] { closeDialog(); });
      else
        ADD_FAILURE() << "the demo user has no saved accounts to edit";
    }
    if (auto* device = qobject_cast<DeviceInfo*>(m_tour->topPage())) {
      openedAtEveryWidth(
          QStringLiteral("share options sheet"),
          [&] { startDetached(device->showShareOptions(), QStringLiteral("share options")); }, [&] { closeDialog(); });
      // The report's picture, laid out off screen as it is shared. Its scale is
      // at its largest from 600 on: a wider window only lays the same rows out wider.
      std::vector<int> narrow;
      // Of the widths 359, 600 and 1024 the first two are kept. When none is that narrow, the
      // picture is not laid out at all.
      std::copy_if(m_widths.begin(), m_widths.end(), std::back_inserter(narrow),
                   [](int width) { return width <= 600; });
      // Owned here and not by the navigator, so it is closed by letting go of it; closeDialog
      // would find no dialog to pop.
      std::unique_ptr<DeviceInfoSheet> picture;
      if (device->deviceInfo())
        openedAtWidths(
            QStringLiteral("device information picture"), narrow, [&] { picture = device->pictureContent(); },
            [&] { picture.reset(); });
      else
        ADD_FAILURE() << "the device information was not gathered";
    }
    // The message dialog of a scan (and of a finished download), over the scanner's light page.
    if (qobject_cast<QrScaneScreen*>(m_tour->topPage()))
      openedAtEveryWidth(
          QStringLiteral("scan result dialog"),
          [&] {
            // The code ends in forty digits without a space, which gives the dialog a long piece
            // of text that cannot be broken between words.
            auto* dialog = new MessageDialog(QStringLiteral("Scan Successful"),
                                             QStringLiteral("Scanned Code: https://tavelo.example/invite/") +
                                                 QString(QLatin1Char('7')).repeated(40));
            startDetached(answerDropped(MessageDialog::show(m_tour, dialog)), QStringLiteral("scan result"));
          },
          [&] { closeDialog(); });
    if (auto* deletion = qobject_cast<DeleteAccountScreen*>(m_tour->topPage()))
      openedAtEveryWidth(
          QStringLiteral("delete account dialog"),
          [&] { startDetached(deletion->showDeleteWarningDialog(), QStringLiteral("delete warning")); },
          [&] { closeDialog(); });
    // Takes the route's page off again, so each one is opened over home and not over the page
    // before it.
    closeTop();
  }
}
