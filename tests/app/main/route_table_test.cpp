// The route table: its names in order, the argument rules of the routes that
// read a map, and the page for a name the table lacks.
#include <gtest/gtest.h>

#include "support/qt_printers.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "home/responsive_chat_layout.h"
#include "main/route_arguments.h"
#include "main/route_table.h"
#include "navigation/navigator.h"
#include "profile/profile_screen.h"
#include "shell/unknown_route_page.h"
#include "splash/splash_screen.h"
#include "support/manual_clock.h"

using namespace std::chrono_literals;

namespace {

// Tests the route table in two ways: through a Navigator that builds the real pages, and by
// calling the argument readers directly with maps made here. A reader either returns a filled
// struct or throws RouteArgumentError, and the navigator passes that error on to the caller of
// pushNamed() with its stack unchanged. Names outside the table lead to UnknownRoutePage instead
// of an error. Tests that put up a splash screen move the clock on only after it is gone, to show
// that it no longer navigates.
QVariantMap map(std::initializer_list<std::pair<QString, QVariant>> entries) {
  QVariantMap result;
  for (const auto& [key, value] : entries) result.insert(key, value);
  return result;
}

// Id and title are fixed, so the type is the only thing that differs between the chats of a test.
chatModel chatOfType(const QString& type) {
  chatModel chat;
  chat.chatId = QStringLiteral("7");
  chat.title = QStringLiteral("Team");
  chat.chatType = type;
  return chat;
}

class RouteTable : public ::testing::Test {
 protected:
  // The routes must be added before a test pushes a name. The navigator is shown because
  // isVisible() is false for any widget inside a hidden window.
  void SetUp() override {
    addRoutes(navigator);
    navigator.resize(800, 600);
    navigator.show();
  }

  ManualClock clock;  // a splash screen built here waits on it, and never decides
  Navigator navigator;
};

}  // namespace

TEST_F(RouteTable, HoldsTheEighteenRoutesInOrder) {
  EXPECT_EQ(routeTableNames(),
            (QStringList{"/splash", "/login", "/otp", "/signup", "/home", "/setting", "/deviceinfo", "/profile",
                         "/device_list", "/manage_credentials", "/theme_settings", "/notification", "/qr_scan",
                         "/create_group", "/privacy-policy", "/delete_account", "/verification", "/user_chat"}));
  // The list and the navigator are asked separately: a name could be listed without having been
  // registered.
  for (const QString& name : routeTableNames()) EXPECT_TRUE(navigator.hasRoute(name)) << name.toStdString();
  EXPECT_FALSE(navigator.hasRoute(QStringLiteral("/notfound")));
}

TEST_F(RouteTable, TheSplashFadesInAndEveryOtherPageSlidesInFromTheRight) {
  struct Case {
    const char* route;
    Transition transition;
  };
  // The last entry is not in the table, so the page for unknown names is held to the same
  // transition.
  const Case cases[] = {{"/splash", Transition::Fade},
                        {"/home", Transition::SlideFromRight},
                        {"/setting", Transition::SlideFromRight},
                        {"/privacy-policy", Transition::SlideFromRight},
                        {"/nowhere", Transition::SlideFromRight}};
  navigator.setTransitionDuration(300ms);
  // Gives each push a page to come in over, and each pop one to return to.
  navigator.push(new QLabel(QStringLiteral("beneath")));
  for (const Case& c : cases) {
    navigator.pushNamed(QString::fromLatin1(c.route));
    ASSERT_NE(navigator.transition(), nullptr) << c.route;
    EXPECT_EQ(navigator.transition()->kind(), c.transition) << c.route;
    navigator.pop();
    // After pop() the transition is that of the page going out, and it must be of the same kind as
    // the one that brought it in.
    EXPECT_EQ(navigator.transition()->kind(), c.transition) << c.route << ": it leaves the way it came";
  }
  // Ends the last pop's transition before the clock moves.
  navigator.transition()->finish();
  clock.advance(1s);  // the splash screen, gone, decides nothing
}

TEST_F(RouteTable, SplashBuildsTheSplashScreenAndScreensStillToComeShowTheUnknownPage) {
  navigator.pushNamed(QStringLiteral("/splash"));
  EXPECT_NE(qobject_cast<SplashScreen*>(navigator.topPage()), nullptr);
  // This name is in the table, yet the page it builds is the unknown one: hasRoute() being true
  // does not mean that a screen of its own exists.
  navigator.replaceAll(QStringLiteral("/create_group"));
  EXPECT_NE(qobject_cast<UnknownRoutePage*>(navigator.topPage()), nullptr);
  clock.advance(1s);  // the splash screen, gone, decides nothing
  // The replaced splash has had a second to act by now; a single unchanged name shows that it did
  // not navigate.
  EXPECT_EQ(navigator.routeNames(), QStringList{QStringLiteral("/create_group")});
}

