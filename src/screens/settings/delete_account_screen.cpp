/*
 * Leads the user through three steps, identity, code and confirmation, and at the end logs the
 * account out of all devices and signs this client out. The handlers change shared state (current
 * step, loading flag, error message) and then call refresh(), which redraws the views from it.
 * Coroutines that use members after a wait take a lifetime guard before it and ask the guard again
 * afterwards. A sent code opens the second step, an accepted code the third, and a yes in the
 * warning dialog starts the final logout.
 */
#include "settings/delete_account_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "api/answer_reading.h"
#include "api/auth_api.h"
#include "look/app_icon.h"
#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "look/appearance_watch.h"
#include "look/notice_kind.h"
#include "navigation/navigator.h"
#include "platform/preference_keys.h"
#include "platform/preferences.h"
#include "session/sign_out.h"
#include "settings/code_entry_field.h"
#include "settings/delete_account_rules.h"
#include "settings/push_token_request.h"
#include "settings/settings_card.h"
#include "settings/settings_look.h"
#include "settings/settings_question_dialog.h"
#include "support/async.h"
#include "support/failure.h"
#include "support/log.h"
#include "widgets/app_utils.h"
#include "widgets/centred_column.h"
#include "widgets/page_bar.h"
#include "widgets/plain_label.h"
#include "widgets/progress_ring.h"
#include "widgets/shown_text.h"
#include "widgets/snack_bar.h"

namespace {

using namespace std::chrono_literals;

const QString kDeleteLoginRoute = QStringLiteral("/login");
constexpr int kDeleteMinimumCodeLength = 4;
// The values double as page indexes of m_steps, so the steps must be built in this order.
enum Step { Identity = 0, Code = 1, Confirmation = 2 };

// The fallback serves both a missing preference store and a key without a value, so the screen can
// be built before anything was stored.
QString stored(const QString& key, const QString& fallback) {
  const std::optional<QString> value = preferences ? preferences->getString(key) : std::nullopt;
  return value.value_or(fallback);
}

// The colour is written in its "#rrggbb" form, which drops any alpha, so the fill is opaque. The
// button has no parent until a step's layout takes it.
QPushButton* filledButton(const QString& label, const QColor& colour) {
  auto* button = new QPushButton(label);
  button->setCursor(Qt::PointingHandCursor);
  button->setStyleSheet(
      QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 10px; }")
          .arg(colour.name()));
  return button;
}

}  // namespace

// The stored number and country code give the first texts, so the form can be filled before the
// profile answers; loadUserProfile() may replace the number later.
DeleteAccountScreen::DeleteAccountScreen(QWidget* parent)
    : Page(parent),
      m_phoneNumber(stored(preference_keys::phoneNumber, QString())),
      m_countryCode(stored(preference_keys::countryCode, QStringLiteral("+91"))),
      m_userId(stored(preference_keys::userId, QString())),
      m_bar(new PageBar(QStringLiteral("Delete Request"))),
      m_body(new QStackedWidget),
      m_scroll(new QScrollArea),
      m_card(new SettingsCard(16)),
      m_steps(new QStackedWidget),
      m_status(new PlainLabel) {
  m_bar->setTitleCentred(true);

  buildIdentityStep();
  buildCodeStep();
  buildConfirmationStep();
  auto* cardLayout = new QVBoxLayout(m_card);
  cardLayout->setContentsMargins(24, 24, 24, 24);
  cardLayout->addWidget(m_steps);

  m_holder = new CentredColumn(m_card);
  settings_look::scrolling(m_holder, m_scroll);

  m_body->addWidget(m_scroll);
  // This is page 1 of the body, which refresh() selects while m_isLoading is set; page 0 is the
  // scrolling form.
  m_body->addWidget(settings_look::loadingView(4, m_status));

  settings_look::stackUnderBar(this, m_bar, m_body);

  connect(m_bar, &PageBar::backClicked, this, &DeleteAccountScreen::goBack);
  // The callback reads the bar, the holder and widgets of all three steps, so it is attached only
  // once they are built.
  AppearanceWatch::attach(this, [this] { refresh(); });
  // Neither load is awaited, so the form does not wait for them. If a code is requested before the
  // push token arrives, the device object carries its fallback text; until the profile arrives,
  // the stored phone number is used.
  startDetached(prefetchFcmToken(), QStringLiteral("_prefetchFcmToken"));
  startDetached(loadUserProfile(), QStringLiteral("_loadUserProfile"));
}

