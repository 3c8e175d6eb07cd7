#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QString>

#include "support/client_test.h"
#include "support/manual_clock.h"

class ChatDetailScreen;
struct chatModel;

// A walk through every screen of the application against the fake backend's
// demo data, signed in as the demo user: each route, each screen pushed by
// constructor and the dialogs, sheets and menus they open. The screens of one
// leg are opened once and shown at every width in turn (a dialog that takes
// the window's width when it opens is opened anew at each); at each width the
// tour hands the test where it stands, and the test looks at every window
// shown. The routes run on the real route table.
class ScreenTour : public ClientTest {
 public:
  enum class Leg { SignIn, Home, Conversation, GroupsAndProfiles, Settings };
  static const std::vector<Leg>& everyLeg();
  static std::string nameOf(Leg leg);

  // Told the stop's name ("home menu @ 600") while the tour stands there.
  using Look = std::function<void(const QString& where)>;

  // Every window shown now: the navigator and any menu or popup above it.
  static std::vector<QWidget*> shownWindows();

 protected:
  void TearDown() override;

  // The demo user signed in to the demo data (with markup in every outside
  // text when `hostile`), in the dark or light theme at `fontScale`.
  void begin(bool hostile, bool dark, double fontScale);
  // Walks `leg` at each of `widths`, calling `look` at every stop.
  void walk(Leg leg, const std::vector<int>& widths, const Look& look);

  ManualClock clock;
  QString me;
  Navigator* m_tour = nullptr;  // the real route table's

 private:
  void walkSignIn();
  void walkHome();
  void walkConversation();
  // The questions a conversation asks of one message, and a notice of the service's.
  void walkConversationQuestions(ChatDetailScreen* chat);
  // The previews of a document and of a picture to send.
  void walkAttachmentPreviews();
  void walkGroupsAndProfiles();
  void walkSettings();

  // Shows what is open at every width of the walk.
  void atEveryWidth(const QString& stop);
  // Opens a dialog or menu at every width of the walk, looks, and closes it.
  void openedAtEveryWidth(const QString& stop, const std::function<void()>& open, const std::function<void()>& close);
  // The same at `widths` only, where no other width can look different.
  void openedAtWidths(const QString& stop, const std::vector<int>& widths, const std::function<void()>& open,
                      const std::function<void()>& close);
  void resizeTo(int width);
  // Lets loads, their minimum durations and picture fetches end.
  void settle();
  void openRoute(const QString& route, const QVariantMap& arguments = {});
  void openPage(QWidget* page);
  void closeTop();
  // Closes the dialog the stop opened; a stop whose dialog did not open fails.
  void closeDialog();
  void closeMenu();
  // The demo chat of `chatId` (a group's when `group`) as the chat list holds it.
  chatModel listedChat(const QString& chatId, bool group);
  QString idOfMobile(const char* mobile);
  QString groupNamed(const QString& name);
  ChatDetailScreen* openConversation(const QString& chatId, bool group);

  std::unique_ptr<Navigator> m_navigator;
  std::vector<int> m_widths;
  Look m_look;
  int m_width = 0;
  QString m_stop;  // the dialog's or menu's stop being shown
};
