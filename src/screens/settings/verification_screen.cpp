/*
 * Lets the signed-in user confirm a phone number and an email address with a code sent on request.
 * The state is a handful of fields (open channel, busy flags, code sent, messages, seconds left);
 * handlers change them and then call refresh(), which writes them to the widgets. Opening loads
 * the profile and the stored flags, a tap on a card opens its panel, a successful send starts the
 * countdown and swaps in the code entry, and an accepted code stores that channel's flag. Requests
 * that touch the screen hold a guarded handle and check it after the wait, since the screen may
 * have closed meanwhile.
 */
#include "settings/verification_screen.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "api/answer_reading.h"
#include "api/auth_api.h"
#include "api/token_manager.h"
#include "look/app_icon.h"
#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "look/appearance_watch.h"
#include "look/notice_kind.h"
#include "look/theme_manager.h"
#include "navigation/navigator.h"
#include "session/verification_flags.h"
#include "settings/code_entry_field.h"
#include "settings/push_token_request.h"
#include "settings/settings_card.h"
#include "settings/settings_look.h"
#include "settings/verification_channel_card.h"
#include "support/async.h"
#include "support/countdown_ticker.h"
#include "support/failure.h"
#include "support/log.h"
#include "widgets/app_utils.h"
#include "widgets/busy_button.h"
#include "widgets/centred_column.h"
#include "widgets/page_bar.h"
#include "widgets/plain_label.h"
#include "widgets/progress_ring.h"
#include "widgets/shown_text.h"
#include "widgets/snack_bar.h"
#include "widgets/text_button.h"

