/*
 * Edits a copy of the profile and sends it to the service as one request. The constructor fills
 * the fields from m_profile; from then on the fields hold the edits, and updateData() reads them
 * back when saving. setSaving() switches the page between editing and waiting, and refresh() turns
 * that state, the theme and the window's size into what is seen. A confirmed save removes the page
 * with the result true, which makes the profile page load again; a refused or failed one leaves
 * the form open with its text intact.
 */
#include "profile/update_profile.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "api/auth_api.h"
#include "chat/attachments/busy_layer.h"
#include "look/app_icon.h"
#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "look/appearance_state.h"
#include "look/appearance_watch.h"
#include "navigation/navigator.h"
#include "platform/preference_keys.h"
#include "platform/preferences.h"
#include "profile/profile_edit_field.h"
#include "profile/profile_page_parts.h"
#include "profile/profile_rules.h"
#include "profile/update_profile_rules.h"
#include "support/async.h"
#include "support/clock.h"
#include "support/failure.h"
#include "widgets/app_utils.h"
#include "widgets/date_picker.h"
#include "widgets/page_bar.h"
#include "widgets/plain_label.h"
#include "widgets/progress_ring.h"
#include "widgets/snack_bar.h"

using namespace std::chrono_literals;

namespace {

constexpr int kBodyWidth = 650;

// Styled once when built; refresh() does not touch the headings again.
QLabel* heading(const QString& text, QWidget* parent) {
  auto* label = new PlainLabel(text, parent);
  label->setObjectName(QStringLiteral("heading"));
  AppTextStyles::apply(label, AppTextStyles::text(16, QFont::Bold, AppTheme::blue()));
  label->setContentsMargins(0, 4, 0, 12);
  return label;
}

QFrame* rule(QWidget* parent) { return profileDivider(parent); }

}  // namespace

// Members are initialised in the order the class declares them: m_profile must come before the
// fields that are filled from it, and m_save before m_saveSpinner, which takes it as parent.
// Swapping those declarations would break this constructor.
UpdateProfile::UpdateProfile(profileModel profile, QWidget* parent)
    : Page(parent),
      m_profile(std::move(profile)),
      m_bar(new PageBar(QStringLiteral("Edit Profile"), this)),
      m_check(new QToolButton),
      m_save(new QPushButton(QStringLiteral("SAVE CHANGES"))),
      m_saveSpinner(new ProgressRing(Qt::white, 2, m_save)),
      m_body(new QWidget(this)) {
  setObjectName(QStringLiteral("UpdateProfile"));
  setAutoFillBackground(true);

  m_check->setObjectName(QStringLiteral("saveCheck"));
  m_check->setAutoRaise(true);
  m_check->setCursor(Qt::PointingHandCursor);
  m_check->setIconSize({24, 24});
  m_check->setToolTip(QStringLiteral("Save"));
  m_bar->addTrailing(m_check);
  connect(m_bar, &PageBar::backClicked, this, [this] {
    if (isStillShown()) navigator()->remove(this);
  });
  connect(m_check, &QToolButton::clicked, this, [this] { startDetached(updateData(), QStringLiteral("_updateData")); });

  const ScrollingColumn body = scrollingColumn(m_body, kBodyWidth);
  QScrollArea* scroll = body.scroll;
  QWidget* column = body.column;
  QVBoxLayout* form = body.layout;

  form->addWidget(heading(QStringLiteral("Personal Information"), column));
  // A value missing from the profile shows as an empty field, and unless edited it goes into the
  // request as empty text.
  m_firstNameCtrl = buildEditField(QStringLiteral("First Name"), m_profile.firstName.value_or(QString()));
  m_lastNameCtrl = buildEditField(QStringLiteral("Last Name"), m_profile.lastName.value_or(QString()));
  auto* names = new QHBoxLayout;
  names->setSpacing(12);
  names->addWidget(m_firstNameCtrl, 1);
  names->addWidget(m_lastNameCtrl, 1);
  form->addLayout(names);
  form->addSpacing(12);
  m_birthDateCtrl =
      buildEditField(QStringLiteral("Birth Date (") + QString::fromLatin1(update_profile_rules::kShownPattern) + u')',
                     update_profile_rules::shownBirthDate(m_profile.birthDate));
  // The text can only come from the profile or the calendar, so updateData() need not deal with
  // dates typed by hand. A tap opens the calendar instead.
  m_birthDateCtrl->setReadOnly(true);
  m_birthDateCtrl->setSuffixIcon(QStringLiteral("calendar_today"), AppTheme::blue());
  connect(m_birthDateCtrl, &ProfileEditField::tapped, this,
          [this] { startDetached(selectDate(), QStringLiteral("_selectDate")); });
  form->addWidget(m_birthDateCtrl);
  form->addSpacing(12);
  m_aboutCtrl = buildEditField(QStringLiteral("About"), m_profile.about.value_or(QString()), 2);
  form->addWidget(m_aboutCtrl);
  form->addSpacing(12);
  form->addWidget(rule(column));
  form->addSpacing(12);
  form->addWidget(heading(QStringLiteral("Professional Information"), column));
  m_companyCtrl = buildEditField(QStringLiteral("Company Name"), m_profile.companyName.value_or(QString()));
  m_companyCtrl->setSuffixIcon(QStringLiteral("work"), AppTheme::blue());
  form->addWidget(m_companyCtrl);
  form->addSpacing(12);
  m_designationCtrl = buildEditField(QStringLiteral("Designation"), m_profile.designation.value_or(QString()));
  form->addWidget(m_designationCtrl);
  form->addSpacing(12);
  form->addWidget(rule(column));
  form->addSpacing(12);
  // Kept outside the form so that the request can carry them along unchanged apart from trimming.
  m_emailCtrl = m_profile.email.value_or(QString());
  m_mobileCtrl = m_profile.mobileNo.value_or(QString());

  m_save->setObjectName(QStringLiteral("saveChanges"));
  m_save->setCursor(Qt::PointingHandCursor);
  m_saveSpinner->hide();
  connect(m_save, &QPushButton::clicked, this, [this] { startDetached(updateData(), QStringLiteral("_updateData")); });
  form->addWidget(m_save);
  form->addStretch();

  auto* bodyLayout = new QVBoxLayout(m_body);
  bodyLayout->setContentsMargins(0, 0, 0, 0);
  bodyLayout->addWidget(scroll);
  // A child of the body, not of the page: while saving it covers the form but leaves the bar's
  // back button usable. That is why updateData() has to expect the page to be gone after its wait.
  m_cover = new BusyLayer(0.3, m_body);

  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(0);
  page->addWidget(m_bar);
  page->addWidget(m_body, 1);

  // Last, because refresh() uses the fields, the button and the cover made above.
  AppearanceWatch::attach(this, [this] { refresh(); });
}