// Makes the part that the steps share and appends it as the next page of m_steps. The error label
// is created here but not placed: the identity and code steps put it just above their button, and
// the confirmation step leaves it out of its column.
DeleteAccountScreen::StepView DeleteAccountScreen::buildStep(const QString& icon, const QColor& iconColour,
                                                             const QString& heading, const QString& text) {
  StepView step;
  step.view = new QWidget;
  step.icon = new AppIcon(icon, iconColour, 48);
  step.heading = new PlainLabel(heading);
  step.text = new PlainLabel(text);
  step.error = new PlainLabel;
  for (QLabel* label : {step.heading, step.text, step.error}) {
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
  }
  // A hidden widget takes no room in a layout, so a step without an error shows no gap there.
  step.error->hide();
  step.column = new QVBoxLayout(step.view);
  step.column->setContentsMargins(0, 0, 0, 0);
  step.column->setSpacing(16);
  step.column->addWidget(step.icon, 0, Qt::AlignCenter);
  step.column->addWidget(step.heading);
  step.column->addWidget(step.text);
  m_steps->addWidget(step.view);
  return step;
}

void DeleteAccountScreen::buildIdentityStep() {
  m_identity = buildStep(QStringLiteral("lock_person"), AppTheme::blue(), QStringLiteral("Identity Verification"),
                         QStringLiteral("For your security, we must verify your registered phone number via OTP "
                                        "before initiating the account deletion request."));
  auto* box = new SettingsCard(12);
  box->setOutline(AppTheme::withOpacity(AppTheme::blue(), 0.4), 1);
  m_phoneCaption = new PlainLabel(QStringLiteral("Registered Phone Number"));
  m_phoneValue = new PlainLabel;
  auto* texts = new QVBoxLayout;
  texts->addWidget(m_phoneCaption);
  texts->addWidget(m_phoneValue);
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(16, 12, 16, 12);
  row->setSpacing(12);
  row->addWidget(new AppIcon(QStringLiteral("phone"), AppTheme::blue(), 24));
  row->addLayout(texts, 1);
  m_identity.column->addWidget(box);
  m_identity.column->addWidget(m_identity.error);
  m_sendButton = filledButton(QStringLiteral("Send Verification OTP"), AppTheme::blue());
  m_identity.column->addWidget(m_sendButton);
  connect(m_sendButton, &QPushButton::clicked, this,
          [this] { startDetached(handleRequestOtp(), QStringLiteral("_handleRequestOtp")); });
}

void DeleteAccountScreen::buildCodeStep() {
  // The text is left empty because refresh() writes it, with the number the code was sent to,
  // which may change once the profile is loaded.
  m_code = buildStep(QStringLiteral("mark_email_unread"), AppTheme::blue(), QStringLiteral("Enter OTP Code"), {});
  m_otpField = new CodeEntryField;
  m_code.column->addWidget(m_otpField);
  m_code.column->addWidget(m_code.error);
  m_verifyButton = filledButton(QStringLiteral("Verify and Proceed"), AppTheme::blue());
  m_code.column->addWidget(m_verifyButton);
  connect(m_verifyButton, &QPushButton::clicked, this,
          [this] { startDetached(handleVerifyOtp(), QStringLiteral("_handleVerifyOtp")); });
  // Enter in the code answers as "Verify and Proceed" does, and only while it can.
  connect(m_otpField, &QLineEdit::returnPressed, m_verifyButton, &QPushButton::click);
}

