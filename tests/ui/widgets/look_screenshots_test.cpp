// Pictures of the shared components in both themes, for a person to look at,
// each checked to show the theme's page with the component where it belongs.
#include <gtest/gtest.h>

#include <QAbstractAnimation>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "look/app_icon.h"
#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "look/root_appearance.h"
#include "navigation/navigator.h"
#include "shown_window.h"
#include "support/await.h"
#include "support/screenshot.h"
#include "widgets/app_utils.h"
#include "widgets/cors_image.h"
#include "widgets/custom_action_dialog.h"
#include "widgets/date_picker.h"
#include "widgets/in_app_notification_banner.h"
#include "widgets/snack_bar.h"
#include "widgets/text_button.h"

namespace {

// Runs each test once per theme, the parameter being true for dark. A plain home page lies under
// whatever a test puts on top, so pixels away from that component can be compared with the theme's
// page colour.
class LookScreenshots : public ShownWindowTest<::testing::TestWithParam<bool>> {
 protected:
  void SetUp() override {
    ShownWindowTest::SetUp();
    // The theme is applied before any widget of the page is made, so they are built under the look
    // being pictured.
    RootAppearance::instance().apply(GetParam(), 1.0);
    window.setAutoFillBackground(true);
    navigator = new Navigator(&window);
    navigator->setGeometry(window.rect());
    auto* page = new QWidget;
    page->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(page);
    auto* heading = new QLabel(QStringLiteral("Chats"));
    auto* line = new QLabel(QStringLiteral("The conversation list would be here."));
    column->addWidget(heading);
    column->addWidget(line);
    // The stretch takes the spare height and keeps both labels at the top. The lower part of the
    // page stays plain, and the banner test reads a pixel there.
    column->addStretch();
    navigator->push(page, QStringLiteral("/home"));
    navigator->show();
  }
  void TearDown() override {
    // The banner is shared between tests, so it must not outlast this test's window.
    InAppNotificationBanner::hide();
    ShownWindowTest::TearDown();
  }
  // The theme is part of the name, so the two runs do not overwrite each other's picture:
  // "snack_bar_error" becomes "snack_bar_error_dark" or "snack_bar_error_light".
  QString name(const char* what) const {
    return QString::fromLatin1(what) + (GetParam() ? QStringLiteral("_dark") : QStringLiteral("_light"));
  }
  // Takes the picture; it must show something, and `overlay` (when given) must
  // stand inside the window.
  Screenshot take(const char* what, const QWidget* overlay = nullptr) {
    std::optional<Screenshot> shot = saveScreenshot(&window, name(what));
    EXPECT_TRUE(isAPicture(shot));
    // Without an overlay both checks are skipped and only the picture itself is judged.
    if (overlay) {
      EXPECT_TRUE(overlay->isVisible()) << what;
      EXPECT_TRUE(window.rect().contains(onWindow(overlay))) << what;
    }
    // The checks above do not stop the test. After a failed capture the caller goes on with an
    // empty Screenshot, and the failure is already recorded.
    return shot.value_or(Screenshot{});
  }
  // Gives the widget's rectangle in window coordinates, the same ones colourAt is asked in. The
  // widget must be a descendant of the window, as mapTo requires.
  QRect onWindow(const QWidget* widget) const { return QRect(widget->mapTo(&window, QPoint(0, 0)), widget->size()); }
  QColor pageColour() const { return AppTheme::backgroundColor(GetParam()); }

  Navigator* navigator = nullptr;
};

}  // namespace

TEST_P(LookScreenshots, ConfirmationDialog) {
  navigator->openDialog(new CustomActionDialog(QStringLiteral("Delete all messages?"),
                                               QStringLiteral("All messages in this chat will be deleted for you."),
                                               QStringLiteral("Delete"), {}),
                        {});
  const auto* dialog = window.findChild<CustomActionDialog*>();
  ASSERT_NE(dialog, nullptr);
  const Screenshot shot = take("custom_action_dialog", dialog);
  // The dialog stands in the middle over a barrier that dims the page.
  EXPECT_NEAR(onWindow(dialog).center().x(), window.width() / 2, 1);
  // One pixel of slack is needed because QRect::center rounds down. A dialog 560 wide at x = 360
  // covers 360 to 919 and has its centre at 639, while half of 1280 is 640.
  EXPECT_NEAR(onWindow(dialog).center().y(), window.height() / 2, 1);
  // The corner lies outside the dialog, so a colour other than the page's shows that the barrier
  // covers the whole window.
  EXPECT_NE(shot.colourAt({2, 2}), pageColour());
}

