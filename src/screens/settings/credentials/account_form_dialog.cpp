/*
 * Builds one dialog in two modes, told apart by whether m_account holds a value: adding offers
 * loaded applications, editing prefills the fields and fetches the password. The private
 * constructor creates the widgets, raises the busy flag of its mode and starts the matching
 * coroutine, which ends by clearing that flag and calling refresh. refresh turns the flags into
 * what is visible, and submit consults them before it builds a request. The dialog does not send
 * the save itself: it closes and then emits saveRequested.
 */
#include "settings/credentials/account_form_dialog.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

#include "api/answer_reading.h"
#include "look/app_icon.h"
#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "look/appearance_watch.h"
#include "look/notice_kind.h"
#include "services/picture_cache.h"
#include "session/saved_accounts.h"
#include "settings/credentials/credential_field.h"
#include "support/async.h"
#include "widgets/cors_image.h"
#include "widgets/plain_label.h"
#include "widgets/progress_ring.h"

namespace {

// Pictures are requested at 32 for the popup list; the closed picker shows the same icons at 24.
constexpr int kPickerTile = 32;
constexpr int kChosenTile = 24;
constexpr int kTitleTile = 36;

// A small spinner beside a text, in place of a part that is still loading.
QWidget* loadingRow(const QString& text) {
  // Created without a parent: adding the row to the dialog's column gives it one, and with it an
  // owner.
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 8, 0, 8);
  auto* ring = new ProgressRing(AppTheme::blue(), 2);
  ring->setFixedSize(20, 20);
  layout->addWidget(ring);
  if (!text.isEmpty()) {
    auto* label = new PlainLabel(text);
    AppTextStyles::apply(label, AppTextStyles::text(14, QFont::Normal, AppTheme::getTextColor(false)));
    layout->addWidget(label);
  }
  layout->addStretch(1);
  return row;
}

QString nameOf(const applicationModel& application) { return application.appName.value_or(QStringLiteral("Unknown")); }

}  // namespace

AccountFormDialog::AccountFormDialog(int windowWidth, QWidget* parent)
    : AccountFormDialog(std::nullopt, windowWidth, parent) {}

// The explicit std::optional picks the private constructor. Passing the bare account would select
// this constructor again and delegate to itself.
AccountFormDialog::AccountFormDialog(SavedAccountModel account, int windowWidth, QWidget* parent)
    : AccountFormDialog(std::optional<SavedAccountModel>(std::move(account)), windowWidth, parent) {}

