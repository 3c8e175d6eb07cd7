/*
 * Shows the device's push token on a card that can be copied with two buttons or a long press, and
 * reads it again on demand. The constructor builds the widgets once and leaves the state-dependent
 * texts and colours to refresh(), which redraws the page from m_fcmToken, m_platformLabel and
 * m_isLoading. Here loadFCMToken() alone changes those three: it asks the messaging service, falls
 * back to the preference store, and emits loadFinished() once the result is on the page. The first
 * load is queued, so it begins only when the event loop runs again after construction.
 */
#include "settings/device/notificationscreen.h"

#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "desktop/clipboard.h"
#include "look/app_icon.h"
#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "look/appearance_watch.h"
#include "navigation/navigator.h"
#include "platform/preference_keys.h"
#include "platform/preferences.h"
#include "platform/push_messaging_core.h"
#include "services/firebase_messaging_handler.h"
#include "settings/device/long_press_watch.h"
#include "settings/page_parts.h"
#include "support/async.h"
#include "support/failure.h"
#include "support/log.h"
#include "support/service_registry.h"
#include "widgets/in_app_notification_banner.h"
#include "widgets/page_bar.h"
#include "widgets/plain_label.h"
#include "widgets/progress_ring.h"
#include "widgets/wrapping_text.h"

using namespace std::chrono_literals;

namespace {

// The token sign-in stored, else its copy; either may be absent. A stored
// empty text counts as a token.
std::optional<QString> storedToken() {
  // In loadFCMToken() this throw leads to the failure branch, which calls here once more and
  // swallows the second throw, so a closed store leaves the token as it stood.
  if (!preferences) throw MessageException(QStringLiteral("The preference store is not open"));
  std::optional<QString> token = preferences->getString(preference_keys::fcmToken);
  // Only an absent entry falls through to the copy: with fcmToken absent and myFcmToken "abc" the
  // result is "abc", but with fcmToken stored as "" the result is "" and the copy is not read.
  if (!token) token = preferences->getString(preference_keys::myFcmToken);
  return token;
}

// The plain text format keeps characters such as "<" from being read as markup.
QLabel* plainLabel(const QString& text = {}) {
  auto* label = new PlainLabel(text);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  return label;
}

// Both cards get the same object name on purpose: refresh() styles them through the one selector
// #pushTokenCard, which also keeps the card's background off its child widgets. The layout handed
// back through `layout` is a QVBoxLayout, which the cast in the constructor relies on.
QWidget* card(QWidget* content, QLayout*& layout) {
  content->setObjectName(QStringLiteral("pushTokenCard"));
  layout = new QVBoxLayout(content);
  layout->setContentsMargins(20, 20, 20, 20);
  return content;
}

}  // namespace

