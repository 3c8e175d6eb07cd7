/*
 * Shows the settings menu and loads the profile that fills its header. The constructor builds a
 * stack of a loading view and the menu list, connects the rows to their routes and queues the
 * first fetchProfile. That coroutine records its outcome in m_profile, m_isLoading and
 * m_loadFailed, and then calls refresh, which carries this state to the widgets together with the
 * theme, the window width and the font scale. Theme and appearance changes go through the same
 * refresh, so a new visual rule belongs there rather than in the builders.
 */
#include "settings/settings_screen.h"

#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "api/answer_reading.h"
#include "api/auth_api.h"
#include "look/app_icon.h"
#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "look/appearance_watch.h"
#include "look/theme_manager.h"
#include "navigation/navigator.h"
#include "settings/icon_row.h"
#include "settings/profile_avatar.h"
#include "settings/settings_look.h"
#include "settings/settings_rules.h"
#include "support/async.h"
#include "support/failure.h"
#include "support/log.h"
#include "widgets/app_utils.h"
#include "widgets/load_failure.h"
#include "widgets/page_bar.h"
#include "widgets/progress_ring.h"
#include "widgets/wrapping_text.h"

namespace {

const QColor kAboutGrey = QColor::fromRgba(0xFF757575);
const QColor kArrowGrey = QColor::fromRgba(0xFFBDBDBD);
const QString kMenuProfileLoadFailed = QStringLiteral("Failed to load profile");

// Plain character pointers let the table be a compile-time constant; the constructor turns them
// into QStrings.
struct MenuEntry {
  const char* icon;
  const char* title;
  const char* subtitle;
  const char* route;
};

// The rows appear in the order of this table, and m_items keeps that order too. Each route is
// pushed exactly as written here.
constexpr MenuEntry kMenu[] = {
    {"key", "Account", "Security notifications, change number", "/device_list"},
    {"devices", "Manage Credentials", "Manage your connected accounts", "/manage_credentials"},
    {"chat_bubble", "Chats", "Theme, wallpapers, chat history", "/theme_settings"},
    {"notifications", "Notifications", "Message, group & call tones", "/notification"},
    {"device_unknown", "Device", "Device name, Android version", "/deviceinfo"},
    {"privacy_tip", "Privacy Policy", "Terms, privacy and data protection", "/privacy-policy"},
    {"verified_user", "Verification", "Verify phone number, email and check status", "/verification"},
    {"delete_forever", "Delete Request", "Request deletion of your account and data", "/delete_account"},
};

// The whole header is one button: a click on its icons is a click on it.
class HeaderButton : public QAbstractButton {
 public:
  using QAbstractButton::QAbstractButton;

 protected:
  // QAbstractButton leaves paintEvent pure virtual, so it has to be defined; the empty body lets
  // the child widgets make up the whole look.
  void paintEvent(QPaintEvent*) override {}
};

}  // namespace

SettingsScreen::SettingsScreen(QWidget* parent)
    : Page(parent),
      m_bar(new PageBar(QStringLiteral("Settings"))),
      m_reload(new QToolButton),
      m_body(new QStackedWidget),
      m_list(new QScrollArea) {
  m_reload->setObjectName(QStringLiteral("reloadProfile"));
  m_reload->setAutoRaise(true);
  m_reload->setFixedSize(48, 48);
  m_reload->setCursor(Qt::PointingHandCursor);
  m_reload->setToolTip(QStringLiteral("Load profile again"));
  m_reload->setAccessibleName(QStringLiteral("Load profile again"));
  m_reload->hide();
  m_bar->addTrailing(m_reload);

  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 8, 0, 8);
  column->setSpacing(0);
  column->addWidget(buildHeader());
  column->addSpacing(8);
  // The rows are collected in m_items as well as in the layout, so that refresh can restyle them
  // later.
  for (const MenuEntry& entry : kMenu) {
    IconRow* item = buildSettingsItem(QString::fromLatin1(entry.icon), QString::fromUtf8(entry.title),
                                      QString::fromUtf8(entry.subtitle), QString::fromLatin1(entry.route));
    m_items.append(item);
    column->addWidget(item);
  }
  column->addStretch(1);
  settings_look::scrolling(content, m_list);

  // The order matters: the loading view becomes index 0 and the list index 1, and refresh selects
  // the page by these numbers.
  m_body->addWidget(settings_look::loadingView(3));
  m_body->addWidget(m_list);
  settings_look::stackUnderBar(this, m_bar, m_body);

  connect(m_bar, &PageBar::backClicked, this, [this] { navigator()->remove(this); });
  connect(m_header, &QAbstractButton::clicked, this, [this] { navigator()->pushNamed(QStringLiteral("/profile")); });
  connect(m_reload, &QToolButton::clicked, this,
          [this] { startDetached(fetchProfile(), QStringLiteral("fetchProfile")); });
  connect(&ThemeManager::instance(), &ThemeManager::changed, this, [this] { refresh(); });
  AppearanceWatch::attach(this, [this] { refresh(); });
  // Once the menu is on the stack: a load that fails at once (no connection)
  // must find it shown to end its spinner.
  QMetaObject::invokeMethod(
      this, [this] { startDetached(fetchProfile(), QStringLiteral("fetchProfile")); }, Qt::QueuedConnection);
}

