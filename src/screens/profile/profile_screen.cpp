/*
 * Shows the signed-in user's profile and is the hub for changing it. A load runs from
 * fetchProfile() through takeProfileFrom(), which replaces m_profile only with a usable answer, to
 * refresh(), which redraws the page from the members and rebuilds the rows. Theme changes and
 * window resizes enter at refresh() too, so what is on screen follows from m_profile, the two
 * verified flags, m_isLoading and the window's size. Upload, editor and verification each end in
 * another load instead of changing m_profile themselves. The asynchronous methods hold a guarded
 * self and check it after a wait, since the page may have gone meanwhile.
 */
#include "profile/profile_screen.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScrollArea>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include "api/auth_api.h"
#include "desktop/clipboard.h"
#include "look/app_icon.h"
#include "look/app_theme.h"
#include "look/appearance_state.h"
#include "look/appearance_watch.h"
#include "navigation/navigator.h"
#include "platform/file_picker.h"
#include "platform/preference_keys.h"
#include "platform/preferences.h"
#include "profile/profile_field_row.h"
#include "profile/profile_page_parts.h"
#include "profile/profile_rules.h"
#include "profile/update_profile.h"
#include "records/json_fields.h"
#include "services/picture_cache.h"
#include "session/verification_flags.h"
#include "support/async.h"
#include "support/failure.h"
#include "support/log.h"
#include "support/service_registry.h"
#include "widgets/app_utils.h"
#include "widgets/load_failure.h"
#include "widgets/page_bar.h"
#include "widgets/profile_picture_circle.h"
#include "widgets/progress_ring.h"

using namespace std::chrono_literals;

namespace {

// Left, top, right, bottom: the 80 at the bottom lifts the notice off the window's lower edge.
constexpr QMargins kFloatingMargins{16, 5, 16, 80};
constexpr int kColumnWidth = 600;
const QString kProfileLoadFailed = QStringLiteral("Failed to load profile");

// Made without parent or icon: the constructor hands the button to the bar, and refresh() sets the
// icon because its colour depends on the theme.
QToolButton* barAction(const QString& name, const QString& tip) {
  auto* button = new QToolButton;
  button->setObjectName(name);
  button->setAutoRaise(true);
  button->setCursor(Qt::PointingHandCursor);
  button->setIconSize({24, 24});
  button->setToolTip(tip);
  return button;
}

// Read at the moment of the call, so a divider already made keeps its old shade until
// rebuildRows() replaces or recolours it.
QColor dividerColour() {
  return AppearanceState::isDark() ? QColor::fromRgba(0xFF616161) : QColor::fromRgba(0xFFE0E0E0);
}

QFrame* divider(QWidget* parent) { return profileDivider(parent, dividerColour()); }

// A picked file shown in the circle, decoded no larger than the circle needs.
QPixmap localPicture(const QString& path, int edge) {
  // The size comes from the reader before decoding, so a large photo is never held at full size.
  // Expanding keeps the shorter side at the edge: 4000×3000 with an edge of 400 is read as
  // 533×400, which still fills the circle. The target is square, so a quarter turn from the auto
  // transform does no harm. An unreadable file ends as a null pixmap.
  QImageReader reader(path);
  reader.setAutoTransform(true);
  const QSize size = reader.size();
  if (size.isValid() && (size.width() > edge || size.height() > edge))
    reader.setScaledSize(size.scaled(edge, edge, Qt::KeepAspectRatioByExpanding));
  return QPixmap::fromImage(reader.read());
}

}  // namespace