TEST_P(LookScreenshots, SnackBars) {
  AppUtils::showErrorSnackbar(&window, QStringLiteral("Exception: Failed to delete group"));
  const Screenshot error = take("snack_bar_error", SnackBarMessenger::of(&window)->current());
  // Unlike a dialog, a snack bar leaves the rest of the page undimmed.
  EXPECT_EQ(error.colourAt({2, 2}), pageColour());
  // Removes the error notice, so that current() below returns the second one.
  SnackBarMessenger::of(&window)->clear();
  SnackBarNotice themed;
  themed.message = QStringLiteral("Message sent ✓");
  themed.width = 320;
  themed.actionLabel = QStringLiteral("Undo");
  showSnackBar(&window, themed);
  QWidget* bar = SnackBarMessenger::of(&window)->current();
  take("snack_bar_themed", bar);
  // A notice of a given width stands at the foot of the window, in the middle.
  ASSERT_NE(bar, nullptr);
  EXPECT_NEAR(onWindow(bar).center().x(), window.width() / 2, 1);
  EXPECT_GT(onWindow(bar).top(), window.height() / 2);
}

TEST_P(LookScreenshots, NotificationBanner) {
  InAppNotificationBanner::show(&window, QStringLiteral("Are we still meeting at the station at six tonight?"), {}, {},
                                QStringLiteral("mira Olsen"));
  QWidget* banner = InAppNotificationBanner::current();
  // Jumps each animation to its end, so the banner stands at its resting place. Otherwise the
  // picture would catch it partway through the slide, perhaps still outside the window.
  for (QAbstractAnimation* animation : banner->findChildren<QAbstractAnimation*>())
    animation->setCurrentTime(animation->totalDuration());
  const Screenshot shot = take("notification_banner", banner);
  EXPECT_LT(onWindow(banner).top(), window.height() / 2) << "the banner comes down from the top";
  // Read near the lower left corner, because the banner covers the top where the other tests take
  // their sample.
  EXPECT_EQ(shot.colourAt({2, window.height() - 3}), pageColour());
}

TEST_P(LookScreenshots, ThemedControls) {
  auto* page = new QWidget;
  page->setAutoFillBackground(true);
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(24, 24, 24, 24);
  column->setSpacing(16);
  auto* title = new QLabel(QStringLiteral("Sign in"));
  // The style is handed over as a function of the widget, so it can be worked out again instead of
  // being fixed once.
  AppTextStyles::follow(title, [](const QWidget* context) { return AppTextStyles::headertop(context); });
  column->addWidget(title);
  auto* phone = new QLineEdit;
  phone->setPlaceholderText(QStringLiteral("Mobile number"));
  column->addWidget(phone);
  // One field is empty and one filled, so the picture shows both the placeholder and the text
  // colour.
  auto* filled = new QLineEdit(QStringLiteral("98765 43210"));
  column->addWidget(filled);
  column->addWidget(new QPushButton(QStringLiteral("Continue")));
  column->addWidget(new TextButton(QStringLiteral("Resend OTP")), 0, Qt::AlignLeft);
  auto* progress = new QProgressBar;
  progress->setValue(40);
  progress->setTextVisible(false);
  progress->setFixedHeight(4);
  column->addWidget(progress);
  auto* list = new QListWidget;
  list->addItems({QStringLiteral("Design Team"), QStringLiteral("Ravi Kumar"), QStringLiteral("Alice")});
  list->setFixedHeight(90);
  column->addWidget(list);
  auto* icons = new QHBoxLayout;
  // The colour is read from the theme as each icon is made, which works because SetUp has already
  // applied it.
  for (const char* symbol : {"chat", "group_add", "settings", "wifi_off", "check_circle"})
    icons->addWidget(new AppIcon(QString::fromLatin1(symbol), AppTheme::current().icon));
  // Nothing is expected to listen on port 1 of the local machine, so the load fails without any
  // outside network and the broken-picture symbol appears.
  auto* broken = new CORSImage(QStringLiteral("http://127.0.0.1:1/none.png"), 48, 48);
  icons->addWidget(broken);
  icons->addStretch();
  column->addLayout(icons);
  column->addStretch();
  navigator->push(page, QStringLiteral("/login"));
  // The picture is taken only after the failure, as an image still loading would not show the
  // symbol yet.
  ASSERT_TRUE(waitUntil([&] { return broken->state() == CORSImage::State::Failed; }));
  const Screenshot shot = take("themed_controls");
  EXPECT_EQ(shot.colourAt({2, 2}), pageColour());
  // Both corners fall inside the page's 24 pixel margins, where no control may paint.
  EXPECT_EQ(shot.colourAt({window.width() - 3, window.height() - 3}), pageColour());
}