Notificationscreen::Notificationscreen(QWidget* parent)
    : Page(parent),
      m_bar(new PageBar(QStringLiteral("Notification"))),
      m_copy(new QToolButton),
      m_refresh(new QToolButton),
      m_body(new QStackedWidget),
      m_progress(new ProgressRing(AppTheme::blue(), 4)),
      m_scroll(new QScrollArea),
      m_platform(plainLabel()),
      m_tokenCard(new QWidget),
      m_bell(new PlainLabel),
      m_tokenTitle(plainLabel()),
      m_hint(plainLabel(QStringLiteral("Token will be generated on your next login.\nMake sure notifications are "
                                       "permitted."))),
      m_tokenText(new WrappingText),
      m_longPressHint(plainLabel(QStringLiteral("Long press to copy"))),
      m_infoCard(new QWidget),
      m_infoIcon(new PlainLabel),
      m_infoText(plainLabel(QStringLiteral("This FCM token is used to deliver push notifications to this device. Use "
                                           "it in Postman to test notifications."))),
      m_floatingCopy(
          page_parts::floatingButton(QStringLiteral("content_copy"), QStringLiteral("Copy FCM Token"), this)) {
  setObjectName(QStringLiteral("notificationScreen"));
  setAutoFillBackground(true);
  for (auto [button, tip] :
       {std::pair{m_copy, QStringLiteral("Copy FCM Token")}, std::pair{m_refresh, QStringLiteral("Refresh Token")},
        std::pair{m_floatingCopy, QStringLiteral("Copy FCM Token")}}) {
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoRaise(true);
  }
  m_bar->addTrailing(m_copy);
  m_bar->addTrailing(m_refresh);

  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(16);
  m_platform->setObjectName(QStringLiteral("platformPill"));
  column->addWidget(m_platform, 0, Qt::AlignLeft);
  QLayout* tokenLayout = nullptr;
  card(m_tokenCard, tokenLayout);
  for (QLabel* centred : {m_bell, m_tokenTitle, m_hint}) {
    centred->setAlignment(Qt::AlignCenter);
    tokenLayout->addWidget(centred);
  }
  // The token breaks anywhere it must; a selection of it copies it exactly.
  m_tokenText->setObjectName(QStringLiteral("pushTokenText"));
  m_tokenText->setAlignment(Qt::AlignHCenter);
  tokenLayout->addWidget(m_tokenText);
  m_longPressHint->setAlignment(Qt::AlignCenter);
  tokenLayout->addWidget(m_longPressHint);
  column->addWidget(m_tokenCard);
  QLayout* infoLayout = nullptr;
  card(m_infoCard, infoLayout);
  auto* infoRow = new QHBoxLayout;
  infoRow->addWidget(m_infoIcon, 0, Qt::AlignTop);
  infoRow->addWidget(m_infoText, 1);
  static_cast<QVBoxLayout*>(infoLayout)->addLayout(infoRow);
  column->addWidget(m_infoCard);
  column->addStretch(1);
  // setWidget() turns the content's own background filling on, so it is switched off again
  // afterwards; in the other order the content would cover the page's background colour.
  m_scroll->setWidget(content);
  page_parts::scrollVertically(m_scroll);
  content->setAutoFillBackground(false);
  // The order of these two calls fixes the page numbers refresh() uses: 0 is the progress ring, 1
  // the scrolled content.
  m_body->addWidget(page_parts::centred(m_progress));
  m_body->addWidget(m_scroll);

  page_parts::layOut(this, m_bar, m_body);
  connect(m_copy, &QToolButton::clicked, this, &Notificationscreen::copyToClipboard);
  connect(m_floatingCopy, &QToolButton::clicked, this, &Notificationscreen::copyToClipboard);
  connect(m_refresh, &QToolButton::clicked, this,
          [this] { startDetached(loadFCMToken(), QStringLiteral("_loadFCMToken")); });
  // Attached only now because the watch looks up the card's child widgets once, when it is made; a
  // label added to the card later would take presses without the watch seeing them.
  LongPressWatch::attach(m_tokenCard, [this] { copyToClipboard(); });
  AppearanceWatch::attach(this, [this] { refresh(); });

  // Queued, so whoever creates the screen can still connect to loadFinished() before the first
  // load runs. With `this` as the context, the call is dropped if the screen is destroyed first.
  QMetaObject::invokeMethod(
      this,
      [this] {
        startDetached(loadFCMToken(), QStringLiteral("_loadFCMToken"));
        try {
          // A banner for a message received while this screen is open; the
          // desktop's handler never calls it, since no push message arrives.
          QPointer<Notificationscreen> screen(this);
          // The callback holds a QPointer, not `this`, because the handler may keep it longer than
          // the screen lives; once the screen is gone a message is ignored.
          startDetached(FirebaseMessagingHandler::instance().initialize([screen](const messageModel& message) {
            if (!screen) return;
            InAppNotificationBanner::show(
                screen, message.messageText().value_or(QStringLiteral("New message")), [] {},
                message.senderProfileThumbnail.value_or(QString()),
                message.userFullName.value_or(QStringLiteral("Unknown")));
          }),
                        QStringLiteral("FirebaseMessagingHandler.initialize"));
        } catch (...) {
          logLine(QStringLiteral("❌ Error initializing messaging handler: ") + currentFailureText());
        }
      },
      Qt::QueuedConnection);
}

// Results gather in local variables and reach the members only after the last wait, when the guard
// confirms the screen is still shown. Until then the members keep the previous token, which stays
// available for copying while a new load runs.
QCoro::Task<> Notificationscreen::loadFCMToken() {
  auto self = guarded(this);
  m_isLoading = true;
  refresh();
  std::optional<QString> token;
  QString label = kDesktopLabel;
  try {
    auto* core = ServiceRegistry::instance().find<platform::PushMessagingCore>();
    // Without a messaging core, or with one that has no default options, neither request is made
    // and the token comes from the store alone.
    const bool initialised = core && core->defaultAppOptions().has_value();
    if (initialised) token = co_await core->requestToken();
    // An empty answer from the service counts as no token and is replaced by the stored one,
    // whereas an empty text from the store is accepted as it is.
    if (!token || token->isEmpty()) token = storedToken();
    if (initialised) {
      // The id is only logged, but a throw here still ends in the failure branch, where the token
      // is read from the store again.
      const QString installation = co_await core->requestInstallationId();
      logLine(QStringLiteral("🔑 Installation ID: ") + installation);
    }
  } catch (...) {
    logLine(QStringLiteral("❌ Error loading FCM token: ") + currentFailureText());
    try {
      token = storedToken();
    } catch (...) {
      // The token stays as it stood.
    }
    // The label depends on whether anything threw, not on where the token came from: a stored
    // token found without a failure still shows kDesktopLabel.
    label = kMobileLabel;
  }
  // If the screen went away during a wait, nothing is written and loadFinished() is not emitted.
  if (!self.shown()) co_return;
  self->m_fcmToken = token;
  self->m_platformLabel = label;
  self->m_isLoading = false;
  // The page is redrawn before the signal, so a listener finds the widgets already matching the
  // new state.
  self->refresh();
  emit self->loadFinished();
}