// The red button only opens the warning dialog; the logout starts from that dialog's yes. The
// other button closes the page and sends nothing.
void DeleteAccountScreen::buildConfirmationStep() {
  m_confirmation = buildStep(QStringLiteral("delete_forever"), noticeColour(NoticeKind::Failure),
                             QStringLiteral("Are you sure you want to delete your account?"),
                             QStringLiteral("Deleting your account is permanent. This action will request deletion of "
                                            "all personal profile information, chat history, shared media, and group "
                                            "associations."));
  m_deleteButton = filledButton(QStringLiteral("Yes, Delete My Account"), noticeColour(NoticeKind::Failure));
  m_keepButton = new QPushButton(QStringLiteral("No, Keep My Account"));
  m_keepButton->setCursor(Qt::PointingHandCursor);
  m_confirmation.column->addWidget(m_deleteButton);
  m_confirmation.column->addWidget(m_keepButton);
  connect(m_deleteButton, &QPushButton::clicked, this,
          [this] { startDetached(showDeleteWarningDialog(), QStringLiteral("_showDeleteWarningDialog")); });
  connect(m_keepButton, &QPushButton::clicked, this, [this] { navigator()->remove(this); });
}

// On the confirmation step this gives the identity step's label, since refresh() shows no error
// there.
QLabel* DeleteAccountScreen::errorLabel() const { return m_currentStep == Code ? m_code.error : m_identity.error; }

AppIcon* DeleteAccountScreen::stepIcon() const {
  return m_currentStep == Code ? m_code.icon : m_currentStep == Confirmation ? m_confirmation.icon : m_identity.icon;
}

// Going back from the code step returns to the identity step and drops the error, so a message
// about a wrong code does not appear under the send button. From the confirmation step the whole
// page closes instead of returning to the code that was already used.
void DeleteAccountScreen::goBack() {
  if (m_currentStep == Code) {
    m_currentStep = Identity;
    m_errorMessage.reset();
    refresh();
    return;
  }
  navigator()->remove(this);
}

QCoro::Task<> DeleteAccountScreen::prefetchFcmToken() {
  auto self = guarded(this);
  const std::optional<QString> token =
      co_await requestPushToken(QStringLiteral("Error prefetching FCM token in DeleteAccount: "));
  // It is enough that the screen still exists: the token is only kept for later requests, and
  // nothing on view depends on it.
  if (self) self->m_fcmToken = token;
}

// Replaces the stored phone number by the profile's. A failed answer, one without "data" or one
// without a number leaves the stored number in place, and nothing is shown to the user about it.
QCoro::Task<> DeleteAccountScreen::loadUserProfile() {
  auto self = guarded(this);
  try {
    const QJsonValue answer = co_await AuthApi::getProfile();
    const QJsonValue data = answer.toObject().value(QLatin1String("data"));
    if (!answer_reading::succeeded(answer) || data.isNull() || data.isUndefined()) co_return;
    const QString mobile = delete_account_rules::mobileNumberOf(data);
    if (mobile.isEmpty() || !self.shown()) co_return;
    self->m_phoneNumber = mobile;
    self->refresh();
    // The screen is updated before the number is stored, so a failed write still leaves the right
    // number for this visit. The exception goes no further than the handler below, which logs it.
    if (!preferences || !preferences->setString(preference_keys::phoneNumber, mobile))
      throw MessageException(QStringLiteral("the phone number could not be stored"));
  } catch (...) {
    logLine(QStringLiteral("Error loading profile in DeleteAccountScreen: ") + currentFailureText());
  }
}

// Built anew for each request, so a push token that arrived between two requests is in the second.
OrderedJson DeleteAccountScreen::getDeviceData() const { return delete_account_rules::deviceData(m_fcmToken); }