TEST_F(RouteTable, TheProfileRouteBuildsTheOwnProfile) {
  navigator.pushNamed(QStringLiteral("/profile"));
  EXPECT_NE(qobject_cast<ProfileScreen*>(navigator.topPage()), nullptr);
  EXPECT_EQ(navigator.routeNames(), QStringList{QStringLiteral("/profile")});
}

TEST_F(RouteTable, TheSettingsRoutesBuildTheirScreens) {
  // The class names are compared as text through Qt's meta-object, which spares including every
  // screen's header; they must be spelled exactly as the classes are.
  const struct {
    const char* route;
    const char* screen;
  } routes[] = {{"/setting", "SettingsScreen"},
                {"/theme_settings", "ThemeSettingsScreen"},
                {"/privacy-policy", "PrivacyPolicyScreen"},
                {"/device_list", "DeviceListScreen"},
                {"/verification", "VerificationScreen"},
                {"/delete_account", "DeleteAccountScreen"},
                {"/qr_scan", "QrScaneScreen"},
                {"/manage_credentials", "ManageCredentialsScreen"},
                {"/deviceinfo", "DeviceInfo"},
                {"/notification", "Notificationscreen"}};
  for (const auto& entry : routes) {
    // Replacing the whole stack leaves one page at a time. No arguments are given, so each of
    // these routes must open without any.
    navigator.replaceAll(QString::fromLatin1(entry.route));
    EXPECT_STREQ(navigator.topPage()->metaObject()->className(), entry.screen) << entry.route;
  }
  // Leaves the last settings screen and lets queued events run while the navigator still exists.
  navigator.replaceAll(QStringLiteral("/profile"));
  QCoreApplication::processEvents();
}

TEST(OtpRouteArgumentsRead, TakesWhatIsThereAndDefaultsTheRest) {
  // A map that lacks keys is fine: the missing text reads as empty and the missing device map as
  // an empty one.
  const OtpRouteArguments onlyPhone = OtpRouteArguments::read(map({{"phoneNumber", QStringLiteral("9876543210")}}));
  EXPECT_EQ(onlyPhone.phoneNumber, QStringLiteral("9876543210"));
  EXPECT_EQ(onlyPhone.userId, QString());
  EXPECT_TRUE(onlyPhone.deviceInfo.isEmpty());

  const QVariantMap device = map({{"deviceId", QStringLiteral("machine-1")}});
  const OtpRouteArguments full = OtpRouteArguments::read(map({{"phoneNumber", QStringLiteral("98")},
                                                              {"userId", QStringLiteral("u1")},
                                                              {"deviceInfo", device},
                                                              {"isFromLogin", false}}));
  EXPECT_EQ(full.userId, QStringLiteral("u1"));
  EXPECT_EQ(full.deviceInfo, device);
  // The key is present here but holds an invalid QVariant, which reads as empty text; a valid
  // value of the wrong kind throws instead, as the next test shows.
  EXPECT_EQ(OtpRouteArguments::read(map({{"phoneNumber", QVariant()}, {"userId", QStringLiteral("u")}})).phoneNumber,
            QString())
      << "null counts as absent";
}

TEST(RouteArgumentsRead, ValuesOfTheWrongKindOrAMissingMapFailTheRoute) {
  // Kinds are checked, not converted: QVariant could turn the number 9876543210 into text, but the
  // reader refuses it. A missing map fails the OTP and chat routes, while the sign-up route
  // accepts it.
  const std::function<void()> failing[] = {
      [] { OtpRouteArguments::read({}); },
      [] {
        OtpRouteArguments::read(map({{"phoneNumber", 9876543210LL}}));
      },
      [] {
        OtpRouteArguments::read(map({{"userId", 5}}));
      },
      [] {
        OtpRouteArguments::read(map({{"deviceInfo", QStringLiteral("device")}}));
      },
      [] {
        // The phone number is good here, so it is the text given for the flag alone that fails the
        // read.
        OtpRouteArguments::read(map({{"phoneNumber", QStringLiteral("98")}, {"isFromLogin", QStringLiteral("yes")}}));
      },
      [] {
        SignupRouteArguments::read(map({{"phoneNumber", 98}}));
      },
      [] { UserChatRouteArguments::read({}); },
      [] {
        // The chat is required: a map without it fails, unlike an OTP map without a user id.
        UserChatRouteArguments::read(map({{"other", 1}}));
      },
      [] {
        UserChatRouteArguments::read(map({{"chat", QStringLiteral("7")}}));
      },
  };
  int index = 0;
  for (const auto& read : failing) EXPECT_THROW(read(), RouteArgumentError) << "case " << index++;
}

