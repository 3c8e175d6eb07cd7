/*
 * Lists the sessions signed in to the account under a profile strip, and ends one of them, this
 * computer's own, or all of them. Each action is a coroutine started detached: it asks through
 * confirm(), sets m_isLoading, calls the service, then updates the members and calls refresh(),
 * which picks the visible page and redraws the widgets. When this computer's session is among
 * those ended, control passes to signOutHere(), which clears the local session and moves to the
 * login route. Since the screen can close during any wait, the coroutines check their guard before
 * touching members again.
 */
#include "settings/device_list_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "api/auth_api.h"
#include "lists/device_card_delegate.h"
#include "lists/device_list_model.h"
#include "lists/device_list_rules.h"
#include "lists/keyboard_list_view.h"
#include "look/app_icon.h"
#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "look/appearance_watch.h"
#include "look/notice_kind.h"
#include "navigation/navigator.h"
#include "session/sign_out.h"
#include "settings/icon_row.h"
#include "settings/profile_avatar.h"
#include "settings/settings_look.h"
#include "settings/settings_question_dialog.h"
#include "support/async.h"
#include "support/clock.h"
#include "support/failure.h"
#include "support/log.h"
#include "widgets/app_utils.h"
#include "widgets/custom_action_dialog.h"
#include "widgets/load_failure.h"
#include "widgets/page_bar.h"
#include "widgets/plain_label.h"
#include "widgets/progress_ring.h"
#include "widgets/shown_text.h"

namespace {

using namespace std::chrono_literals;

const QColor kChevronGrey = QColor::fromRgba(0xFFBDBDBD);
// signOutHere() both compares the current route with this name and navigates to it.
const QString kDeviceLoginRoute = QStringLiteral("/login");
const QString kDeviceLogoutRefused = QStringLiteral("Could not log out this device");
const QString kAllDevicesLogoutRefused = QStringLiteral("Could not log out from all devices");
constexpr int kAvatarDiameter = 60;

// A logout's failure as the user reads it: the service's own words taken out
// of a raw answer ("Exception: {...}"), or `fallback` when it has none.
QString logoutFailureText(const QJsonObject& result, const QString& fallback) {
  return AppUtils::getCleanErrorMessage(result.value(QLatin1String("message")).toString(), fallback);
}

// The values are the page indexes of m_body: the constructor inserts the pages in this order and
// refresh() selects by the same names, so the two must stay in step.
enum BodyPage { Loading, Failed, List };

IconRow* logoutRow(const QString& icon, const QString& title, const QString& subtitle) {
  auto* row = new IconRow(new AppIcon(icon, noticeColour(NoticeKind::Failure), 24), title, subtitle,
                          new AppIcon(QStringLiteral("chevron_right"), kChevronGrey, 24));
  AppTextStyles::apply(row->titleLabel(), AppTextStyles::text(15, QFont::Bold, noticeColour(NoticeKind::Failure)));
  return row;
}

}  // namespace