// Builds the widgets once; whatever depends on theme, window size or profile is left to refresh().
// That is why the watch and the first load come last: both lead to refresh(), which touches nearly
// every member set up here.
ProfileScreen::ProfileScreen(QWidget* parent)
    : Page(parent),
      m_bar(new PageBar(QStringLiteral("Profile"), this)),
      m_copy(barAction(QStringLiteral("copyAll"), QStringLiteral("Copy all details"))),
      m_edit(barAction(QStringLiteral("editProfile"), QStringLiteral("Edit profile"))),
      m_stack(new QStackedLayout),
      m_scroll(nullptr),
      m_picture(new ProfilePictureCircle),
      m_camera(new QToolButton),
      m_pictureDivider(nullptr),
      m_rowColumn(new QVBoxLayout) {
  setObjectName(QStringLiteral("ProfileScreen"));
  setAutoFillBackground(true);
  m_bar->addTrailing(m_copy);
  m_bar->addTrailing(m_edit);
  connect(m_bar, &PageBar::backClicked, this, [this] {
    if (isStillShown()) navigator()->remove(this);
  });
  connect(m_copy, &QToolButton::clicked, this, &ProfileScreen::copyAllToClipboard);
  connect(m_edit, &QToolButton::clicked, this,
          [this] { startDetached(goToEditProfile(), QStringLiteral("_goToEditProfile")); });

  auto* spinnerBox = new QWidget;
  auto* spinnerColumn = new QVBoxLayout(spinnerBox);
  spinnerColumn->addWidget(new ProgressRing(AppTheme::blue(), 4, spinnerBox), 0, Qt::AlignCenter);

  const ScrollingColumn body = scrollingColumn(this, kColumnWidth);
  m_scroll = body.scroll;
  QWidget* column = body.column;
  QVBoxLayout* columnLayout = body.layout;

  auto* pictureHolder = new QWidget(column);
  pictureHolder->setObjectName(QStringLiteral("pictureHolder"));
  // The holder has no layout: refresh() places both children by hand so that the badge can overlap
  // the circle. The camera is added second and therefore lies on top.
  m_picture->setParent(pictureHolder);
  m_camera->setParent(pictureHolder);
  m_camera->setObjectName(QStringLiteral("changePicture"));
  m_camera->setCursor(Qt::PointingHandCursor);
  m_camera->setToolTip(QStringLiteral("Change picture"));
  connect(m_camera, &QToolButton::clicked, this,
          [this] { startDetached(showImagePickerOptions(), QStringLiteral("_showImagePickerOptions")); });
  columnLayout->addWidget(pictureHolder, 0, Qt::AlignHCenter);
  // The layout owns the spacer; the pointer is kept so that refresh() can scale the gap with the
  // window's height.
  m_pictureGap = new QSpacerItem(0, 14, QSizePolicy::Minimum, QSizePolicy::Fixed);
  columnLayout->addSpacerItem(m_pictureGap);
  m_pictureDivider = divider(column);
  columnLayout->addWidget(m_pictureDivider);
  columnLayout->addLayout(m_rowColumn);
  columnLayout->addStretch();
  m_rowColumn->setSpacing(0);

  // The order matters: refresh() picks index 0 for the spinner and 1 for the profile.
  m_stack->addWidget(spinnerBox);
  m_stack->addWidget(m_scroll);

  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(0);
  page->addWidget(m_bar);
  page->addLayout(m_stack, 1);

  AppearanceWatch::attach(this, [this] { refresh(); });
  // The coroutine runs at once up to its first wait, so the spinner is already chosen when the
  // constructor returns.
  startDetached(fetchProfile(), QStringLiteral("fetchProfile"));
}

// The first row with exactly this label, or null. The pointer holds only until the next refresh(),
// which deletes the rows.
ProfileFieldRow* ProfileScreen::row(const QString& label) const {
  for (ProfileFieldRow* shown : m_rows)
    if (shown->label() == label) return shown;
  return nullptr;
}