void Notificationscreen::copyToClipboard() {
  // The card and its long press exist without a token too, so this check makes the gesture do
  // nothing then. An empty token still counts as one and is copied.
  if (!m_fcmToken) return;
  if (auto* clipboard = ServiceRegistry::instance().find<platform::Clipboard>()) clipboard->setText(*m_fcmToken);
  showNotice(QStringLiteral("FCM Token copied to clipboard"), NoticeKind::Information, 2s);
}

// Derives the whole look from the current state and theme, so it can be called at any time and as
// often as needed.
void Notificationscreen::refresh() {
  const bool dark = AppTheme::current().dark;
  const QColor text = AppTheme::getTextColor(true);
  const QColor secondary = AppTheme::getTextColor(false);
  const bool hasToken = m_fcmToken.has_value();
  QPalette colours = palette();
  colours.setColor(QPalette::Window, AppTheme::getBackgroundColor(false));
  setPalette(colours);
  m_bar->setColours(dark ? QColor::fromRgba(0xFF1F1F1F) : QColor(Qt::white), text);
  m_copy->setIcon(AppIcon::icon(QStringLiteral("content_copy"), text, 24));
  m_refresh->setIcon(AppIcon::icon(QStringLiteral("refresh"), text, 24));
  m_copy->setVisible(hasToken);
  m_floatingCopy->setVisible(hasToken);

  m_platform->setText(QStringLiteral("Platform: ") + m_platformLabel);
  AppTextStyles::apply(m_platform, AppTextStyles::text(13, QFont::DemiBold, AppTheme::blue()));
  // A style sheet sets the text colour too, or its own would cover the blue.
  m_platform->setStyleSheet(
      QStringLiteral("#platformPill { color: %2; background: %1; border-radius: 14px; padding: 6px 14px; }")
          .arg(AppTheme::withOpacity(AppTheme::blue(), 0.12).name(QColor::HexArgb), AppTheme::blue().name()));
  const QString cardColour = dark ? QStringLiteral("#1E1E1E") : QStringLiteral("#F7F9FC");
  for (QWidget* panel : {m_tokenCard, m_infoCard})
    panel->setStyleSheet(QStringLiteral("#pushTokenCard { background: %1; border-radius: 12px; }").arg(cardColour));
  m_bell->setPixmap(AppIcon::icon(QStringLiteral("notifications"), hasToken ? AppTheme::blue() : AppTheme::grey(), 40)
                        .pixmap(40, 40));
  m_tokenTitle->setText(hasToken ? QStringLiteral("Your FCM Token") : QStringLiteral("FCM Token Not Available"));
  AppTextStyles::apply(m_tokenTitle, AppTextStyles::text(17, QFont::Bold, text));
  m_hint->setVisible(!hasToken);
  AppTextStyles::apply(m_hint, AppTextStyles::text(13, QFont::Normal, AppTheme::grey()));
  m_tokenText->setVisible(hasToken);
  // Without a token the text is emptied as well as hidden, so an earlier token does not linger in
  // the widget.
  m_tokenText->setText(m_fcmToken.value_or(QString()));
  AppTextStyles::apply(m_tokenText, AppTextStyles::text(13, QFont::Normal, secondary));
  m_longPressHint->setVisible(hasToken);
  AppTextStyles::apply(m_longPressHint, AppTextStyles::text(12, QFont::Normal, AppTheme::grey()));
  m_infoIcon->setPixmap(AppIcon::icon(QStringLiteral("info"), AppTheme::blue(), 22).pixmap(22, 22));
  AppTextStyles::apply(m_infoText, AppTextStyles::text(13, QFont::Normal, secondary));
  m_body->setCurrentIndex(m_isLoading ? 0 : 1);
  page_parts::placeFloating(m_floatingCopy);
}

// The floating button sits in none of the page's layouts, so it has to be placed by hand whenever
// the size changes.
void Notificationscreen::resizeEvent(QResizeEvent* event) {
  Page::resizeEvent(event);
  page_parts::placeFloating(m_floatingCopy);
}