// m_account is declared before the widgets, so it is already set when the initialisers below read
// it. From here on only the member may be read, since the parameter has been moved from.
AccountFormDialog::AccountFormDialog(std::optional<SavedAccountModel> account, int windowWidth, QWidget* parent)
    : RoundedDialog(16, parent),
      m_account(std::move(account)),
      m_title(new PlainLabel),
      m_titleRow(new QHBoxLayout),
      m_nickname(new CredentialField(QStringLiteral("Nickname"), QStringLiteral("Nickname is required"), false)),
      m_username(new CredentialField(QStringLiteral("Username"), QStringLiteral("Username is required"), false)),
      m_password(new CredentialField(QStringLiteral("Password"), QStringLiteral("Password is required"), true)),
      m_cancel(new QPushButton(QStringLiteral("Cancel"))),
      m_save(new QPushButton(m_account ? QStringLiteral("Save Changes") : QStringLiteral("Add Account"))) {
  setObjectName(m_account ? QStringLiteral("editAccountDialog") : QStringLiteral("addAccountDialog"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(24, 20, 24, 16);
  column->setSpacing(8);
  m_titleRow->setSpacing(12);
  m_title->setTextFormat(Qt::PlainText);
  m_title->setWordWrap(true);
  if (m_account) {
    const QString logo = m_account->logoUrl.value_or(QString());
    if (!logo.isEmpty()) m_titleRow->addWidget(new CORSImage(logo, kTitleTile, kTitleTile));
    m_title->setText(QStringLiteral("Edit ") + m_account->appName.value_or(QString()));
  } else {
    m_title->setText(QStringLiteral("Add New Account"));
  }
  m_titleRow->addWidget(m_title, 1);
  column->addLayout(m_titleRow);
  column->addSpacing(8);

  // These picker widgets exist only when adding. When editing their pointers stay null, and
  // refresh uses that to skip them.
  if (!m_account) {
    m_pickerLoading = loadingRow({});
    m_pickerLabel = new PlainLabel(QStringLiteral("Select Application"));
    m_picker = new QComboBox;
    m_picker->setAccessibleName(QStringLiteral("Select Application"));
    m_picker->setIconSize(QSize(kChosenTile, kChosenTile));
    auto* popup = new QListView;
    // The popup needs its own icon size, or its rows would not follow the larger tile. setView
    // then hands the list to the combo box, which owns it.
    popup->setIconSize(QSize(kPickerTile, kPickerTile));
    popup->setTextElideMode(Qt::ElideRight);
    m_picker->setView(popup);
    m_pickerError = new PlainLabel;
    m_pickerError->hide();
    column->addWidget(m_pickerLoading);
    column->addWidget(m_pickerLabel);
    column->addWidget(m_picker);
    column->addWidget(m_pickerError);
  }
  column->addWidget(m_nickname);
  column->addWidget(m_username);
  if (m_account) {
    // Exists only when editing. It takes the place of the password field while the fetch runs;
    // refresh shows one or the other.
    m_fetching = loadingRow(QStringLiteral("Fetching password..."));
    column->addWidget(m_fetching);
    m_nickname->setText(m_account->nickname.value_or(QString()));
    m_username->setText(m_account->username.value_or(QString()));
  }
  column->addWidget(m_password);
  column->addSpacing(8);
  auto* actions = new QHBoxLayout;
  actions->addStretch(1);
  actions->addWidget(m_cancel);
  actions->addWidget(m_save);
  column->addLayout(actions);

  // A narrow window keeps a margin of 16 on either side, so that the two
  // actions still fit side by side at a large font scale; the edit's wide
  // content gives way to a window not much wider than it.
  const int available = std::max(280, windowWidth - 32);
  // When editing, a window of 1000 gives 648, and one of 640 gives 608, the window less its
  // margins. At 600 or below, and when adding, the width is at most 420. A window of 300 still
  // gives 280, the lower bound.
  setFixedWidth(std::min(available, m_account && windowWidth > 600 ? 600 + 48 : 420));

  connect(m_cancel, &QPushButton::clicked, this, [this] { closeWith({}); });
  connect(m_save, &QPushButton::clicked, this, &AccountFormDialog::submit);
  AppearanceWatch::attach(this, [this] { refresh(); });

  if (m_account) {
    // The flag goes up before the coroutine is called, because a QCoro task starts running at the
    // call. Set afterwards, it could overwrite the false of a task that had already ended.
    m_passwordFetching = true;
    startDetached(fetchPassword(), QStringLiteral("fetch saved password"));
  } else {
    m_applicationsLoading = true;
    startDetached(loadApplications(), QStringLiteral("load applications"));
  }
  refresh();
}

QCoro::Task<> AccountFormDialog::loadApplications() {
  // The dialog may be closed and destroyed while the request runs. After the co_await, members are
  // therefore reached only through this guard, never through the bare object.
  auto self = guarded(this);
  std::optional<QList<applicationModel>> applications;
  try {
    const QJsonValue answer = co_await AuthApi::getApplications();
    applications = saved_accounts::applicationsFrom(answer);
  } catch (...) {
    // A failed request leaves the picker empty; "Add Account" then asks for an application.
  }
  if (!self) co_return;
  // Without an answer the optional is unset and the list keeps its initial empty state. The
  // loading flag falls either way, so the picker always replaces the spinner.
  if (applications) self->m_applications = std::move(*applications);
  self->m_applicationsLoading = false;
  self->fillPicker();
  self->refresh();
}

QCoro::Task<> AccountFormDialog::fetchPassword() {
  auto self = guarded(this);
  std::optional<QString> password;
  // An account without an id has no login address to read; its password is typed.
  if (m_account->id) {
    try {
      // This is the same call with which ManageCredentialsScreen opens an account. Here the
      // address is only read for the password in it and is not opened.
      const QJsonValue answer = co_await AuthApi::switchAccount(*m_account->id);
      const QJsonValue address =
          answer.toObject().value(QStringLiteral("data")).toObject().value(QStringLiteral("fullLoginUrl"));
      if (answer_reading::succeeded(answer) && address.isString())
        password = saved_accounts::passwordIn(address.toString());
    } catch (...) {
      // Nothing about the fetch is told: the field stays empty for typing.
    }
  }
  if (!self) co_return;
  // The field is hidden during the fetch, so this overwrites nothing the user has typed. A missing
  // or empty password leaves it blank, and submit will then ask for one.
  if (password && !password->isEmpty()) self->m_password->setText(*password);
  self->m_passwordFetching = false;
  self->refresh();
}

// Adds one row for each application in the order of m_applications, so that a row number is also
// an index into that list; submit relies on this. Adding the first item to an empty combo box
// makes it current, which is why the selection is cleared only after the loop.
void AccountFormDialog::fillPicker() {
  m_picker->clear();
  for (const applicationModel& application : m_applications) {
    const QString logo = application.logoUrl.value_or(QString());
    if (logo.isEmpty()) {
      m_picker->addItem(AppIcon::icon(QStringLiteral("apps"), AppTheme::grey(), kPickerTile), nameOf(application));
      continue;
    }
    m_picker->addItem(nameOf(application));
    // The picture may arrive later, so the row is kept by value and checked against the count on
    // arrival. The row shows only its name until then, and keeps doing so when the picture is
    // null.
    const int row = m_picker->count() - 1;
    PictureRequest* request =
        PictureCache::instance().request(logo, QSize(kPickerTile, kPickerTile), PictureFit::Inside, m_picker);
    connect(request, &PictureRequest::finished, m_picker, [picker = m_picker, row](const QPixmap& picture) {
      if (!picture.isNull() && row < picker->count()) picker->setItemIcon(row, QIcon(picture));
    });
  }
  // Nothing is chosen until the user chooses.
  m_picker->setCurrentIndex(-1);
}

// Checks the fields, waits out a running load by ignoring the press, and hands a complete request
// on. Messages of the fields already checked stay visible even when the press is ignored.
void AccountFormDialog::submit() {
  bool valid = m_nickname->validate();
  // validate stands before "&& valid" on purpose: the other way round, a refused nickname would
  // skip this call and the username's own message would not appear.
  valid = m_username->validate() && valid;
  // While the password is being fetched its field is not shown and takes no
  // part in the checks, but an empty password is never sent: the press waits
  // for the fetch to end.
  if (m_passwordFetching) return;
  valid = m_password->validate() && valid;
  std::optional<applicationModel> application;
  if (!m_account) {
    if (m_applicationsLoading) return;
    const int chosen = m_picker->currentIndex();
    // An index of -1 means nothing is chosen. The application is copied out, so the request does
    // not depend on the picker any more.
    if (chosen >= 0 && chosen < m_applications.size()) application = m_applications.at(chosen);
    m_pickerError->setText(application ? QString() : QStringLiteral("Please select an application"));
    m_pickerError->setVisible(!application);
    valid = valid && application.has_value();
  }
  if (!valid) return;
  SaveAccountRequest body;
  // A new account is sent with id 0, and so is an edited one that has no id.
  body.id = m_account ? m_account->id.value_or(0) : 0;
  // Dereferencing application is sound when adding: valid includes has_value(), and an invalid
  // form has returned above.
  body.appId = m_account ? m_account->appId : application->appId;
  body.nickname = m_nickname->text();
  body.username = m_username->text();
  body.password = m_password->text();
  // The body already holds copies of the texts, so closing first loses nothing, and receivers of
  // the signal find the dialog closed, as its declaration promises.
  closeWith({});
  emit saveRequested(body);
}

// Applies both state and look, so it runs after construction, after each load and whenever
// AppearanceWatch calls back. It may be repeated at will, as it only sets values derived from the
// flags and the theme.
void AccountFormDialog::refresh() {
  AppTextStyles::apply(m_title, AppTextStyles::text(20, QFont::DemiBold, AppTheme::getTextColor(true)));
  if (m_picker) {
    m_pickerLoading->setVisible(m_applicationsLoading);
    m_pickerLabel->setVisible(!m_applicationsLoading);
    m_picker->setVisible(!m_applicationsLoading);
    AppTextStyles::apply(m_pickerLabel, AppTextStyles::text(13, QFont::Medium, AppTheme::getTextColor(false)));
    AppTextStyles::apply(m_picker, AppTextStyles::text(15, QFont::Normal, AppTheme::getTextColor(true)));
    // The popup is a window of its own: it gets the card's colour, opaque,
    // instead of whatever lies beneath it.
    QWidget* popup = m_picker->view()->window();
    popup->setAttribute(Qt::WA_TranslucentBackground, false);
    popup->setAutoFillBackground(true);
    QPalette popupColours = popup->palette();
    popupColours.setColor(QPalette::Window, AppTheme::getBackgroundColor(true));
    popup->setPalette(popupColours);
    m_picker->view()->setStyleSheet(
        QStringLiteral("QListView { background-color: %1; color: %2; border: none; }")
            .arg(AppTheme::getBackgroundColor(true).name(), AppTheme::getTextColor(true).name(QColor::HexArgb)));
    AppTextStyles::apply(m_pickerError, AppTextStyles::text(12, QFont::Normal, noticeColour(NoticeKind::Failure)));
  }
  // Null when adding, where the password field simply stays visible.
  if (m_fetching) {
    m_fetching->setVisible(m_passwordFetching);
    m_password->setVisible(!m_passwordFetching);
  }
  m_cancel->setFlat(true);
  m_cancel->setStyleSheet(
      QStringLiteral("QPushButton { color: #9E9E9E; background: transparent; border: none; "
                     "padding: 8px 12px; }"));
  m_save->setStyleSheet(QStringLiteral("QPushButton { color: white; background: %1; border: none; "
                                       "border-radius: 8px; padding: 8px 20px; }")
                            .arg(AppTheme::blue().name()));
  for (QPushButton* button : {m_cancel, m_save}) button->setFont(AppTextStyles::text(15, QFont::DemiBold).font);
}