// Redraws everything from the current members and can be called at any time after construction. It
// ends in rebuildRows(), so pointers from rows() or row() must not be kept across it.
void ProfileScreen::refresh() {
  const bool dark = AppearanceState::isDark();
  const QSize windowSize = window()->size();
  const double heightFactor = profile_rules::heightFactor(windowSize.height());
  const QColor text = AppTheme::getTextColor(true);
  // Noted for resizeEvent(), which skips the redraw while the window still has this size.
  m_shownWidth = windowSize.width();
  m_shownHeight = windowSize.height();

  QPalette background = palette();
  background.setColor(QPalette::Window, AppTheme::getBackgroundColor());
  setPalette(background);
  m_bar->setColours(dark ? QColor::fromRgba(0xFF1F1F1F) : QColor(Qt::white), text);
  m_copy->setIcon(AppIcon::icon(QStringLiteral("content_copy"), text, 24));
  m_edit->setIcon(AppIcon::icon(QStringLiteral("edit"), text, 24));
  // While loading, the spinner hides an earlier profile, but its rows are still rebuilt underneath
  // and come back if the load fails.
  m_stack->setCurrentIndex(m_isLoading ? 0 : 1);

  const QString address = profile_rules::pictureAddress(m_profile);
  logLine(QStringLiteral("User Profile image link is ") + address);
  const double radius = profile_rules::pictureRadius(windowSize.width());
  m_picture->setRadius(radius);
  m_picture->setColours(QColor::fromRgba(0xFFE0E0E0), {}, text);
  m_picture->setIconSize(radius);
  m_picture->setPictureUrl(address);
  // The height factor runs from 0.85 to 1.25, so the gap lies between 12 (11.9 rounded) and 18
  // (17.5 rounded) pixels.
  m_pictureGap->changeSize(0, qRound(14 * heightFactor), QSizePolicy::Minimum, QSizePolicy::Fixed);
  const double badge = profile_rules::badgeRadius(windowSize.width());
  const int badgeEdge = qRound(2 * badge);
  m_camera->setFixedSize(badgeEdge, badgeEdge);
  m_camera->setIcon(AppIcon::icon(QStringLiteral("camera_alt"), Qt::white, qRound(badge * 1.2)));
  m_camera->setIconSize({qRound(badge * 1.2), qRound(badge * 1.2)});
  // Half the edge as corner radius turns the square button into a disc: an edge of 36 gives 18px.
  m_camera->setStyleSheet(
      QStringLiteral("QToolButton { background: #2196F3; border: none; border-radius: %1px; }").arg(badgeEdge / 2));
  QWidget* holder = m_picture->parentWidget();
  // Without a layout the holder has no size of its own to offer the column, so it is fixed to the
  // circle's.
  holder->setFixedSize(m_picture->fullSize());
  m_picture->move(0, 0);
  // The badge sits on the circle's lower right edge.
  const double offset = radius + radius * 0.7071 - badge;
  // 0.7071 is the cosine of 45°, which puts the badge's centre on the circle's rim; taking off the
  // badge's radius gives its top left corner. With radius 60 and badge 18: 60 + 42.4 − 18 = 84.4,
  // so both coordinates are 84.
  m_camera->move(qRound(offset), qRound(offset));
  rebuildRows();
}

// Replaces all rows instead of updating them, since their number, order and dividers depend on the
// profile.
void ProfileScreen::rebuildRows() {
  const QSize windowSize = window()->size();
  const double widthFactor = profile_rules::widthFactor(windowSize.width());
  const double heightFactor = profile_rules::heightFactor(windowSize.height());
  // m_rowWidgets holds rows and dividers alike, so this frees both, and a deleted widget leaves
  // its layout by itself. m_rows points at some of the same widgets and has to be emptied with it,
  // never deleted on its own.
  qDeleteAll(m_rowWidgets);
  m_rowWidgets.clear();
  m_rows.clear();
  // The divider under the picture follows the theme like the rows'.
  QPalette shade = m_pictureDivider->palette();
  shade.setColor(QPalette::Window, dividerColour());
  m_pictureDivider->setPalette(shade);

  // The scrolled column, reached through the one divider that outlives a rebuild.
  QWidget* parent = m_pictureDivider->parentWidget();
  for (const profile_rules::Row& line : profile_rules::rows(m_profile)) {
    if (line.dividerBefore) {
      QWidget* rule = divider(parent);
      m_rowColumn->addWidget(rule);
      m_rowWidgets.append(rule);
    }
    // A row tied to neither flag keeps None. The value goes along because the flag alone does not
    // earn the verified mark.
    profile_rules::Mark mark = profile_rules::Mark::None;
    if (line.phoneMark) mark = profile_rules::markFor(m_isPhoneVerified, line.value);
    if (line.emailMark) mark = profile_rules::markFor(m_isEmailVerified, line.value);
    auto* shown = new ProfileFieldRow(line, mark, widthFactor, heightFactor, parent);
    connect(shown, &ProfileFieldRow::copyRequested, this, &ProfileScreen::copyToClipboard);
    connect(shown, &ProfileFieldRow::verifyRequested, this,
            [this] { startDetached(openVerification(), QStringLiteral("verification")); });
    m_rowColumn->addWidget(shown);
    m_rows.append(shown);
    m_rowWidgets.append(shown);
  }
  if (profile_rules::closingDivider(m_profile)) {
    QWidget* rule = divider(parent);
    m_rowColumn->addWidget(rule);
    m_rowWidgets.append(rule);
  }
}

