/*
 * Pairs each route name with a function that builds a new screen, and hands the pairs to the
 * navigator. One static table feeds both the registration and the list of names, so the two cannot
 * drift apart. The functions run when a route is built, not when it is registered, so bad
 * arguments throw at that later moment. Registration also fills in the link through which a
 * conversation opens a user's profile.
 */
#include "main/route_table.h"

#include "auth/login_screen.h"
#include "auth/otp_screen.h"
#include "auth/signup_screen.h"
#include "chat/chat_detail_screen.h"
#include "chat/conversation_links.h"
#include "home/conversation_factory.h"
#include "home/responsive_chat_layout.h"
#include "main/route_arguments.h"
#include "navigation/navigator.h"
#include "profile/other_userdetail_screen.h"
#include "profile/profile_screen.h"
#include "settings/credentials/manage_credentials_screen.h"
#include "settings/delete_account_screen.h"
#include "settings/device/device_info.h"
#include "settings/device/notificationscreen.h"
#include "settings/device_list_screen.h"
#include "settings/privacy_policy_screen.h"
#include "settings/qr/qr_scane_screen.h"
#include "settings/settings_screen.h"
#include "settings/theme_settings_screen.h"
#include "settings/verification_screen.h"
#include "shell/unknown_route_page.h"
#include "splash/splash_screen.h"

namespace {

struct RouteEntry {
  // Converted with fromLatin1 wherever it is used, so a name has to stay within Latin-1.
  const char* name;
  Navigator::RouteFactory build;
  // The default lets an entry leave the transition out; "/splash" is the one that sets its own.
  Transition transition = Transition::SlideFromRight;
};

// The screens of the later parts of the application come with those parts;
// until a route's screen exists its name leads to the "Page Not Found" page.
QWidget* notBuiltYet(const QVariantMap&) { return new UnknownRoutePage; }

// Built on the first call and constant afterwards. The order of the entries is the order of
// registration and of routeTableNames().
const std::vector<RouteEntry>& routeTable() {
  static const std::vector<RouteEntry> table = {
      {"/splash", [](const QVariantMap&) -> QWidget* { return new SplashScreen; }, Transition::Fade},
      {"/login", [](const QVariantMap&) -> QWidget* { return new LoginScreen; }},
      {"/otp",
       [](const QVariantMap& arguments) -> QWidget* {
         // The arguments are read into a local first, so a wrong one throws before the screen is
         // constructed. The local is not used again, which is why its members can be moved out.
         OtpRouteArguments read = OtpRouteArguments::read(arguments);
         return new OtpScreen(std::move(read.phoneNumber), std::move(read.userId), std::move(read.deviceInfo));
       }},
      {"/signup",
       [](const QVariantMap& arguments) -> QWidget* {
         // An empty map passes an unset phone number on to the screen.
         return new SingupScreen(SignupRouteArguments::read(arguments).phoneNumber);
       }},
      // The chat-list layout reads an optional "chat" from the arguments itself.
      {"/home",
       [](const QVariantMap& arguments) -> QWidget* {
         // The map is handed on whole, with no check at this point, and conversationScreens() is
         // called for each build rather than once for the table.
         return new ResponsiveChatLayout(conversationScreens(), arguments);
       }},
      {"/setting", [](const QVariantMap&) -> QWidget* { return new SettingsScreen; }},
      {"/deviceinfo", [](const QVariantMap&) -> QWidget* { return new DeviceInfo; }},
      {"/profile", [](const QVariantMap&) -> QWidget* { return new ProfileScreen; }},
      {"/device_list", [](const QVariantMap&) -> QWidget* { return new DeviceListScreen; }},
      {"/manage_credentials", [](const QVariantMap&) -> QWidget* { return new ManageCredentialsScreen; }},
      {"/theme_settings", [](const QVariantMap&) -> QWidget* { return new ThemeSettingsScreen; }},
      {"/notification", [](const QVariantMap&) -> QWidget* { return new Notificationscreen; }},
      {"/qr_scan", [](const QVariantMap&) -> QWidget* { return new QrScaneScreen; }},
      {"/create_group", notBuiltYet},
      {"/privacy-policy", [](const QVariantMap&) -> QWidget* { return new PrivacyPolicyScreen; }},
      {"/delete_account", [](const QVariantMap&) -> QWidget* { return new DeleteAccountScreen; }},
      {"/verification", [](const QVariantMap&) -> QWidget* { return new VerificationScreen; }},
      {"/user_chat",
       [](const QVariantMap& arguments) -> QWidget* {
         // Throws when "chat" is absent or holds another type, so the screen below always gets a
         // chat. Moving `read.chat` leaves `read.chatType` untouched, so the order in which the
         // two arguments are evaluated does not matter.
         UserChatRouteArguments read = UserChatRouteArguments::read(arguments);
         return new ChatDetailScreen(std::move(read.chat), read.chatType);
       }},
  };
  return table;
}

}  // namespace

// Has to run before the first pushNamed, which looks its route up by name; MyApp calls it ahead of
// pushing "/splash".
void addRoutes(Navigator& navigator) {
  // The conversation opens these pages by constructor; they live in the areas above it.
  conversationLinks().userProfile = [](const QString& userId) -> QWidget* { return new OtherUserdetailScreen(userId); };
  for (const RouteEntry& entry : routeTable())
    navigator.addRoute(QString::fromLatin1(entry.name), entry.build, entry.transition);
  // Catches names outside the table. "/create_group" shows the same page but through its own
  // entry, so it still counts as a known route.
  navigator.setUnknownRoute([](const QVariantMap&) -> QWidget* { return new UnknownRoutePage; });
}

// Lists entries whose screen is only the placeholder as well, so a name found here does not prove
// that a real screen exists.
QStringList routeTableNames() {
  QStringList names;
  for (const RouteEntry& entry : routeTable()) names.append(QString::fromLatin1(entry.name));
  return names;
}