DeviceListScreen::DeviceListScreen(QWidget* parent)
    : Page(parent),
      m_bar(new PageBar(QStringLiteral("Account Settings"))),
      m_refresh(new QToolButton),
      m_body(new QStackedWidget),
      m_model(new DeviceListModel(this)) {
  m_refresh->setAutoRaise(true);
  m_refresh->setFixedSize(48, 48);
  m_refresh->setIconSize(QSize(24, 24));
  m_refresh->setCursor(Qt::PointingHandCursor);
  m_refresh->setToolTip(QStringLiteral("Refresh"));
  m_bar->addTrailing(m_refresh);

  auto* list = new QWidget;
  auto* listLayout = new QVBoxLayout(list);
  listLayout->setContentsMargins(0, 0, 0, 0);
  listLayout->setSpacing(0);
  // buildHeader() creates the avatar, name, number, title and badge that refresh() uses without a
  // null check, so it has to run before the first refresh().
  listLayout->addWidget(buildHeader());
  m_currentRow = logoutRow(QStringLiteral("logout"), QStringLiteral("Logout from current device"),
                           QStringLiteral("Logout only from this device"));
  m_allRow = logoutRow(QStringLiteral("devices"), QStringLiteral("Logout from all devices"),
                       QStringLiteral("Logout from all connected devices"));
  listLayout->addWidget(m_currentRow);
  listLayout->addWidget(m_allRow);
  m_listView = new KeyboardListView;
  m_listView->setAccessibleName(QStringLiteral("Devices"));
  m_listView->setModel(m_model);
  // The time is passed as a function, so the delegate can ask for the present moment when it needs
  // it instead of keeping the time of construction.
  m_delegate = new DeviceCardDelegate(
      m_model, [] { return Clock::current().now(); }, m_listView);
  m_listView->setItemDelegate(m_delegate);
  m_listView->setFrameShape(QFrame::NoFrame);
  m_listView->setSelectionMode(QAbstractItemView::NoSelection);
  m_listView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  // Each card is as high as its texts wrapped in the list's width.
  m_listView->setResizeMode(QListView::Adjust);
  // Lets mouse moves reach the list with no button held down.
  m_listView->setMouseTracking(true);
  listLayout->addWidget(m_listView, 1);

  m_body->insertWidget(Loading, settings_look::loadingView(4));
  // buildErrorView() also creates m_retry, which is connected further down, so the view must be
  // built first.
  m_body->insertWidget(Failed, buildErrorView());
  m_body->insertWidget(List, list);
  settings_look::stackUnderBar(this, m_bar, m_body);

  connect(m_bar, &PageBar::backClicked, this, [this] { navigator()->remove(this); });
  connect(m_refresh, &QToolButton::clicked, this,
          [this] { startDetached(fetchDevices(), QStringLiteral("_fetchDevices")); });
  connect(m_retry, &QPushButton::clicked, this,
          [this] { startDetached(fetchDevices(), QStringLiteral("_fetchDevices")); });
  connect(m_currentRow, &QAbstractButton::clicked, this,
          [this] { startDetached(logoutFromCurrentDevice(), QStringLiteral("_logoutFromDevice")); });
  connect(m_allRow, &QAbstractButton::clicked, this,
          [this] { startDetached(logoutFromAllDevices(), QStringLiteral("_logoutFromAllDevices")); });
  connect(m_delegate, &DeviceCardDelegate::logoutClicked, this, [this](int row) {
    // The row is an index into m_devices, which matches the model because both get the same list
    // at every change. A row outside the list is ignored.
    if (row < 0 || row >= m_devices.size()) return;
    // Copied, because m_devices may be replaced while the question is open or the service is
    // answering.
    const DeviceModel device = m_devices.at(row);
    startDetached(logoutFromDevice(device, device.isCurrentDevice), QStringLiteral("_logoutFromDevice"));
  });
  AppearanceWatch::attach(this, [this] { refresh(); });
  // Both tasks run at once up to their first wait and call refresh() on the way, so they are
  // started last, when every widget exists.
  startDetached(fetchDevices(), QStringLiteral("_fetchDevices"));
  startDetached(fetchUserProfile(), QStringLiteral("_fetchUserProfile"));
}