// For the copy and please-wait notices; results of loads and uploads go through showNotice()
// without these margins.
void ProfileScreen::floatingNotice(const QString& text, NoticeKind kind, std::chrono::milliseconds duration) {
  showNotice(text, kind, duration, kFloatingMargins);
}

// Catches whatever the request throws and turns it into a notice, so pickImage() and
// openVerification() can await it without handling a failed load.
QCoro::Task<> ProfileScreen::fetchProfile() {
  auto self = guarded(this);
  m_isLoading = true;
  refresh();
  // The signed-in account's own flags: another user's never show here.
  const bool phoneVerified = verification_flags::isVerifiedForSignedIn(verification_flags::Channel::phone);
  const bool emailVerified = verification_flags::isVerifiedForSignedIn(verification_flags::Channel::email);
  QJsonValue answer;
  std::optional<QString> failure;
  try {
    answer = co_await AuthApi::getProfile();
    logLine(QStringLiteral("Raw profile response: ") +
            (answer.isString()
                 ? answer.toString()
                 : QString::fromUtf8(QJsonDocument::fromVariant(answer.toVariant()).toJson(QJsonDocument::Compact))));
  } catch (...) {
    // A refused, dropped or failed request is a failure the user reads; the
    // profile shown before stays.
    failure = load_failure::text(currentFailureReport(), kProfileLoadFailed);
    logLine(QStringLiteral("❌ Profile not loaded: ") + currentFailureText());
  }
  // The page may have closed during the request. From here on only self is used, and fetchFinished
  // is not sent for a page no longer shown.
  if (!self.shown()) co_return;
  // Read before the request but stored only now, so the marks change together with the rest of the
  // page, even when the load failed.
  self->m_isPhoneVerified = phoneVerified;
  self->m_isEmailVerified = emailVerified;
  self->m_isLoading = false;
  // The answer is looked at only if the request itself went through; otherwise the first failure
  // text stands.
  if (!failure) failure = self->takeProfileFrom(answer);
  if (failure) self->showNotice(*failure, NoticeKind::Failure);
  // Comes after m_isLoading is cleared, or the spinner would stay, and before the signal, so
  // listeners find the finished rows.
  self->refresh();
  emit self->fetchFinished();
}

// Returns the text to show the user, or nothing on success. m_profile is assigned in one place,
// after all the checks, so each failing path leaves the earlier profile untouched.
std::optional<QString> ProfileScreen::takeProfileFrom(const QJsonValue& answer) {
  // Not a JSON object (an empty or unreadable body): nothing to show, and the
  // user is told so instead of a blank page.
  if (!answer.isObject()) return kProfileLoadFailed;
  const QJsonObject object = answer.toObject();
  // Only a JSON true counts: a missing member, the text "true" or the number 1 all read as false
  // and lead to the service's message.
  if (!object.value(QStringLiteral("success")).toBool(false))
    return AppUtils::getCleanAnswerMessage(answer, kProfileLoadFailed);
  // A profile without data would show, and could be saved, as a blank one.
  const QJsonValue data = object.value(QStringLiteral("data"));
  if (!data.isObject() || data.toObject().isEmpty()) return kProfileLoadFailed;
  try {
    m_profile = profileModel::fromJson(data.toObject());
  } catch (const std::exception& error) {
    // A profile with a member of the wrong kind is as good as none: the previous one stays.
    logLine(QStringLiteral("❌ Unreadable profile: ") + failureText(error));
    return kProfileLoadFailed;
  }
  return std::nullopt;
}

void ProfileScreen::copyToClipboard(const QString& text) {
  if (auto* clipboard = ServiceRegistry::instance().find<platform::Clipboard>()) clipboard->setText(text);
  floatingNotice(QStringLiteral("Text Copied to Clipboard"), NoticeKind::Success, 2s);
}

