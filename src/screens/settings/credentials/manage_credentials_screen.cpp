/*
 * Lists the saved accounts and lets the user open, add, edit or remove one. Buttons and delegate
 * signals start detached coroutines or dialogs; the coroutines raise m_isLoading around their
 * AuthApi calls and return to refresh, which picks the one visible page from m_isLoading,
 * m_errorMessage and m_savedAccounts. Accepted changes meet in finishChange, which reloads the
 * list from the service instead of editing it locally. The screen can close during an await, so a
 * guard tells afterwards whether it still exists and is shown.
 */
#include "settings/credentials/manage_credentials_screen.h"

#include <memory>

#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "api/answer_reading.h"
#include "hub/chat_stream_service.h"
#include "lists/keyboard_list_view.h"
#include "lists/saved_account_card_delegate.h"
#include "lists/saved_account_list_model.h"
#include "look/app_icon.h"
#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "look/appearance_watch.h"
#include "navigation/navigator.h"
#include "platform/url_opener.h"
#include "session/saved_accounts.h"
#include "settings/credentials/account_form_dialog.h"
#include "settings/credentials/credential_rules.h"
#include "settings/page_parts.h"
#include "support/async.h"
#include "support/failure.h"
#include "support/log.h"
#include "support/service_registry.h"
#include "widgets/app_utils.h"
#include "widgets/custom_action_dialog.h"
#include "widgets/page_bar.h"
#include "widgets/plain_label.h"
#include "widgets/progress_ring.h"
#include "widgets/shown_text.h"

namespace {

// The fixed texts of the three changes, in the order of Change.
const char* const kSucceeded[3] = {"Account added successfully", "Account updated successfully",
                                   "Account removed successfully"};
const char* const kFailed[3] = {"Failed to add account", "Failed to update account", "Failed to remove account"};

// The failure being handled (inside a catch block), cleaned for the user, of
// the change `which` (an add, an update, a removal).
QString failedChangeText(int which) {
  return AppUtils::getCleanErrorMessage(ErrorValue::current(), QString::fromUtf8(kFailed[which]));
}

}  // namespace

ManageCredentialsScreen::ManageCredentialsScreen(QWidget* parent)
    : Page(parent),
      m_bar(new PageBar(QStringLiteral("Manage Credentials"))),
      m_body(new QStackedWidget),
      m_progress(new ProgressRing(AppTheme::blue(), 4)),
      m_errorView(new QWidget),
      m_errorIcon(new PlainLabel),
      m_errorText(new PlainLabel),
      m_retry(new QPushButton(QStringLiteral("Retry"))),
      m_empty(new PlainLabel(QStringLiteral("No saved accounts found"))),
      m_list(new KeyboardListView),
      m_model(new SavedAccountListModel(this)),
      m_delegate(new SavedAccountCardDelegate(this)),
      m_add(page_parts::floatingButton(QStringLiteral("add"), QStringLiteral("Add account"), this)) {
  setObjectName(QStringLiteral("manageCredentialsScreen"));
  setAutoFillBackground(true);

  auto* errorLayout = new QVBoxLayout(m_errorView);
  errorLayout->addStretch(1);
  errorLayout->addWidget(m_errorIcon, 0, Qt::AlignHCenter);
  errorLayout->addSpacing(12);
  m_errorText->setTextFormat(Qt::PlainText);
  m_errorText->setWordWrap(true);
  m_errorText->setAlignment(Qt::AlignCenter);
  errorLayout->addWidget(m_errorText);
  errorLayout->addSpacing(12);
  errorLayout->addWidget(m_retry, 0, Qt::AlignHCenter);
  errorLayout->addStretch(1);
  m_errorView->setContentsMargins(24, 0, 24, 0);

  m_empty->setAlignment(Qt::AlignCenter);
  m_list->setModel(m_model);
  m_list->setAccessibleName(QStringLiteral("Saved accounts"));
  m_list->setItemDelegate(m_delegate);
  m_list->setFrameShape(QFrame::NoFrame);
  m_list->setSelectionMode(QAbstractItemView::NoSelection);
  m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  m_list->setUniformItemSizes(false);
  m_list->setMouseTracking(true);
  // Lets the screen's own background, coloured in applyLayout, show through behind the cards.
  m_list->viewport()->setAutoFillBackground(false);
  m_list->setCursor(Qt::PointingHandCursor);
  m_list->setSpacing(0);

  // centred puts the ring into a holder, and that holder is the stack's page, not the ring;
  // refresh therefore selects the ring's parent.
  m_body->addWidget(page_parts::centred(m_progress));
  m_body->addWidget(m_errorView);
  m_body->addWidget(m_empty);
  m_body->addWidget(m_list);

  page_parts::layOut(this, m_bar, m_body);
  m_add->setObjectName(QStringLiteral("addCredentialButton"));
  connect(m_retry, &QPushButton::clicked, this,
          [this] { startDetached(fetchSavedAccounts(), QStringLiteral("_fetchSavedAccounts")); });
  connect(m_add, &QToolButton::clicked, this, &ManageCredentialsScreen::showAddAccountDialog);
  // A delegate is no widget and cannot repaint itself, so a changed picture repaints the whole
  // viewport. qOverload<>() picks the update() without arguments.
  connect(m_delegate, &SavedAccountCardDelegate::pictureChanged, m_list->viewport(), qOverload<>(&QWidget::update));
  // The row is turned into an account at once, and the coroutine takes it by value. A reload that
  // reorders or empties the model meanwhile cannot change which account is opened.
  connect(m_delegate, &SavedAccountCardDelegate::launchRequested, this,
          [this](int row) { startDetached(launchAccount(m_model->accountAt(row)), QStringLiteral("_launchAccount")); });
  connect(m_delegate, &SavedAccountCardDelegate::editRequested, this,
          [this](int row) { showEditAccountDialog(m_model->accountAt(row)); });
  connect(m_delegate, &SavedAccountCardDelegate::removeRequested, this,
          [this](int row) { startDetached(removeAccount(m_model->accountAt(row)), QStringLiteral("_removeAccount")); });

  AppearanceWatch::attach(this, [this] { applyLayout(); });
  refresh();
  // The first load starts once the screen stands on the navigator's stack:
  // a load for a screen that is not shown ends at once.
  QMetaObject::invokeMethod(
      this, [this] { startDetached(fetchSavedAccounts(), QStringLiteral("_fetchSavedAccounts")); },
      Qt::QueuedConnection);
}