// Made without a parent; the field gets one when its layout becomes part of the form.
ProfileEditField* UpdateProfile::buildEditField(const QString& label, const QString& value, int maxLines) {
  auto* field = new ProfileEditField(label, maxLines);
  field->setText(value);
  return field;
}

// Matches the whole label, or returns null. The birth date's label includes the date pattern, so
// birthDateField() is the simpler way to that one.
ProfileEditField* UpdateProfile::field(const QString& label) const {
  for (ProfileEditField* shown :
       {m_firstNameCtrl, m_lastNameCtrl, m_birthDateCtrl, m_aboutCtrl, m_companyCtrl, m_designationCtrl})
    if (shown->label() == label) return shown;
  return nullptr;
}

// Adjusts the existing widgets and creates none, so it can run on every resize or theme change
// without losing typed text.
void UpdateProfile::refresh() {
  const bool dark = AppearanceState::isDark();
  const QColor text = AppTheme::getTextColor(true);
  QPalette background = palette();
  background.setColor(QPalette::Window, AppTheme::getBackgroundColor());
  setPalette(background);
  m_bar->setColours(dark ? QColor::fromRgba(0xFF1F1F1F) : QColor(Qt::white), text);
  m_check->setIcon(AppIcon::icon(QStringLiteral("check"), text, 24));
  // Hidden while saving; the bar lies outside the cover, so the cover would not block it.
  m_check->setVisible(!m_isSaving);
  // Read from the window the editor is shown in, on every resize: before it
  // is shown, the page is a window of its own.
  const double widthFactor = profile_rules::widthFactor(window()->width());
  for (ProfileEditField* shown :
       {m_firstNameCtrl, m_lastNameCtrl, m_birthDateCtrl, m_aboutCtrl, m_companyCtrl, m_designationCtrl})
    shown->setWidthFactor(widthFactor);
  // The width factor runs from 0.85 to 1.3, giving corners of 7 to 10 pixels: 8 × 1.3 = 10.4 is
  // rounded to 10. The style sheet is set only when that number changes, since setting one
  // restyles the button and refresh() runs on every resize.
  const QString corners = QStringLiteral("QPushButton { border-radius: %1px; }").arg(qRound(8 * widthFactor));
  if (m_save->styleSheet() != corners) m_save->setStyleSheet(corners);
  const double heightFactor = profile_rules::heightFactor(window()->height());
  // At 1000×812 the height is 60 × 1 = 60; at 375×600 the factor is held at 0.85, so 48 × 0.85 =
  // 40.8 becomes 41.
  m_save->setFixedHeight(qRound((window()->width() > 600 ? 60 : 48) * heightFactor));
  m_save->setText(m_isSaving ? QString() : QStringLiteral("SAVE CHANGES"));
  m_save->setEnabled(!m_isSaving);
  m_saveSpinner->setFixedSize(20, 20);
  // Centred by hand, as the button has no layout, and only after the height is set. In a button of
  // 600×48 the spinner sits at 290, 14.
  m_saveSpinner->move((m_save->width() - 20) / 2, (m_save->height() - 20) / 2);
  m_saveSpinner->setVisible(m_isSaving);
  m_cover->setVisible(m_isSaving);
  // Brought above its siblings in the body; otherwise the form could lie over it.
  if (m_isSaving) m_cover->raise();
}