QWidget* SettingsScreen::buildHeader() {
  m_header = new HeaderButton;
  m_header->setAccessibleName(QStringLiteral("Profile"));
  m_header->setCursor(Qt::PointingHandCursor);
  // A button keeps its one-line size; the header gives way to the window and
  // grows with its wrapped texts.
  m_header->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
  m_avatar = new ProfileAvatar;
  // A name or an about text is the user's own: it wraps, and a word too long
  // for the line breaks, rather than widen the header past the window.
  m_name = new WrappingText;
  m_about = new WrappingText;
  m_qrIcon = new AppIcon(QStringLiteral("qr_code"), AppTheme::blue(), 22);
  m_addIcon = new AppIcon(QStringLiteral("person_add"), AppTheme::blue(), 22);
  // Mouse events pass through the parts to the button beneath; without this a child could take a
  // press and the header would miss the click.
  for (QWidget* part : std::initializer_list<QWidget*>{m_avatar, m_name, m_about, m_qrIcon, m_addIcon})
    part->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(4);
  // The two texts stay together, centred beside a taller avatar.
  texts->addStretch(1);
  texts->addWidget(m_name);
  texts->addWidget(m_about);
  texts->addStretch(1);
  auto* row = new QHBoxLayout(m_header);
  row->setContentsMargins(16, 12, 16, 12);
  row->setSpacing(16);
  row->addWidget(m_avatar, 0, Qt::AlignVCenter);
  row->addLayout(texts, 1);
  row->addWidget(m_qrIcon, 0, Qt::AlignVCenter);
  row->addWidget(m_addIcon, 0, Qt::AlignVCenter);
  return m_header;
}

IconRow* SettingsScreen::buildSettingsItem(const QString& icon, const QString& title, const QString& subtitle,
                                           const QString& route) {
  auto* item = new IconRow(new AppIcon(icon, AppTheme::blue(), 30), title, subtitle,
                           new AppIcon(QStringLiteral("arrow_forward_ios"), kArrowGrey, 14));
  // The route is copied into the lambda, since the reference points to a temporary string that is
  // gone long before a click.
  connect(item, &QAbstractButton::clicked, this, [this, route] { navigator()->pushNamed(route); });
  return item;
}