QWidget* DeviceListScreen::buildHeader() {
  auto* header = new QWidget;
  m_avatar = new ProfileAvatar;
  m_avatar->setDiameter(kAvatarDiameter);
  m_avatar->setIconSize(32);
  m_nameLabel = new PlainLabel;
  m_numberLabel = new PlainLabel;
  auto* texts = new QVBoxLayout;
  texts->setSpacing(4);
  texts->addStretch(1);
  texts->addWidget(m_nameLabel);
  texts->addWidget(m_numberLabel);
  texts->addStretch(1);
  auto* strip = new QHBoxLayout;
  strip->setSpacing(16);
  strip->addWidget(m_avatar);
  strip->addLayout(texts, 1);

  m_sectionTitle = new PlainLabel(QStringLiteral("Logged in Devices"));
  m_badge = new PlainLabel(QStringLiteral("0"));
  m_badge->setAlignment(Qt::AlignCenter);
  m_badge->setMinimumWidth(28);
  m_badge->setStyleSheet(
      QStringLiteral("QLabel { background: %1; color: white; border-radius: 10px; padding: 2px 8px; }")
          .arg(AppTheme::blue().name()));
  auto* section = new QHBoxLayout;
  section->setSpacing(8);
  section->addWidget(m_sectionTitle);
  section->addWidget(m_badge);
  section->addStretch(1);

  auto* column = new QVBoxLayout(header);
  column->setContentsMargins(16, 16, 16, 8);
  column->setSpacing(16);
  column->addLayout(strip);
  column->addLayout(section);
  return header;
}

QWidget* DeviceListScreen::buildErrorView() {
  auto* view = new QWidget;
  m_errorLabel = new PlainLabel;
  m_errorLabel->setWordWrap(true);
  m_errorLabel->setAlignment(Qt::AlignCenter);
  m_retry = new QPushButton(QStringLiteral("Retry"));
  m_retry->setCursor(Qt::PointingHandCursor);
  auto* column = new QVBoxLayout(view);
  column->setContentsMargins(24, 24, 24, 24);
  column->setSpacing(16);
  column->addStretch(1);
  column->addWidget(new AppIcon(QStringLiteral("error_outline"), noticeColour(NoticeKind::Failure), 48), 0,
                    Qt::AlignCenter);
  column->addWidget(m_errorLabel);
  column->addWidget(m_retry, 0, Qt::AlignCenter);
  column->addStretch(1);
  return view;
}

// Takes the same path as a click on a card's logout, question included, for callers that have only
// a row number.
void DeviceListScreen::clickCardLogout(int row) {
  if (row < 0 || row >= m_devices.size()) return;
  const DeviceModel device = m_devices.at(row);
  startDetached(logoutFromDevice(device, device.isCurrentDevice), QStringLiteral("_logoutFromDevice"));
}

QSizeF DeviceListScreen::windowSize() const { return QSizeF(window()->size()); }

QCoro::Task<> DeviceListScreen::fetchUserProfile() {
  // A call made while another is still running ends here, so profile requests do not overlap.
  if (m_isProfileLoading) co_return;
  auto self = guarded(this);
  m_isProfileLoading = true;
  refresh();
  try {
    const QJsonValue answer = co_await AuthApi::getProfile();
    const std::optional<device_list_rules::HeaderProfile> read = device_list_rules::headerProfileOf(answer);
    // When no profile can be read from the answer, the strip keeps its earlier name, number and
    // picture.
    if (read) {
      logLine(QStringLiteral("setting image is ") + read->thumbnailUrl.value_or(QStringLiteral("null")));
      if (self.shown()) {
        self->m_userName = read->userName;
        self->m_mobileNumber = read->mobileNumber;
        self->m_profileThumbnailUrl = read->thumbnailUrl;
      }
    }
  } catch (...) {
    // The strip keeps what it showed.
  }
  if (!self.shown()) co_return;
  // Reached after success and failure alike, since the handler above falls through; otherwise the
  // avatar would stay busy after a failed request.
  self->m_isProfileLoading = false;
  self->refresh();
}