INSTANTIATE_TEST_SUITE_P(Themes, LookScreenshots, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Dark" : "Light"; });

namespace {

struct StockLook {
  int width;
  bool dark;
};

// The toolkit's widgets the screens use (check boxes, a scrolled list, the
// date picker's calendar) at a phone's and a desktop's width.
class StockWidgetScreenshots : public ShownWindowTest<::testing::TestWithParam<StockLook>> {
 protected:
  void SetUp() override {
    ShownWindowTest::SetUp();
    RootAppearance::instance().apply(GetParam().dark, 1.0);
    // The window gets its width before its rectangle is read for the navigator, which would
    // otherwise keep the old size.
    window.resize(GetParam().width, 720);
    navigator = new Navigator(&window);
    navigator->setGeometry(window.rect());
    navigator->show();
  }
  // Width and theme both go into the name, as in "stock_controls_375_dark", so the four runs write
  // separate pictures.
  QString name(const char* what) const {
    return QStringLiteral("%1_%2_%3")
        .arg(QString::fromLatin1(what))
        .arg(GetParam().width)
        .arg(GetParam().dark ? QStringLiteral("dark") : QStringLiteral("light"));
  }

  Navigator* navigator = nullptr;
};

}  // namespace

TEST_P(StockWidgetScreenshots, ChecksListAndCalendar) {
  auto* page = new QWidget;
  page->setAutoFillBackground(true);
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(24, 24, 24, 24);
  auto* agree = new QCheckBox(QStringLiteral("I agree to the Privacy Policy"));
  column->addWidget(agree);
  auto* ticked = new QCheckBox(QStringLiteral("Remember this device"));
  // One box stays clear while the other is ticked and given the focus, which puts different states
  // side by side.
  ticked->setChecked(true);
  column->addWidget(ticked);
  ticked->setFocus();
  auto* list = new QListWidget;
  // Forty rows in 140 pixels would leave 3.5 pixels each, so the list has to scroll and its scroll
  // bar gets into the picture.
  for (int row = 1; row <= 40; ++row) list->addItem(QStringLiteral("Conversation %1").arg(row));
  list->setFixedHeight(140);
  column->addWidget(list);
  column->addStretch();
  navigator->push(page, QStringLiteral("/signup"));
  EXPECT_TRUE(isAPicture(saveScreenshot(&window, name("stock_controls"))));
  // Opened after the first picture, which would otherwise show the picker lying over the controls.
  navigator->openDialog(new DatePicker(QDate(2000, 1, 15), QDate(1900, 1, 1), QDate(2030, 12, 31)), {});
  EXPECT_TRUE(isAPicture(saveScreenshot(&window, name("date_picker"))));
}

INSTANTIATE_TEST_SUITE_P(Looks, StockWidgetScreenshots,
                         ::testing::Values(StockLook{375, false}, StockLook{375, true}, StockLook{1280, false},
                                           StockLook{1280, true}),
                         [](const auto& info) {
                           // Builds names such as "375_dark". Test names must be unique and may
                           // hold only letters, digits and underscores, so width and theme are
                           // joined by an underscore.
                           return std::to_string(info.param.width) + (info.param.dark ? "_dark" : "_light");
                         });