QCoro::Task<> SettingsScreen::fetchProfile() {
  // The page can be closed while the request is under way, so what follows the await goes through
  // this guard instead of the bare object.
  auto self = guarded(this);
  // Set before the refresh, so that it shows the spinner and hides the reload button; a second
  // load can't be started from the button while one is running.
  m_isLoading = true;
  refresh();
  QJsonValue answer;
  // Stays empty as long as nothing has gone wrong, and otherwise holds the text for the user.
  std::optional<QString> failure;
  try {
    answer = co_await AuthApi::getProfile();
    logLine(QStringLiteral("Raw profile response: ") + settings_look::answerText(answer));
  } catch (...) {
    // The entries never wait on the header: a refused or failed load shows
    // them with the header's fallbacks, and the user is told why.
    failure = load_failure::text(currentFailureReport(), kMenuProfileLoadFailed);
    logLine(QStringLiteral("❌ Profile not loaded: ") + currentFailureText());
  }
  // The members are touched again only after this test.
  if (!self.shown()) co_return;
  // The answer is read only if the request itself succeeded. Otherwise it is still a null value,
  // and reading it would replace the real reason with a message about an unusable answer.
  if (!failure) failure = self->takeProfileFrom(answer);
  // Both flags are settled before the refresh, because it derives the visible page and the reload
  // button from them.
  self->m_isLoading = false;
  self->m_loadFailed = failure.has_value();
  self->refresh();
  if (failure) self->showNotice(*failure, NoticeKind::Failure);
}

// Returns nothing on success and the text for the user otherwise. m_profile is assigned only once
// the whole object has been read, so a failure leaves its earlier value in place.
std::optional<QString> SettingsScreen::takeProfileFrom(const QJsonValue& answer) {
  // A refusal in the service's words; an answer that is no object has none.
  if (!answer_reading::succeeded(answer)) return AppUtils::getCleanAnswerMessage(answer, kMenuProfileLoadFailed);
  const QJsonValue data = answer.toObject().value(QLatin1String("data"));
  try {
    // A missing "data" reads as undefined and is refused here too. Throwing sends it down the same
    // path as an unreadable field: the detail goes to the log and the user gets the general
    // message.
    if (!data.isObject()) throw JsonTypeError(QStringLiteral("\"data\" is not an object"));
    m_profile = profileModel::fromJson(data.toObject());
  } catch (const std::exception& error) {
    logLine(QStringLiteral("❌ Unreadable profile: ") + failureText(error));
    return kMenuProfileLoadFailed;
  }
  return std::nullopt;
}

// Sets every value anew from the current state and builds no widgets, so it can be called as often
// as needed.
void SettingsScreen::refresh() {
  // The width of the whole window decides the size class, not that of this page.
  const int width = window()->width();
  const double s = settings_rules::widthFactor(width);
  const double fontScale = ThemeManager::instance().fontScale();
  settings_look::colourBar(m_bar, 18 * s);
  // At 800 wide the factor is 1.05, so 56 × 1.05 = 58.8 is cut to a bar 58 high.
  m_bar->setFixedHeight(static_cast<int>(56 * s));
  m_body->setCurrentIndex(m_isLoading ? 0 : 1);
  m_reload->setIcon(AppIcon::icon(QStringLiteral("refresh"), AppTheme::getTextColor(), 24));
  m_reload->setIconSize(QSize(24, 24));
  // Both conditions are needed: m_loadFailed still holds the result of the previous load while a
  // new one is running.
  m_reload->setVisible(m_loadFailed && !m_isLoading);

  // The diameter follows the font scale as well as the width, while the icon size below follows
  // the width factor alone.
  m_avatar->setDiameter(settings_rules::avatarDiameter(width, fontScale));
  m_avatar->setIconSize(35 * s);
  // Without a profile an empty model stands in, and the header rules supply their fallbacks for
  // its absent fields.
  const profileModel shown = m_profile.value_or(profileModel{});
  m_avatar->setPictureUrl(settings_rules::headerPicture(shown));
  m_name->setText(settings_rules::headerName(shown));
  m_about->setText(settings_rules::headerAbout(shown));
  AppTextStyles::apply(m_name, AppTextStyles::text(18 * s, QFont::DemiBold, AppTheme::getTextColor()));
  AppTextStyles::apply(m_about, AppTextStyles::text(15 * s, QFont::Medium, kAboutGrey));
  for (IconRow* item : m_items) {
    AppTextStyles::apply(item->titleLabel(), AppTextStyles::text(18 * s, QFont::Medium, AppTheme::getTextColor()));
    // The subtitle has a fixed 16 here, whereas the title grows with the width factor.
    AppTextStyles::apply(item->subtitleLabel(), AppTextStyles::text(16, QFont::Medium, AppTheme::getTextColor(false)));
  }
}