QCoro::Task<> DeviceListScreen::fetchDevices() {
  auto self = guarded(this);
  m_isLoading = true;
  // Clearing the old error here means that a retry which succeeds leads to the list and not back
  // to the error view.
  m_errorMessage.reset();
  refresh();
  try {
    const QList<DeviceModel> answer = co_await AuthApi::loadDeviceList();
    if (!self.shown()) co_return;
    // The reduced list goes to m_devices and the model together. Clicks, the badge's count and the
    // search for this computer's entry all work on it, not on the raw answer.
    self->m_devices = device_list_rules::deduplicateDevicesByIp(answer);
    self->m_model->setDevices(self->m_devices);
    // Set for an empty answer too: the list counts as shown once any load has succeeded.
    self->m_hasLoaded = true;
    self->m_isLoading = false;
  } catch (...) {
    // Worked out inside the handler, where the exception is still the current one, and before the
    // guard is checked, so the failure is logged even if the screen has closed.
    const QString failure = load_failure::text(currentFailureReport(), QStringLiteral("Failed to load devices"));
    logLine(QStringLiteral("❌ Devices not loaded: ") + currentFailureText());
    if (!self.shown()) co_return;
    self->m_isLoading = false;
    // A list once shown stays, with the failure beside it; before that the
    // error view says what went wrong.
    if (self->m_hasLoaded)
      self->showNotice(QStringLiteral("Error: ") + failure, NoticeKind::Failure);
    else
      self->m_errorMessage = failure;
  }
  self->refresh();
}

// The texts are taken by value because a coroutine outlives the call's temporaries while it waits.
QCoro::Task<bool> DeviceListScreen::confirm(QString title, QString text, QString answer) {
  auto* dialog =
      new SettingsQuestionDialog(title, text, QStringLiteral("Cancel"), answer, noticeColour(NoticeKind::Failure), {});
  const Navigator::DialogOptions options;
  const QVariant result = co_await navigator()->showDialog(dialog, options);
  // An empty result converts to false, so a dialog closed without an answer counts as a refusal.
  co_return result.toBool();
}

// Three cases: an empty list does nothing, a list holding this computer's entry ends that session
// at the service, and a list without it signs out locally only.
QCoro::Task<> DeviceListScreen::logoutFromCurrentDevice() {
  // With no session listed there is nothing to end.
  if (m_devices.isEmpty()) co_return;
  const std::optional<DeviceModel> current = device_list_rules::currentEntry(m_devices);
  if (current) {
    co_await logoutFromDevice(*current, true);
    co_return;
  }
  // No session of the list is this computer's: ending another device's session
  // in its place would sign someone else out. This computer signs out alone.
  auto self = guarded(this);
  const bool yes = co_await confirm(QStringLiteral("Logout from this device"),
                                    QStringLiteral("This device's session is not in the list. Are you sure you want "
                                                   "to logout from this device?"),
                                    QStringLiteral("Logout"));
  if (!self.shown() || !yes) co_return;
  self->showNotice(QStringLiteral("This device's session was not found; no other device was logged out"),
                   NoticeKind::Warning);
  self->m_isLoading = true;
  self->refresh();
  // No device is passed, so signOutHere() starts no logout record for this case.
  co_await signOutHere(self->navigator(), std::nullopt, self->windowSize());
}