namespace {

using namespace std::chrono_literals;
using verification_flags::Channel;

// Each string is a card's channel name, the value of m_selectedChannel and the channel in the send
// request. An empty m_selectedChannel means that no panel is open.
const QString kMobile = QStringLiteral("MOBILE");
const QString kEmail = QStringLiteral("EMAIL");
constexpr int kVerificationMinimumCodeLength = 4;
constexpr int kStatusIconSize = 48;
constexpr int kStatusBadgeSide = 80;

// Whatever is not EMAIL counts as the phone, the empty string included.
Channel channelOf(const QString& selected) { return selected == kEmail ? Channel::email : Channel::phone; }

// Gives an empty string when no user id is stored.
QString storedUserId() { return TokenManager::instance().getUserId().value_or(QString()); }

// Minutes and seconds, two digits each: 180 gives 03:00.
QString countdownText(int seconds) {
  return QStringLiteral("%1:%2").arg(seconds / 60, 2, 10, QLatin1Char('0')).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

VerificationScreen::VerificationScreen(QWidget* parent)
    : Page(parent),
      m_timer(new CountdownTicker(
          1s, [this] { onTick(); }, this)),
      m_bar(new PageBar(QStringLiteral("Verification Settings"))),
      m_body(new QStackedWidget) {
  m_bar->setTitleCentred(true);

  m_content = new QWidget;
  auto* column = new QVBoxLayout(m_content);
  // The holder's insets are the only margins around the content.
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(16);
  column->addWidget(buildStatusCard());
  m_heading = new PlainLabel(QStringLiteral("Verified Channels"));
  m_heading->setWordWrap(true);
  column->addWidget(m_heading);
  m_mobileCard = new VerificationChannelCard(kMobile, QStringLiteral("smartphone"), QStringLiteral("Mobile Number"));
  m_emailCard = new VerificationChannelCard(kEmail, QStringLiteral("mail_outline"), QStringLiteral("Email Address"));
  column->addWidget(m_mobileCard);
  column->addWidget(m_emailCard);
  column->addStretch(1);
  // One panel serves both channels; it stays hidden until refresh() puts it into the open card.
  m_panel = buildVerificationFlowWidget();
  m_panel->hide();

  m_holder = new CentredColumn(m_content);
  QScrollArea* scroll = settings_look::scrolling(m_holder);
  // The order of the two pages matters: refresh() picks index 0 while loading and index 1
  // afterwards.
  m_body->addWidget(settings_look::loadingView(3));
  m_body->addWidget(scroll);

  settings_look::stackUnderBar(this, m_bar, m_body);

  connect(m_bar, &PageBar::backClicked, this, [this] { navigator()->remove(this); });
  connect(m_mobileCard, &VerificationChannelCard::tapped, this, [this] { selectChannel(kMobile); });
  connect(m_emailCard, &VerificationChannelCard::tapped, this, [this] { selectChannel(kEmail); });
  // Sizes and colours are read anew in refresh(), so a change of theme or font scale needs nothing
  // beyond another call.
  connect(&ThemeManager::instance(), &ThemeManager::changed, this, [this] { refresh(); });
  AppearanceWatch::attach(this, [this] { refresh(); });
  // Neither task is waited for, so the push token does not hold up the profile. A QCoro task runs
  // at once up to its first wait, and fetchProfile() calls refresh() before that, so these calls
  // must stay below the creation of every widget refresh() touches.
  startDetached(prefetchFcmToken(), QStringLiteral("_prefetchFcmToken"));
  startDetached(fetchProfile(), QStringLiteral("_fetchProfile"));
}

VerificationScreen::~VerificationScreen() = default;

// Only lays the card out. The texts, symbol, colours, badge size and radius come from refresh(),
// which replaces the values given here.
QWidget* VerificationScreen::buildStatusCard() {
  m_statusCard = new SettingsCard(16);
  m_statusBadge = new SettingsCard(0);
  m_statusIcon = new AppIcon(QStringLiteral("verified_user"), AppTheme::green(), kStatusIconSize);
  auto* badgeLayout = new QVBoxLayout(m_statusBadge);
  badgeLayout->setContentsMargins(0, 0, 0, 0);
  badgeLayout->addWidget(m_statusIcon, 0, Qt::AlignCenter);
  m_statusTitle = new PlainLabel;
  m_statusTitle->setAlignment(Qt::AlignCenter);
  m_statusTitle->setWordWrap(true);
  m_statusSentence = new PlainLabel;
  m_statusSentence->setAlignment(Qt::AlignCenter);
  m_statusSentence->setWordWrap(true);
  auto* column = new QVBoxLayout(m_statusCard);
  column->setContentsMargins(20, 20, 20, 20);
  column->setSpacing(12);
  column->addWidget(m_statusBadge, 0, Qt::AlignCenter);
  column->addWidget(m_statusTitle);
  column->addWidget(m_statusSentence);
  return m_statusCard;
}

// The panel has two stages, the send button and the code entry, and refresh() shows one or the
// other by m_otpSent. The two message labels stand above both stages, so a result stays readable
// when the stage changes.
QWidget* VerificationScreen::buildVerificationFlowWidget() {
  auto* panel = new QWidget;
  m_errorLabel = new PlainLabel;
  m_successLabel = new PlainLabel;
  for (QLabel* label : {m_errorLabel, m_successLabel}) {
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
  }
  m_sendButton = new BusyButton(QStringLiteral("Send Verification OTP"));
  m_prompt = new PlainLabel;
  m_prompt->setAlignment(Qt::AlignCenter);
  m_prompt->setWordWrap(true);
  m_otpField = new CodeEntryField;
  m_countdown = new PlainLabel;
  // Beside "Resend Code" at a large font scale in a narrow window it wraps.
  m_countdown->setWordWrap(true);
  m_resendButton = new TextButton(QStringLiteral("Resend Code"));
  m_resendButton->setStyleSheet(QStringLiteral("QPushButton { color: %1; } QPushButton:disabled { color: %2; }")
                                    .arg(AppTheme::blue().name(), AppTheme::grey().name()));
  m_verifyButton = new BusyButton(QStringLiteral("Verify Code"));
  auto* timerRow = new QHBoxLayout;
  timerRow->addWidget(m_countdown, 1);
  timerRow->addWidget(m_resendButton);

  // Prompt, field, countdown and both buttons share this one parent, so a single setVisible()
  // swaps the whole stage.
  m_codeEntry = new QWidget;
  auto* entry = new QVBoxLayout(m_codeEntry);
  entry->setContentsMargins(0, 0, 0, 0);
  entry->setSpacing(12);
  entry->addWidget(m_prompt);
  entry->addWidget(m_otpField);
  entry->addLayout(timerRow);
  entry->addWidget(m_verifyButton);

  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  column->addWidget(m_errorLabel);
  column->addWidget(m_successLabel);
  column->addWidget(m_sendButton);
  column->addWidget(m_codeEntry);

  connect(m_sendButton, &QPushButton::clicked, this,
          [this] { startDetached(handleSendTestOtp(), QStringLiteral("_handleSendTestOtp")); });
  // A resend runs the same coroutine as the first send, so it also clears the old messages and
  // restarts the countdown on success.
  connect(m_resendButton, &QPushButton::clicked, this,
          [this] { startDetached(handleSendTestOtp(), QStringLiteral("_handleSendTestOtp")); });
  connect(m_verifyButton, &QPushButton::clicked, this,
          [this] { startDetached(handleVerifyTestOtp(), QStringLiteral("_handleVerifyTestOtp")); });
  // Enter in the code answers as "Verify Code" does, and only while it can.
  connect(m_otpField, &QLineEdit::returnPressed, m_verifyButton, &QPushButton::click);
  return panel;
}

QCoro::Task<> VerificationScreen::prefetchFcmToken() {
  co_await requestPushToken(QStringLiteral("Error prefetching FCM token in VerificationScreen: "));
}

// Started once, by the constructor. The loading page shows from the first refresh() until the
// answer or the failure; each path that finds the screen still shown clears m_isLoading, or the
// cards would stay out of reach.
QCoro::Task<> VerificationScreen::fetchProfile() {
  auto self = guarded(this);
  m_isLoading = true;
  refresh();
  try {
    const QString userId = storedUserId();
    // The plain keys follow the account signed in, whoever verified before.
    verification_flags::mirrorFor(userId);
    // The verified marks come from these stored flags, not from the server's answer, which only
    // supplies the profile.
    const bool phone = verification_flags::isVerified(Channel::phone, userId);
    const bool email = verification_flags::isVerified(Channel::email, userId);
    const QJsonValue answer = co_await AuthApi::getProfile();
    if (!self.shown()) co_return;
    const QJsonValue data = answer.toObject().value(QLatin1String("data"));
    // A missing key reads as undefined and an explicit null as null; both, like a refused answer,
    // lead to the notice below. An answer that is no object at all behaves as one without the key.
    if (answer_reading::succeeded(answer) && !data.isNull() && !data.isUndefined()) {
      // Caught by this function's own handler, so data of the wrong type is logged and ends the
      // loading without a notice.
      if (!data.isObject()) throw JsonTypeError(QStringLiteral("\"data\" is not an object"));
      self->m_profile = profileModel::fromJson(data.toObject());
      self->m_isPhoneVerified = phone;
      self->m_isEmailVerified = email;
      self->m_isLoading = false;
      self->refresh();
      co_return;
    }
    // The stored flags are shown even without a profile. The cards then fall back to their "Not
    // Available" and "Not Configured" texts, and a send is turned down for want of a user id.
    self->m_isPhoneVerified = phone;
    self->m_isEmailVerified = email;
    self->m_isLoading = false;
    self->refresh();
    self->showSnackBar(AppUtils::getCleanAnswerMessage(answer, QStringLiteral("Failed to load profile details.")));
  } catch (...) {
    // Logging touches no member, so it can come before the check that the screen is still there.
    logLine(QStringLiteral("Error fetching profile in VerificationScreen: ") + currentFailureText());
    if (!self.shown()) co_return;
    self->m_isLoading = false;
    self->refresh();
  }
}

// Clears what belongs to one channel's attempt, so that its code, messages and countdown do not
// turn up under the other. The busy flags are left alone because a request may still be running;
// its coroutine resets them. Callers must call refresh() afterwards.
void VerificationScreen::closePanelState() {
  m_otpSent = false;
  m_otpField->clear();
  m_errorMessage.reset();
  m_successMessage.reset();
  m_timer->cancel();
}

void VerificationScreen::selectChannel(const QString& channel) {
  // A tap on the open card closes it.
  if (channel == m_selectedChannel) {
    m_selectedChannel.clear();
    closePanelState();
    refresh();
    return;
  }
  // Checked before anything changes, so a refused tap on the email card leaves an open mobile
  // panel and its countdown as they were. The mobile card has no such check and opens even without
  // a number.
  if (channel == kEmail && (!m_profile || m_profile->email.value_or(QString()).isEmpty())) {
    showSnackBar(QStringLiteral("Email address is not configured on your profile."));
    return;
  }
  m_selectedChannel = channel;
  closePanelState();
  refresh();
}

QCoro::Task<> VerificationScreen::handleSendTestOtp() {
  // The request below dereferences both the profile and its user id, so this check must stay ahead
  // of it.
  if (!m_profile || !m_profile->userId) {
    showSnackBar(QStringLiteral("User profile not loaded yet."));
    co_return;
  }
  auto self = guarded(this);
  // The outcome belongs to the channel asked for; it is shown only while that channel's panel is open.
  const QString channel = m_selectedChannel;
  // Set and shown before the wait, so that the send button looks busy and "Resend Code" is
  // disabled while the request runs.
  m_isSending = true;
  m_errorMessage.reset();
  m_successMessage.reset();
  refresh();
  const GenerateOtpRequest request{*m_profile->userId, std::nullopt, channel};
  try {
    const QJsonValue answer = co_await AuthApi::generateOtp(request.toJson());
    if (!self.shown()) co_return;
    // Compared by name: closing the panel and reopening the same channel during the wait still
    // shows the outcome, while switching to the other channel drops it.
    if (self->m_selectedChannel == channel) {
      if (answer_reading::succeeded(answer)) {
        self->m_otpSent = true;
        self->m_successMessage = QStringLiteral("Verification code sent successfully to registered channels.");
        self->startTimer();
        // After a first send the field is still hidden here and appears only with the refresh() at
        // the end, so the focus is asked for on the next pass of the event loop. The field is the
        // timer's context object, so the call is dropped if the field is destroyed first.
        QTimer::singleShot(0, self->m_otpField, [field = self->m_otpField] { field->setFocus(); });
      } else {
        // m_otpSent and the timer are not touched, so after a failed resend the code entry stays
        // open with the earlier countdown still running.
        self->m_errorMessage =
            AppUtils::getCleanAnswerMessage(answer, QStringLiteral("Failed to send OTP code. Please try again."));
      }
    }
  } catch (...) {
    logLine(QStringLiteral("Error sending test OTP: ") + currentFailureText());
    if (!self.shown()) co_return;
    if (self->m_selectedChannel == channel)
      self->m_errorMessage = QStringLiteral("An error occurred while sending OTP.");
  }
  // Reset whichever channel is open now, because both channels share the flag; otherwise the other
  // panel's send button would stay busy.
  self->m_isSending = false;
  self->refresh();
}

// Cancels first because a resend can arrive while the previous countdown is still running; the
// count then begins again from the full time.
void VerificationScreen::startTimer() {
  m_timer->cancel();
  m_remainingSeconds = kCountdownSeconds;
  m_timer->start();
}

// Runs once a second while a countdown is on. With 2 seconds left the next ticks show 00:01 and
// 00:00, and the third finds zero, stops the timer and brings the send button back, so 00:00 stays
// visible for one tick.
void VerificationScreen::onTick() {
  if (!isStillShown()) {
    m_timer->cancel();
    return;
  }
  if (m_remainingSeconds > 0) {
    --m_remainingSeconds;
  } else {
    m_otpSent = false;
    m_timer->cancel();
  }
  refresh();
}

QCoro::Task<> VerificationScreen::handleVerifyTestOtp() {
  // Surrounding blanks do not count towards the length: "  12 " is two characters and is refused
  // below without a request.
  const QString code = m_otpField->text().trimmed();
  if (code.size() < kVerificationMinimumCodeLength) {
    m_errorMessage = QStringLiteral("Please enter a valid verification code");
    refresh();
    co_return;
  }
  auto self = guarded(this);
  // Kept from before the wait, since the user may open the other card while the code is being
  // checked.
  const QString channel = m_selectedChannel;
  const QString userId = m_profile ? m_profile->userId.value_or(QString()) : QString();
  m_isVerifying = true;
  m_errorMessage.reset();
  m_successMessage.reset();
  refresh();
  // This request names the channel "Email" or "Mobile", whereas the send request passes the
  // upper-case constants; the two spellings are not interchangeable here.
  const VerifyOtpRequest request{userId, code, channel == kEmail ? QStringLiteral("Email") : QStringLiteral("Mobile")};
  try {
    const QJsonValue answer = co_await AuthApi::verifyOtp(request.toJson());
    if (!self.shown()) co_return;
    const bool open = self->m_selectedChannel == channel;
    // The mark on the screen is set even if the store refuses the flag. It then lasts only as long
    // as this screen, because the next one reads the stored flags again.
    if (answer_reading::succeeded(answer)) {
      // The flag is the checked channel's, whichever panel is open now.
      if (!verification_flags::markVerified(channelOf(channel), storedUserId()))
        logLine(QStringLiteral("Failed to save verification status: ") +
                QStringLiteral("the preference store refused the flag"));
      (channel == kEmail ? self->m_isEmailVerified : self->m_isPhoneVerified) = true;
      // Only the panel of the checked channel is reset. If the mobile code is accepted while the
      // email panel is counting down, the email code, message and timer must survive.
      if (open) {
        self->m_otpSent = false;
        self->m_otpField->clear();
        self->m_successMessage = QStringLiteral("OTP Verified Successfully! Your connection channels are active.");
        self->m_timer->cancel();
      }
    } else if (open) {
      // The code entry and its countdown stay as they are, so another code can be tried in the
      // time left.
      self->m_errorMessage =
          AppUtils::getCleanAnswerMessage(answer, QStringLiteral("Incorrect OTP code. Please try again."));
    }
  } catch (...) {
    logLine(QStringLiteral("Error verifying test OTP: ") + currentFailureText());
    if (!self.shown()) co_return;
    if (self->m_selectedChannel == channel)
      self->m_errorMessage = QStringLiteral("Incorrect or expired OTP verification code.");
  }
  // Shared by both channels like m_isSending, so it is reset even when the outcome itself is not
  // shown.
  self->m_isVerifying = false;
  self->refresh();
}

// For failures only: kind and title are fixed. The call below needs its leading :: because this
// member hides the free function of the same name.
void VerificationScreen::showSnackBar(const QString& message) {
  if (!isStillShown()) return;
  ::showSnackBar(this, settings_look::titledNotice(NoticeKind::Failure, QStringLiteral("Error"), message, 4s));
}

// Brings every widget in line with the fields and the current theme. It can be called at any
// moment once the constructor has built the widgets, and repeating it with unchanged state does no
// harm; during a countdown it runs on each tick.
void VerificationScreen::refresh() {
  const double f = ThemeManager::instance().fontScale();
  const bool narrow = window()->width() < 600;
  const QColor primary = AppTheme::getTextColor();
  const QColor secondary = AppTheme::getTextColor(false);
  settings_look::colourBar(m_bar, 18 * f, QFont::DemiBold);
  m_body->setCurrentIndex(m_isLoading ? 0 : 1);
  // A window 599 wide gets insets of 16 and no width limit; from 600 on the insets are 24 and the
  // content stops growing at 600.
  m_holder->setInsets(narrow ? 16 : 24, narrow ? 16 : 24);
  m_holder->setMaximumContentWidth(narrow ? std::nullopt : std::optional<int>(600));
  QPalette background = palette();
  background.setColor(QPalette::Window, AppTheme::getBackgroundColor());
  setPalette(background);
  setAutoFillBackground(true);

  // One unverified channel is enough for the orange "Action Required" state.
  const bool secured = m_isPhoneVerified && m_isEmailVerified;
  const QColor statusColour = secured ? AppTheme::green() : AppTheme::orange();
  m_statusIcon->setSymbol(secured ? QStringLiteral("verified_user") : QStringLiteral("gpp_maybe"));
  m_statusIcon->setColor(statusColour);
  static_cast<SettingsCard*>(m_statusBadge)->setBackground(AppTheme::withOpacity(statusColour, 0.1));
  // The icon grows with the font scale; its disc keeps the same ring around it.
  m_statusIcon->setIconSize(kStatusIconSize);
  // The ring is (80 - 48) / 2 = 16 wide. An icon 72 wide gives 72 + 80 - 48 = 104, while one of 48
  // or less keeps the minimum of 80. Half the side as radius then makes the square a circle.
  const int badge = std::max(kStatusBadgeSide, m_statusIcon->width() + kStatusBadgeSide - kStatusIconSize);
  m_statusBadge->setFixedSize(badge, badge);
  static_cast<SettingsCard*>(m_statusBadge)->setRadius(badge / 2.0);
  m_statusTitle->setText(secured ? QStringLiteral("Account Status: Active & Secured")
                                 : QStringLiteral("Account Status: Action Required"));
  m_statusSentence->setText(
      secured ? QStringLiteral("Your identity verification channels are configured and monitored.")
              : QStringLiteral("Please configure and verify all your channels to secure your account."));
  AppTextStyles::apply(m_statusTitle, AppTextStyles::text(18 * f, QFont::Bold, primary));
  AppTextStyles::apply(m_statusSentence, AppTextStyles::text(13 * f, QFont::Normal, secondary));
  AppTextStyles::apply(m_heading, AppTextStyles::text(16 * f, QFont::Bold, primary));

  const QString mobile =
      m_profile ? m_profile->mobileNo.value_or(QStringLiteral("Not Available")) : QStringLiteral("Not Available");
  const QString email =
      m_profile ? m_profile->email.value_or(QStringLiteral("Not Configured")) : QStringLiteral("Not Configured");
  // This is the card's own show() with four arguments, which fills in its content; it does not
  // change the card's visibility.
  m_mobileCard->show(mobile, m_isPhoneVerified, m_selectedChannel == kMobile, f);
  m_emailCard->show(email, m_isEmailVerified, m_selectedChannel == kEmail, f);
  VerificationChannelCard* open = m_selectedChannel == kMobile  ? m_mobileCard
                                  : m_selectedChannel == kEmail ? m_emailCard
                                                                : nullptr;
  // The card being left gives up and hides the panel before the open one takes it. When the open
  // card has not changed, holdPanel() returns at once, so a tick does not hide the panel and take
  // the focus from the code field.
  for (VerificationChannelCard* card : {m_mobileCard, m_emailCard}) {
    if (card != open) card->holdPanel(nullptr);
  }
  if (open) open->holdPanel(m_panel);

  m_errorLabel->setVisible(m_errorMessage.has_value());
  // An error may carry the server's own words, so it goes through bounded(); the success texts are
  // fixed ones set above.
  m_errorLabel->setText(shown_text::bounded(m_errorMessage.value_or(QString())));
  AppTextStyles::apply(m_errorLabel, AppTextStyles::text(13 * f, QFont::DemiBold, noticeColour(NoticeKind::Failure)));
  m_successLabel->setVisible(m_successMessage.has_value());
  m_successLabel->setText(m_successMessage.value_or(QString()));
  AppTextStyles::apply(m_successLabel, AppTextStyles::text(13 * f, QFont::DemiBold, AppTheme::green()));
  m_sendButton->setVisible(!m_otpSent);
  m_sendButton->setBusy(m_isSending);
  m_codeEntry->setVisible(m_otpSent);
  // With no channel open this reads "phone number", which does not show because the panel is
  // hidden then.
  m_prompt->setText(QStringLiteral("Enter the 6-digit verification code sent to your ") +
                    (m_selectedChannel == kEmail ? QStringLiteral("email") : QStringLiteral("phone number")) +
                    QStringLiteral(":"));
  AppTextStyles::apply(m_prompt, AppTextStyles::text(13 * f, QFont::Normal, secondary));
  m_otpField->applyLook(18 * f, primary, secondary);
  m_countdown->setText(QStringLiteral("Code expires in: ") + countdownText(m_remainingSeconds));
  AppTextStyles::apply(m_countdown, AppTextStyles::text(13 * f, QFont::Normal, secondary));
  m_resendButton->setEnabled(!m_isSending);
  m_resendButton->setFont(AppTextStyles::text(13 * f, QFont::Medium).font);
  m_verifyButton->setBusy(m_isVerifying);
  // Only the font of the text style is used here, not its colour.
  for (BusyButton* button : {m_sendButton, m_verifyButton})
    button->setFont(AppTextStyles::text(13 * f, QFont::Bold).font);
}