QCoro::Task<> DeleteAccountScreen::handleRequestOtp() {
  // This check comes before the loading flag is set, so returning here leaves nothing to undo.
  if (m_userId.isEmpty()) {
    m_errorMessage = QStringLiteral("User session not found. Please log in again.");
    refresh();
    co_return;
  }
  auto self = guarded(this);
  m_isLoading = true;
  m_errorMessage.reset();
  refresh();
  const GenerateOtpRequest request{m_userId, std::nullopt, QStringLiteral("ALL"), getDeviceData()};
  try {
    const QJsonValue answer = co_await AuthApi::generateOtp(request.toJson());
    if (!self.shown()) co_return;
    if (answer_reading::succeeded(answer)) {
      self->m_currentStep = Code;
      // The field cannot take the focus yet: the loading page still covers it until refresh() runs
      // at the end. A zero timer delays the call until control is back in the event loop, and
      // having the field as context cancels it if the field is destroyed first.
      QTimer::singleShot(0, self->m_otpField, [field = self->m_otpField] { field->setFocus(); });
    } else {
      self->m_errorMessage =
          AppUtils::getCleanAnswerMessage(answer, QStringLiteral("Failed to send OTP code. Please try again."));
    }
  } catch (...) {
    // The details go to the log; the user gets a fixed sentence, since a thrown failure carries no
    // answer whose message could be shown.
    logLine(QStringLiteral("Error generating OTP for deletion: ") + currentFailureText());
    if (!self.shown()) co_return;
    self->m_errorMessage = QStringLiteral("An error occurred while sending OTP. Please check connection.");
  }
  // Success, refusal and exception all meet here. The flag must be cleared before refresh(), or
  // the loading page would stay in front.
  self->m_isLoading = false;
  self->refresh();
}

// Checks the code by logging in with it, then ends the session this login opened before moving on
// to the confirmation. A refusal keeps the code step and shows the service's message or a default
// one.
QCoro::Task<> DeleteAccountScreen::handleVerifyOtp() {
  const QString code = m_otpField->text().trimmed();
  // Spaces at the ends do not count: " 123 " is trimmed to three characters and refused without a
  // request, while "1234" is sent.
  if (code.size() < kDeleteMinimumCodeLength) {
    m_errorMessage = QStringLiteral("Please enter a valid verification code");
    refresh();
    co_return;
  }
  auto self = guarded(this);
  m_isLoading = true;
  m_errorMessage.reset();
  refresh();
  const OrderedJson device = getDeviceData();
  // Read from the very object that the login sends, so the session is later ended under the same
  // device id it was opened with.
  const QString deviceId = device.toJsonObject().value(QLatin1String("deviceId")).toString();
  const LoginWithOtpRequest request{m_phoneNumber, code, device};
  try {
    const QJsonValue answer = co_await AuthApi::loginWithOtp(request.toJson());
    if (delete_account_rules::acceptsCode(answer)) {
      // The answer's tokens are not kept: the session it opened is ended at once.
      const std::optional<QString> opened = delete_account_rules::openedSession(answer);
      // With a token but no session id there is nothing to name in a logout call, so this is only
      // logged; the code still counts as accepted.
      if (opened)
        co_await endCheckingSession(*opened, deviceId);
      else if (answer.toObject().contains(QLatin1String("accessToken")))
        logLine(QStringLiteral("⚠️ The code check's session has no id and could not be ended"));
      // The guard is asked only after the session has been dealt with, so closing the screen
      // during the login does not leave that session open.
      if (!self) co_return;
      self->m_currentStep = Confirmation;
    } else {
      if (!self) co_return;
      self->m_errorMessage =
          AppUtils::getCleanAnswerMessage(answer, QStringLiteral("Incorrect OTP code. Please try again."));
    }
  } catch (...) {
    logLine(QStringLiteral("Error verifying OTP for deletion: ") + currentFailureText());
    if (!self) co_return;
    self->m_errorMessage = QStringLiteral("Incorrect or expired OTP verification code.");
  }
  if (!self.shown()) co_return;
  self->m_isLoading = false;
  self->refresh();
}