// Composed from m_profile at the click, not gathered from the row widgets.
void ProfileScreen::copyAllToClipboard() {
  if (auto* clipboard = ServiceRegistry::instance().find<platform::Clipboard>())
    clipboard->setText(profile_rules::copiedText(m_profile));
  floatingNotice(QStringLiteral("Details Copied to Clipboard"), NoticeKind::Success, 2s);
}

// Closing the sheet without a choice ends here. Otherwise the task lasts until the pick and its
// upload are done.
QCoro::Task<> ProfileScreen::showImagePickerOptions() {
  auto self = guarded(this);
  const std::optional<PictureSource> source =
      co_await PictureSourceSheet::choose(navigator(), PictureSourceSheet::Owner::Profile);
  if (!self.shown() || !source) co_return;
  co_await self->pickImage(*source);
}

// Shows the picked file first, then uploads it, then reloads the profile. A camera choice or a
// cancelled pick ends early, without uploadFinished.
QCoro::Task<> ProfileScreen::pickImage(PictureSource source) {
  auto self = guarded(this);
  auto* picker = ServiceRegistry::instance().find<platform::FilePicker>();
  if (source == PictureSource::Camera || !picker) {
    // There is no camera on the desktop: the choice shows nothing.
    logLine(QStringLiteral("Camera is not available on this platform"));
    co_return;
  }
  const std::optional<QString> path = co_await picker->pickImage(100, this);
  if (!self.shown() || !path) co_return;
  try {
    // Kept even if the upload fails. The decoding edge is four times the circle's width: a circle
    // of 120 gives 480, so a 4000×3000 photo is read as 640×480.
    self->m_pickedImage = *path;
    // Shown from now on, whatever the upload's outcome.
    self->m_picture->setLocalPicture(localPicture(*path, 4 * self->m_picture->fullSize().width()));
    const ResponseModel<UplodProfileImage> result = co_await AuthApi::uploaduserProfileImage(*path);
    if (!self.shown()) co_return;
    if (result.status) {
      // The service may keep the picture's address: every copy of it goes.
      PictureCache::instance().forgetAll();
      // Has to follow the emptied cache: the reload sets the picture's address again, and an
      // unchanged address could otherwise bring back the old picture.
      co_await self->fetchProfile();
      if (!self.shown()) co_return;
      self->showNotice(QStringLiteral("Profile image updated successfully"), NoticeKind::Success);
    } else {
      self->showNotice(
          AppUtils::getCleanErrorMessage(result.message.value_or(QString()), QStringLiteral("Upload failed")),
          NoticeKind::Failure);
    }
  } catch (const std::exception& error) {
    // The failure may arrive after the page has gone, and then there is nowhere to show it.
    if (self.shown())
      self->showNotice(
          QStringLiteral("Error: ") + AppUtils::getCleanErrorMessage(error, QStringLiteral("Upload failed")),
          NoticeKind::Failure);
  }
  // A looser test than shown(): to send the signal, the page only has to exist.
  if (self) emit self->uploadFinished();
}

// The editor gets its own copy of the profile, so nothing typed there reaches this page until the
// service has confirmed it and the profile is loaded again.
QCoro::Task<> ProfileScreen::goToEditProfile() {
  auto self = guarded(this);
  if (!m_profile) {
    floatingNotice(QStringLiteral("Please wait for profile to load..."), NoticeKind::Warning, 4s);
    co_return;
  }
  const QVariant result = co_await navigator()->pushForResult(new UpdateProfile(*m_profile));
  if (!self.shown()) co_return;
  // Only a true result reloads; a QVariant without a value reads as false. The load runs detached,
  // so this task ends without waiting for it.
  if (result.toBool()) startDetached(self->fetchProfile(), QStringLiteral("fetchProfile"));
}

// Reloads whatever the outcome, because fetchProfile() also reads the verified flags again.
QCoro::Task<> ProfileScreen::openVerification() {
  auto self = guarded(this);
  co_await navigator()->pushNamedForResult(QStringLiteral("/verification"));
  if (!self.shown()) co_return;
  co_await self->fetchProfile();
}

// refresh() deletes and rebuilds the rows, so it is skipped when the page changed size but the
// window did not.
void ProfileScreen::resizeEvent(QResizeEvent* event) {
  Page::resizeEvent(event);
  // The sizes follow the window's height as well as its width.
  if (window()->width() != m_shownWidth || window()->height() != m_shownHeight) refresh();
}