QWidget* ManageCredentialsScreen::shownBody() const { return m_body->currentWidget(); }

// --- the list

QCoro::Task<> ManageCredentialsScreen::fetchSavedAccounts() {
  // self tests whether the screen still exists, self.shown() whether it is also on show. After the
  // await only self may be used to reach members.
  auto self = guarded(this);
  if (!self.shown()) co_return;
  m_isLoading = true;
  // Clears the message of an earlier failure, so that a successful retry does not end on the error
  // page again.
  m_errorMessage.reset();
  refresh();
  std::optional<QList<SavedAccountModel>> accounts;
  QString error;
  try {
    const QJsonValue answer = co_await AuthApi::getSavedAccounts();
    accounts = saved_accounts::accountsFrom(answer);
    // An answer that came but holds no readable account list is a failure too, told in the
    // answer's own words where it has any.
    if (!accounts) error = AppUtils::getCleanAnswerMessage(answer, QStringLiteral("Failed to load saved accounts"));
  } catch (...) {
    error = AppUtils::getCleanErrorMessage(ErrorValue::current(), QStringLiteral("Failed to load saved accounts"));
  }
  // A screen that exists but is no longer shown keeps its old state and still announces the end of
  // the load; one that has been destroyed emits nothing.
  if (!self.shown()) {
    if (self) emit self->loadFinished();
    co_return;
  }
  // A failed load leaves m_savedAccounts as it was: the error page merely covers the earlier list.
  if (accounts)
    self->m_savedAccounts = std::move(*accounts);
  else
    self->m_errorMessage = error;
  self->m_isLoading = false;
  self->refresh();
  emit self->loadFinished();
}

// --- opening an account