void UpdateProfile::resizeEvent(QResizeEvent* event) {
  Page::resizeEvent(event);
  refresh();
}

// The one place that changes m_isSaving, so the flag and the look of the page cannot drift apart.
void UpdateProfile::setSaving(bool saving) {
  m_isSaving = saving;
  refresh();
}

// Changes only the text of the field; the date reaches the service with the next save.
QCoro::Task<> UpdateProfile::selectDate() {
  auto self = guarded(this);
  const QDate today = Clock::current().now().date();
  const QDate start = update_profile_rules::readShown(m_birthDateCtrl->text()).value_or(today);
  // A stored date outside the calendar's range opens the calendar at its nearest end.
  const QDate first(1900, 1, 1);
  // With no readable date the calendar opens at today. A stored 1875 opens at 1 January 1900, and
  // a date in the future at today.
  const QDate initial = std::clamp(start, first, today);
  const std::optional<QDate> picked = co_await DatePicker::choose(navigator(), initial, first, today);
  // A closed calendar returns no date, and the field keeps its text.
  if (!self.shown() || !picked) co_return;
  self->m_birthDateCtrl->setText(update_profile_rules::shown(*picked));
}

// Both save buttons start this. The checks before setSaving(true) may simply return, as there is
// no state to undo yet; after it, each way out for a page still shown either closes the page or
// clears the flag.
QCoro::Task<> UpdateProfile::updateData() {
  auto self = guarded(this);
  // Covers a second start while the first request is under way; it ends quietly, without
  // saveFinished.
  if (m_isSaving) co_return;
  // Absent preferences and a missing id both end as empty text, so the one check below handles
  // either.
  const QString userId = preferences ? preferences->getString(preference_keys::userId).value_or(QString()) : QString();
  if (userId.isEmpty()) {
    showNotice(QStringLiteral("User does not exist. Please login again."), NoticeKind::Themed);
    co_return;
  }
  setSaving(true);
  try {
    UpdateProfileRequest request;
    request.userId = userId;
    request.firstName = m_firstNameCtrl->text().trimmed();
    request.lastName = m_lastNameCtrl->text().trimmed();
    request.birthDate = update_profile_rules::sentBirthDate(m_birthDateCtrl->text());
    request.about = m_aboutCtrl->text().trimmed();
    request.companyName = m_companyCtrl->text().trimmed();
    request.designation = m_designationCtrl->text().trimmed();
    request.email = m_emailCtrl.trimmed();
    request.mobileNo = m_mobileCtrl.trimmed();
    const QJsonValue answer = co_await AuthApi::updateProfile(request.toJson());
    // The back button works during the request. If the page has gone, the answer is dropped
    // without a notice or signal.
    if (!self.shown()) co_return;
    const QJsonObject object = answer.toObject();
    // Thrown to share the handler below with failed requests. Reading the object first does no
    // harm: a value of another kind gives an empty one.
    if (!answer.isObject()) throw MessageException(QStringLiteral("Invalid response format"));
    if (object.value(QStringLiteral("success")).toBool(false)) {
      // Fetched before the page is removed, because self may not be usable afterwards. For the
      // same reason the signal goes out first and the notice is shown on the navigator.
      Navigator* below = self->navigator();
      SnackBarNotice notice = SnackBarNotice::of(NoticeKind::Success, QStringLiteral("Profile updated successfully!"));
      notice.margins = {16, 5, 16, 80};
      emit self->saveFinished();
      // The true is what ProfileScreen::goToEditProfile() waits for before it reloads.
      below->remove(self.get(), true);
      showSnackBar(below, std::move(notice));
      // Leaves at once: the lines after the try would touch a page that has just been removed.
      co_return;
    }
    self->showNotice(AppUtils::getCleanAnswerMessage(answer, QStringLiteral("Update failed")), NoticeKind::Failure);
  } catch (const std::exception& error) {
    if (self.shown())
      self->showNotice(
          QStringLiteral("Error: ") + AppUtils::getCleanErrorMessage(error, QStringLiteral("Update failed")),
          NoticeKind::Themed);
  }
  // Reached after a refusal or an exception. The form opens again only if it is still shown, while
  // the signal needs just a page that exists.
  if (self.shown()) self->setSaving(false);
  if (self) emit self->saveFinished();
}