QCoro::Task<> DeviceListScreen::logoutFromDevice(DeviceModel device, bool isCurrent) {
  auto self = guarded(this);
  const bool yes = co_await confirm(
      QStringLiteral("Logout from ") + device.deviceName,
      QStringLiteral("Are you sure you want to logout from ") + device.deviceName + QStringLiteral("?"),
      QStringLiteral("Logout"));
  if (!self.shown() || !yes) co_return;
  self->m_isLoading = true;
  self->refresh();
  // Navigator and window size are fetched before the requests, because signOutHere() needs them
  // even if the screen has closed by then and can no longer be asked.
  const QPointer<Navigator> shownIn = self->navigator();
  const QSizeF size = self->windowSize();
  try {
    // The request uses the service's present entry for the same session. If the session is missing
    // from the new list, the entry that was clicked is used unchanged. If this fetch throws, no
    // logout is requested and the handler below reports the failure.
    const QList<DeviceModel> fresh = co_await AuthApi::getDeviceList();
    DeviceModel target = device;
    for (const DeviceModel& entry : fresh) {
      if (entry.sessionId != device.sessionId) continue;
      target = entry;
      break;
    }
    const QJsonObject result = co_await AuthApi::logoutFromDevice(target);
    // A missing or non-boolean "success" reads as false and is treated as a refusal.
    const bool succeeded = result.value(QLatin1String("success")).toBool();
    const QString message = result.value(QLatin1String("message")).toString();
    if (succeeded && isCurrent) {
      // This computer's session has ended at the service: the local sign-out
      // must follow, also when the screen was closed while it was ended.
      if (self.shown()) self->showNotice(message, NoticeKind::Information);
      co_await signOutHere(shownIn, device, size);
      co_return;
    }
    // For another device, or after a refusal, what remains concerns only the screen, so a closed
    // screen ends the work here.
    if (!self.shown()) co_return;
    if (!succeeded) {
      self->showNotice(logoutFailureText(result, kDeviceLogoutRefused), NoticeKind::Failure);
      self->m_isLoading = false;
      self->refresh();
      co_return;
    }
    self->showNotice(message, NoticeKind::Information);
    // Matching on either id removes the device's other sessions from the list as well. With
    // entries (s1, d1), (s2, d1) and (s3, d2), logging out s1 drops the first two, and the badge
    // goes from 3 to 1.
    self->m_devices.removeIf([&](const DeviceModel& entry) {
      return entry.sessionId == device.sessionId || entry.deviceId == device.deviceId;
    });
    // The model gets the shortened list straight away; otherwise its rows would no longer match
    // the indexes a click is looked up by.
    self->m_model->setDevices(self->m_devices);
    self->m_isLoading = false;
    self->refresh();
    self->showNotice(device.deviceName + QStringLiteral(" has been logged out successfully"), NoticeKind::Information,
                     2s);
  } catch (...) {
    // Also reached when signOutHere() throws, since it is awaited inside the same try block.
    const QString failure = AppUtils::getCleanErrorMessage(ErrorValue::current(), kDeviceLogoutRefused);
    if (!self.shown()) co_return;
    self->showNotice(QStringLiteral("Error: ") + failure, NoticeKind::Failure);
    self->m_isLoading = false;
    self->refresh();
  }
}

QCoro::Task<> DeviceListScreen::logoutFromAllDevices() {
  auto self = guarded(this);
  const bool yes = co_await confirm(QStringLiteral("Logout from all devices"),
                                    QStringLiteral("Are you sure you want to logout from all devices? You will be "
                                                   "logged out from all devices including this one."),
                                    QStringLiteral("Logout All"));
  if (!self.shown() || !yes) co_return;
  self->m_isLoading = true;
  self->refresh();
  const QPointer<Navigator> shownIn = self->navigator();
  const QSizeF size = self->windowSize();
  const QJsonObject result = co_await AuthApi::logoutFromAllDevices();
  const bool succeeded = result.value(QLatin1String("success")).toBool();
  if (succeeded) {
    // Every session has ended at the service, this computer's too: the local
    // sign-out follows even when the screen closed meanwhile.
    std::optional<DeviceModel> current;
    // With the screen closed its device list cannot be read, so `current` stays empty and the
    // sign-out goes ahead without a record.
    if (self.shown()) {
      self->m_isLoading = false;
      self->showNotice(result.value(QLatin1String("message")).toString(), NoticeKind::Information);
      current = device_list_rules::currentEntry(self->m_devices);
      if (!current)
        logLine(QStringLiteral("Error calling deviceLoginLogout in logoutAll: ") +
                QStringLiteral("no session of this device in the list"));
    }
    co_await signOutHere(shownIn, current, size);
    co_return;
  }
  if (!self.shown()) co_return;
  self->m_isLoading = false;
  self->showNotice(logoutFailureText(result, kAllDevicesLogoutRefused), NoticeKind::Failure);
  self->refresh();
}