QCoro::Task<> ManageCredentialsScreen::launchAccount(SavedAccountModel account) {
  // Asks the service for the account's login address and passes it to the browser. Each way to
  // fail ends in one notice: refusals and a missing address set it directly, exceptions set it in
  // the catch. The account is a by-value parameter so that it lives as long as the coroutine.
  auto self = guarded(this);
  if (!account.id) co_return;
  m_isLoading = true;
  refresh();
  std::optional<QString> notice;
  try {
    const QJsonValue answer = co_await AuthApi::switchAccount(*account.id);
    // The ring goes as soon as the service has answered, so the list is back while the browser is
    // still being asked.
    if (self.shown()) {
      self->m_isLoading = false;
      self->refresh();
    }
    if (!answer_reading::succeeded(answer)) {
      notice = AppUtils::getCleanAnswerMessage(answer, QStringLiteral("Failed to switch account"));
    } else {
      const QJsonValue data = answer.toObject().value(QStringLiteral("data"));
      const QJsonValue address = data.toObject().value(QStringLiteral("fullLoginUrl"));
      // toObject() turns a wrong type into an empty object, which would look like a missing
      // address. This check tells the cases apart: absent or null data gives "URL not found in
      // response", while a text or number gives a type error.
      if (!data.isUndefined() && !data.isNull() && !data.isObject())
        throw JsonTypeError(QStringLiteral("\"data\" must be an object"));
      if (address.isUndefined() || address.isNull()) {
        notice = QStringLiteral("URL not found in response");
      } else {
        if (!address.isString()) throw JsonTypeError(QStringLiteral("\"fullLoginUrl\" must be a text"));
        // The address carries the account's password: only a safe address is
        // handed on, and a notice names no more than its scheme and host.
        const std::optional<QUrl> url = saved_accounts::openableLoginUrl(address.toString());
        if (!url) throw MessageException(QStringLiteral("The login address cannot be opened safely"));
        // The opener is looked up at the time of use. When none is registered, the exception joins
        // the other failures in the catch below.
        auto* opener = ServiceRegistry::instance().find<platform::UrlOpener>();
        if (!opener) throw MessageException(QStringLiteral("No browser to open the login address"));
        // open is tried only after canOpen agrees; a refusal by either leaves opened false and
        // gives the same notice.
        const bool openable = co_await opener->canOpen(*url);
        bool opened = false;
        if (openable) opened = co_await opener->open(*url);
        // Also when the opener took the address but nothing could open it (no browser).
        if (!opened) notice = QStringLiteral("Could not launch URL: ") + saved_accounts::shownAddress(*url);
      }
    }
  } catch (...) {
    notice = QStringLiteral("Error: ") +
             AppUtils::getCleanErrorMessage(ErrorValue::current(), QStringLiteral("Failed to switch account"));
  }
  if (!self.shown()) co_return;
  // Still set only when the call threw before the flag was cleared above; otherwise the second
  // refresh is spared.
  if (self->m_isLoading) {
    self->m_isLoading = false;
    self->refresh();
  }
  if (notice) self->showNotice(*notice, NoticeKind::Failure);
  emit self->changeFinished();
}

// --- changes

void ManageCredentialsScreen::showAddAccountDialog() {
  // The dialog closes before it emits saveRequested, so the save runs with the screen in front
  // again and reports there. The screen is the connection's context, so the lambda is not called
  // once the screen is gone.
  auto* dialog = new AccountFormDialog(window()->width());
  connect(dialog, &AccountFormDialog::saveRequested, this, [this](const SaveAccountRequest& body) {
    startDetached(saveAccount(body, Change::Add), QStringLiteral("add account"));
  });
  navigator()->openDialog(dialog, {});
}

void ManageCredentialsScreen::showEditAccountDialog(const SavedAccountModel& account) {
  // The dialog's constructor takes the account by value, so the reference need not outlive this
  // call.
  auto* dialog = new AccountFormDialog(account, window()->width());
  connect(dialog, &AccountFormDialog::saveRequested, this, [this](const SaveAccountRequest& body) {
    startDetached(saveAccount(body, Change::Update), QStringLiteral("update account"));
  });
  navigator()->openDialog(dialog, {});
}

QCoro::Task<> ManageCredentialsScreen::removeAccount(SavedAccountModel account) {
  // Asks for confirmation before anything is sent. An account without an id cannot be named to the
  // service, so it ends here without a dialog.
  auto self = guarded(this);
  if (!account.id) co_return;
  // Shared between this coroutine and the dialog's callback, so the flag lives as long as either
  // of them. It stays false when the dialog is closed in any way other than "Remove".
  auto confirmed = std::make_shared<bool>(false);
  auto* dialog =
      new CustomActionDialog(QStringLiteral("Remove Account"),
                             QStringLiteral("Are you sure you want to remove ") +
                                 account.appName.value_or(QStringLiteral("Unknown App")) + QStringLiteral("?"),
                             QStringLiteral("Remove"), [confirmed](CustomActionDialog* shown) {
                               *confirmed = true;
                               // Must come after the flag is set: closing the dialog lets the
                               // waiting coroutine go on, and it reads the flag next.
                               shown->dismiss();
                             });
  const Navigator::DialogOptions options;
  co_await navigator()->showDialog(dialog, options);
  // A declined removal ends quietly, with no notice and no changeFinished. The progress ring
  // appears only after consent, so it never stands behind the question.
  if (!*confirmed || !self.shown()) co_return;
  self->m_isLoading = true;
  self->refresh();
  QJsonValue answer;
  try {
    answer = co_await AuthApi::removeAccount(*account.id);
  } catch (...) {
    // The text is built inside the catch block because failedChangeText reads the exception being
    // handled.
    if (self.shown()) self->failChange(QStringLiteral("Error: ") + failedChangeText(int(Change::Remove)));
    if (self) emit self->changeFinished();
    co_return;
  }
  co_await finishChange(self, answer, Change::Remove);
}