// Both ids are taken by value and so live through the wait in this coroutine's own frame. A logout
// that is refused, or whose answer lacks "success", is logged and does not stop the caller from
// moving to the confirmation.
QCoro::Task<> DeleteAccountScreen::endCheckingSession(QString sessionId, QString deviceId) {
  DeviceModel session;
  session.sessionId = sessionId;
  session.deviceId = deviceId;
  const QJsonObject result = co_await AuthApi::logoutFromDevice(session);
  if (!result.value(QLatin1String("success")).toBool())
    logLine(QStringLiteral("⚠️ The code check's session could not be ended: ") +
            result.value(QLatin1String("message")).toString());
}

QCoro::Task<> DeleteAccountScreen::showDeleteWarningDialog() {
  auto self = guarded(this);
  const bool large = delete_account_rules::sizesFor(window()->width()).large;
  auto* dialog = new SettingsQuestionDialog(
      QStringLiteral("Confirm Deletion"),
      QStringLiteral("It might take up to 60 days to permanently delete your account and all associated data. Do you "
                     "still want to proceed?"),
      QStringLiteral("No, Cancel"), QStringLiteral("Yes, Proceed"), noticeColour(NoticeKind::Failure),
      large ? SettingsQuestionDialog::Sizes{24, 18, 18, 18} : SettingsQuestionDialog::Sizes{18, 14, 14, 14});
  dialog->showWarningIcon();
  Navigator::DialogOptions options;
  options.barrierDismissible = false;
  const QVariant answer = co_await navigator()->showDialog(dialog, options);
  // A dialog that ends without an answer gives an invalid QVariant, which reads as false, so only
  // an explicit yes goes on.
  if (!self.shown() || !answer.toBool()) co_return;
  startDetached(self->executeAccountDeletion(), QStringLiteral("_executeAccountDeletion"));
}

// Logs out of all devices first, and only when that succeeds runs the local sign-out, goes to the
// login route and shows the notice. An answer without a true "success" counts as a failure and
// brings the confirmation step back with its buttons.
QCoro::Task<> DeleteAccountScreen::executeAccountDeletion() {
  auto self = guarded(this);
  m_isLoading = true;
  refresh();
  // The navigator and the window size are read before the wait because both are reached through
  // this screen, which may be gone afterwards. The QPointer turns null if the navigator itself is
  // destroyed.
  const QPointer<Navigator> shownIn = navigator();
  const QSizeF windowSize(window()->size());
  const QJsonObject result = co_await AuthApi::logoutFromAllDevices();
  if (!result.value(QLatin1String("success")).toBool()) {
    // Nothing was taken by the service: the user stays signed in and may try again.
    const QString message = result.value(QLatin1String("message")).toString();
    logLine(QStringLiteral("Error calling logoutFromAllDevices in DeleteAccount: ") + message);
    if (!self.shown()) co_return;
    self->m_isLoading = false;
    self->refresh();
    // The service's own words, not its raw answer ("Exception: {...}").
    const QString reason =
        AppUtils::getCleanErrorMessage(message, QStringLiteral("Could not log out from all devices"));
    self->showNotice(QStringLiteral("Your deletion request could not be submitted: ") + reason, NoticeKind::Failure);
    co_return;
  }
  // This does not depend on the guard: once the service has accepted the logout, the client must
  // be signed out too, even if the user closed the screen meanwhile.
  co_await SignOut::run(SignOut::Device::stored(windowSize));
  if (self.shown()) {
    self->m_isLoading = false;
    self->refresh();
  }
  Navigator* shown = shownIn ? shownIn.data() : Navigator::instance();
  if (!shown) co_return;
  // If the login route is already current, for example because the sign-out led there, it is left
  // alone rather than replaced by a second one.
  if (shown->currentRouteName() != kDeleteLoginRoute) shown->replaceAll(kDeleteLoginRoute);
  // The notice is given the navigator rather than this page, which may no longer exist at this
  // point.
  showSnackBar(shown, settings_look::titledNotice(
                          NoticeKind::Confirmation, QStringLiteral("Request Submitted"),
                          QStringLiteral("Your account deletion request has been submitted. It will take up to 60 "
                                         "days to permanently delete your account data."),
                          5s));
}