// Works from its arguments and reads no member of the screen, because logoutFromDevice() and
// logoutFromAllDevices() may come here after the screen has closed. `recordFor` names the device
// whose logout is recorded; empty means no record.
QCoro::Task<> DeviceListScreen::signOutHere(QPointer<Navigator> navigator, std::optional<DeviceModel> recordFor,
                                            QSizeF windowSize) {
  std::optional<SignOut::Device> record;
  if (recordFor) record = SignOut::Device{recordFor->deviceId, recordFor->deviceType, windowSize};
  // The record is started, not awaited: a slow service never holds the
  // sign-out up, and the session is cleared all the same.
  co_await SignOut::run(record, {}, SignOut::Record::Started);
  // If the navigator passed in has been destroyed meanwhile, the QPointer is null and the
  // application's navigator is used instead; that one may be missing too, hence the check below.
  Navigator* shown = navigator ? navigator.data() : Navigator::instance();
  // When login is already the current route it is left alone instead of being opened a second
  // time.
  if (shown && shown->currentRouteName() != kDeviceLoginRoute) shown->replaceAll(kDeviceLoginRoute);
}

void DeviceListScreen::refresh() {
  const double scale = CustomActionDialog::sizeScale(window()->width());
  settings_look::colourBar(m_bar, 15 * scale);
  m_refresh->setIcon(AppIcon::icon(QStringLiteral("refresh"), AppTheme::getTextColor(), 24));
  // Loading wins over an error, and an error over the list. A failed reload of a list already
  // shown sets no m_errorMessage, so the list stays on screen.
  m_body->setCurrentIndex(m_isLoading ? Loading : m_errorMessage ? Failed : List);
  if (m_errorMessage) m_errorLabel->setText(shown_text::bounded(QStringLiteral("Error: ") + *m_errorMessage));
  AppTextStyles::apply(m_errorLabel, AppTextStyles::text(15, QFont::Normal, AppTheme::getTextColor()));

  m_avatar->setBusy(m_isProfileLoading);
  // An empty address counts as no picture, the same as an absent one.
  const bool hasPicture = m_profileThumbnailUrl && !m_profileThumbnailUrl->isEmpty();
  m_avatar->setPictureUrl(hasPicture ? m_profileThumbnailUrl : std::nullopt);
  m_nameLabel->setText(m_userName);
  m_numberLabel->setText(m_mobileNumber);
  m_numberLabel->setVisible(!m_mobileNumber.isEmpty());
  AppTextStyles::apply(m_nameLabel, AppTextStyles::text(17, QFont::Bold, AppTheme::getTextColor()));
  AppTextStyles::apply(m_numberLabel, AppTextStyles::text(14, QFont::Normal, AppTheme::getTextColor(false)));
  AppTextStyles::apply(m_sectionTitle, AppTextStyles::text(16, QFont::Bold, AppTheme::getTextColor()));
  AppTextStyles::apply(m_badge, AppTextStyles::text(12, QFont::Bold, Qt::white));
  // Counts the entries left after deduplication, so it agrees with the cards below it.
  m_badge->setText(QString::number(m_devices.size()));
  for (IconRow* row : {m_currentRow, m_allRow}) {
    AppTextStyles::apply(row->titleLabel(), AppTextStyles::text(15, QFont::Bold, noticeColour(NoticeKind::Failure)));
    AppTextStyles::apply(row->subtitleLabel(), AppTextStyles::text(13, QFont::Normal, AppTheme::getTextColor(false)));
  }
  QPalette listColours = m_listView->palette();
  // Base is the palette role an item view fills its background with.
  listColours.setColor(QPalette::Base, AppTheme::getBackgroundColor());
  m_listView->setPalette(listColours);
  // The cards are painted by the delegate onto the viewport, so the viewport itself has to be
  // asked to repaint.
  m_listView->viewport()->update();
}