QCoro::Task<> ManageCredentialsScreen::saveAccount(SaveAccountRequest body, Change change) {
  auto self = guarded(this);
  // Only the progress display depends on the screen being shown; the request is sent regardless,
  // since the user has already confirmed it in the dialog.
  if (self.shown()) {
    m_isLoading = true;
    refresh();
  }
  QJsonValue answer;
  try {
    OrderedJson sent = body.toJson();
    answer = co_await AuthApi::saveAccount(std::move(sent));
  } catch (...) {
    if (self.shown()) self->failChange(QStringLiteral("Error: ") + failedChangeText(int(change)));
    if (self) emit self->changeFinished();
    co_return;
  }
  co_await finishChange(self, answer, change);
}

// Common end of an add, an update and a removal once the service has answered. The caller has
// awaited before this, so the screen may be gone: everything here goes through the guard, and no
// member may be used directly.
QCoro::Task<> ManageCredentialsScreen::finishChange(LifetimeGuard<ManageCredentialsScreen> self, QJsonValue answer,
                                                    Change change) {
  const int which = int(change);
  if (!answer_reading::succeeded(answer)) {
    // failChange also ends the loading state the caller began. After an accepted change the flag
    // stays up instead, and the reload below takes it over, so the ring stands without a gap.
    if (self.shown()) self->failChange(AppUtils::getCleanAnswerMessage(answer, QString::fromUtf8(kFailed[which])));
    if (self) emit self->changeFinished();
    co_return;
  }
  if (self.shown())
    self->showNotice(answer_reading::messageOr(answer, QString::fromUtf8(kSucceeded[which])), NoticeKind::Information);
  // Awaited, so that for a screen still present the list is reloaded before the event goes out and
  // changeFinished comes last.
  if (self) co_await self->fetchSavedAccounts();
  // The rest of the client hears of the change even when this screen has closed.
  ChatStreamService::instance().emitChatEvent(ChatMetadataEvent{QString(), std::nullopt, ChatEvent::accountUpdated});
  if (self) emit self->changeFinished();
}

void ManageCredentialsScreen::failChange(const QString& message) {
  // The flag falls before refresh, which would otherwise keep the progress page in front and hide
  // the unchanged list.
  m_isLoading = false;
  refresh();
  showNotice(message, NoticeKind::Failure);
}

// --- looks

void ManageCredentialsScreen::refresh() {
  // The model is refilled on every call, even while another page covers the list, so the list is
  // current the moment it appears.
  m_model->setAccounts(m_savedAccounts);
  QWidget* shown = m_list;
  // The order is the priority: loading hides an error, an error hides accounts from an earlier
  // load, and the empty text appears only when neither applies.
  if (m_isLoading)
    shown = m_progress->parentWidget();
  else if (m_errorMessage)
    shown = m_errorView;
  else if (m_savedAccounts.isEmpty())
    shown = m_empty;
  m_errorText->setText(shown_text::bounded(QStringLiteral("Error: ") + m_errorMessage.value_or(QString())));
  m_body->setCurrentWidget(shown);
  // The floating button is a child of the screen, not of the stack, and must be lifted to stay
  // above the page just chosen.
  m_add->raise();
}

void ManageCredentialsScreen::applyLayout() {
  // A window 320 wide gives 0.9, so a bar of 50 (50.4 rounded) and an arrow of 22; 700 gives 1.1,
  // so 62 and 26. The icon is drawn at the rounded size that setIconSize gets.
  const double s = credential_rules::scaleFor(window()->width());
  const QColor text = AppTheme::getTextColor(true);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, AppTheme::getBackgroundColor(false));
  setPalette(colours);
  m_bar->setColours(AppTheme::getBackgroundColor(false), text);
  m_bar->setFixedHeight(qRound(56 * s));
  m_bar->backButton()->setIcon(AppIcon::icon(QStringLiteral("arrow_back"), text, qRound(24 * s)));
  m_bar->backButton()->setIconSize(QSize(qRound(24 * s), qRound(24 * s)));
  m_bar->setTitleFont(18 * s, QFont::Medium);
  m_errorIcon->setPixmap(
      AppIcon::icon(QStringLiteral("error_outline"), noticeColour(NoticeKind::Failure), 48).pixmap(48, 48));
  AppTextStyles::apply(m_errorText, AppTextStyles::text(16, QFont::Normal, text));
  AppTextStyles::apply(m_empty, AppTextStyles::text(16, QFont::Normal, AppTheme::getTextColor(false)));
  m_delegate->setScale(s);
  // The new scale changes how tall the cards are, and the view keeps the sizes it measured before;
  // without a new layout the rows would stay at the old heights.
  m_list->doItemsLayout();
  page_parts::placeFloating(m_add);
}

void ManageCredentialsScreen::resizeEvent(QResizeEvent* event) {
  Page::resizeEvent(event);
  // The button lies outside the layout, so nothing else moves it when the screen's size changes.
  page_parts::placeFloating(m_add);
}