// Writes texts, sizes, colours and the visible pages from the members and the window width. It
// changes no state of the flow, so it can be called repeatedly; a handler that changes the step,
// the error or the loading flag must call it for the change to appear.
void DeleteAccountScreen::refresh() {
  const delete_account_rules::Sizes sizes = delete_account_rules::sizesFor(window()->width());
  const QColor primary = AppTheme::getTextColor();
  const QColor secondary = AppTheme::getTextColor(false);
  settings_look::colourBar(m_bar, sizes.barTitle, QFont::DemiBold);
  m_body->setCurrentIndex(m_isLoading ? 1 : 0);
  // On the confirmation step the only request that can be running is the final one, so the step
  // alone decides the wording.
  m_status->setText(m_currentStep == Confirmation ? QStringLiteral("Submitting deletion request...")
                                                  : QStringLiteral("Processing..."));
  AppTextStyles::apply(m_status, AppTextStyles::text(sizes.body, QFont::Normal, secondary));
  m_steps->setCurrentIndex(m_currentStep);
  m_holder->setInsets(sizes.sideMargin, sizes.verticalMargin);
  // From 600 to 899 and below 600 there is no maximum, so the card takes the full width between
  // the margins; from 900 it stops at 600, from 1600 at 800.
  m_holder->setMaximumContentWidth(sizes.cardMaximumWidth);

  // One text serves both the identity box and the sentence of the code step, so the two cannot
  // show different numbers: "+91" and "5550123" give "+91 5550123".
  const QString number = m_countryCode + QLatin1Char(' ') + m_phoneNumber;
  m_phoneValue->setText(number);
  m_code.text->setText(QStringLiteral("We have sent a verification code to ") + number +
                       QStringLiteral(". Please enter it below to verify."));
  for (StepView* step : {&m_identity, &m_code, &m_confirmation}) {
    step->icon->setIconSize(sizes.stepIcon);
    AppTextStyles::apply(step->heading, AppTextStyles::text(sizes.heading, QFont::Bold, primary));
    AppTextStyles::apply(step->text, AppTextStyles::text(sizes.body, QFont::Normal, secondary));
    AppTextStyles::apply(step->error,
                         AppTextStyles::text(sizes.body, QFont::Medium, noticeColour(NoticeKind::Failure)));
    step->error->setText(shown_text::bounded(m_errorMessage.value_or(QString())));
    // The confirmation step's error label is in no layout, and a widget without a parent opens as
    // a window of its own when made visible, so that step is excluded. The other two get the same
    // message, but only the current step's page is on view.
    step->error->setVisible(m_errorMessage.has_value() && step != &m_confirmation);
  }
  // The offsets follow the body size: at 14 the caption is 11, the number 15 and the code field
  // 18; from a width of 1600, where the body is 18, they are 15, 19 and 22.
  AppTextStyles::apply(m_phoneCaption, AppTextStyles::text(sizes.body - 3, QFont::Normal, secondary));
  AppTextStyles::apply(m_phoneValue, AppTextStyles::text(sizes.body + 1, QFont::Bold, primary));
  m_otpField->applyLook(sizes.body + 4, primary, secondary);
  // The theme's least height for a button, with this one's border, is more
  // than the step's height for it: the button would stand taller than its
  // place and lose its bottom edge. Its own height decides.
  m_keepButton->setStyleSheet(QStringLiteral("QPushButton { background: transparent; color: %1; border: 1px solid %1;"
                                             " border-radius: 10px; padding: 0px 16px; min-height: 0px; }")
                                  .arg(primary.name(QColor::HexArgb)));
  // All four buttons share one height and font, so the bordered one lines up with the filled one
  // above it: 48 high with size 15 text, or 60 with size 19 from a width of 1600.
  for (QPushButton* button : {m_sendButton, m_verifyButton, m_deleteButton, m_keepButton}) {
    button->setFixedHeight(sizes.buttonHeight);
    button->setFont(AppTextStyles::text(sizes.body + 1, QFont::Bold).font);
  }
}