TEST(SignupRouteArgumentsRead, APhoneNumberOrNothing) {
  // An absent number stays apart from an empty one here, while the OTP reader gives empty text for
  // it.
  EXPECT_EQ(SignupRouteArguments::read({}).phoneNumber, std::nullopt);
  EXPECT_EQ(SignupRouteArguments::read(map({{"phoneNumber", QStringLiteral("98")}})).phoneNumber, QStringLiteral("98"));
}

TEST(UserChatRouteArgumentsRead, OnlyAnExactGroupTypeOpensAGroupChat) {
  struct Case {
    const char* type;
    ChatType expected;
  };
  // The comparison minds upper and lower case: "GROUP" gives a group chat, while "group" and an
  // empty type fall back to a user chat without an error.
  for (const Case& c : {Case{"GROUP", ChatType::GROUP}, Case{"group", ChatType::USER}, Case{"USER", ChatType::USER},
                        Case{"", ChatType::USER}}) {
    const chatModel chat = chatOfType(QString::fromLatin1(c.type));
    // The chat travels as a whole chatModel inside the QVariant; its id as text is refused in the
    // failing cases above.
    const UserChatRouteArguments read = UserChatRouteArguments::read(map({{"chat", QVariant::fromValue(chat)}}));
    EXPECT_EQ(read.chatType, c.expected) << c.type;
    EXPECT_EQ(read.chat, chat);
  }
}

TEST_F(RouteTable, ABadArgumentLeavesTheStackAsItWas) {
  navigator.pushNamed(QStringLiteral("/home"));
  // The number 98 is of the wrong kind, and the call after it gives no arguments at all; neither
  // may leave a half-opened page above the home page.
  EXPECT_THROW(navigator.pushNamed(QStringLiteral("/otp"), map({{"phoneNumber", 98}})), RouteArgumentError);
  EXPECT_THROW(navigator.pushNamed(QStringLiteral("/user_chat")), RouteArgumentError);
  EXPECT_EQ(navigator.routeNames(), QStringList{QStringLiteral("/home")});
  // Shows that the navigator still works after two throws; the sign-up route needs no arguments.
  navigator.pushNamed(QStringLiteral("/signup"));
  EXPECT_EQ(navigator.currentRouteName(), QStringLiteral("/signup"));
}

TEST_F(RouteTable, AnUnknownNameShowsPageNotFoundAndGoHomeLeavesOnlyHome) {
  // A page beneath is needed twice: it makes the back button visible, and it gives "go home" more
  // than the unknown page to clear.
  navigator.pushNamed(QStringLiteral("/setting"));
  navigator.pushNamed(QStringLiteral("/nowhere"));
  auto* page = qobject_cast<UnknownRoutePage*>(navigator.topPage());
  ASSERT_NE(page, nullptr);
  QStringList texts;
  for (const QLabel* label : page->findChildren<QLabel*>())
    if (!label->text().isEmpty()) texts.append(label->text());
  // Both texts are the same, so the order in which the labels are found does not matter; what
  // counts is that there are exactly two with text.
  EXPECT_EQ(texts, (QStringList{QStringLiteral("Page Not Found"), QStringLiteral("Page Not Found")}))
      << "the app bar's title and the page's own";
  EXPECT_TRUE(page->backButton()->isVisible()) << "a page lies beneath";
  page->goHomeButton()->click();
  // The two pages, the settings and the unknown one, have given way to a single home page.
  EXPECT_EQ(navigator.routeNames(), QStringList{QStringLiteral("/home")});
  EXPECT_NE(qobject_cast<ResponsiveChatLayout*>(navigator.topPage()), nullptr) << "the home page itself";
}

TEST_F(RouteTable, TheUnknownPagesBackButtonClosesIt) {
  navigator.pushNamed(QStringLiteral("/profile"));
  navigator.pushNamed(QStringLiteral("/nowhere"));
  qobject_cast<UnknownRoutePage*>(navigator.topPage())->backButton()->click();
  // Back takes off only the top page, where "go home" replaces the whole stack.
  EXPECT_EQ(navigator.routeNames(), QStringList{QStringLiteral("/profile")});
}
