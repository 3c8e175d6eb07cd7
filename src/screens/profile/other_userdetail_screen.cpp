/*
 * Builds the page once and then fills it from two independent requests. The constructor lays out
 * header and body, ties refresh() to appearance and theme changes, and starts both loads. Each
 * load stores its result and its loading flag in members and calls refresh(), which sets the
 * page's texts, colours and visibility from those members. The body has to exist before the first
 * refresh(), because its labels, spinner and list are used there without a null check. Taps on the
 * picture or on a group push a further page on the navigator.
 */
#include "profile/other_userdetail_screen.h"

#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "api/auth_api.h"
#include "chat/chat_detail_screen.h"
#include "config/app_config.h"
#include "desktop/clipboard.h"
#include "lists/common_group_list_view.h"
#include "lists/common_groups_list_model.h"
#include "look/app_icon.h"
#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "look/appearance_state.h"
#include "look/appearance_watch.h"
#include "look/theme_manager.h"
#include "navigation/navigator.h"
#include "profile/other_user_rules.h"
#include "profile/profile_page_parts.h"
#include "support/async.h"
#include "support/log.h"
#include "support/service_registry.h"
#include "widgets/common_profile_sliver_app_bar.h"
#include "widgets/common_sliver_state.h"
#include "widgets/plain_label.h"
#include "widgets/profile_sliver_scroll_view.h"
#include "widgets/profile_viewer.h"
#include "widgets/progress_ring.h"
#include "widgets/snack_bar.h"

using namespace std::chrono_literals;

namespace {

// Notices of this page float clear of its bottom edge.
constexpr QMargins kNoticeMargins{16, 5, 16, 80};

// The button is made without a parent; the constructor hands it to the header with addAction().
// The icon is drawn at 24 and shown at 24, so it is not rescaled, and it is white in both themes.
QToolButton* headerAction(const QString& name, const QString& symbol, const QString& tip) {
  auto* button = new QToolButton;
  button->setObjectName(name);
  button->setAutoRaise(true);
  button->setCursor(Qt::PointingHandCursor);
  button->setIcon(AppIcon::icon(symbol, Qt::white, 24));
  button->setIconSize({24, 24});
  button->setToolTip(tip);
  return button;
}

}  // namespace

// `userId` is moved into the member, so the body of the constructor has to read m_userId: the
// parameter no longer holds the id.
OtherUserdetailScreen::OtherUserdetailScreen(QString userId, QWidget* parent)
    : Page(parent), m_userId(std::move(userId)), m_view(new ProfileSliverScrollView(this)) {
  setObjectName(QStringLiteral("OtherUserdetailScreen"));
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->addWidget(m_view);
  setAutoFillBackground(true);

  CommonProfileSliverAppBar* header = m_view->header();
  QToolButton* copy =
      headerAction(QStringLiteral("copyDetails"), QStringLiteral("content_copy"), QStringLiteral("Copy"));
  // The telephone stands in the bar but calls nobody: the desktop has no telephone.
  QToolButton* call = headerAction(QStringLiteral("call"), QStringLiteral("call"), QStringLiteral("Call"));
  header->addAction(copy);
  header->addAction(call);
  connect(copy, &QToolButton::clicked, this, &OtherUserdetailScreen::copyAllToClipboard);
  // The address and the name are looked up when the picture is tapped, so a profile that arrives
  // after this line is still the one shown.
  header->setOnImageTap([this] { openPicture(); });
  m_view->state()->setChild(buildBody());

  // refresh() asks for darkness, text scale and font scale anew on every run and keeps no copy, so
  // running it again is all that a change of look needs.
  AppearanceWatch::attach(this, [this] { refresh(); });
  connect(&ThemeManager::instance(), &ThemeManager::changed, this, &OtherUserdetailScreen::refresh);

  logLine(QStringLiteral("Screen received ID: ") + m_userId);
  // A QCoro task starts running as soon as it is called, so each of these two calls sets its
  // loading flag and refreshes the page while still inside the constructor. Neither waits for the
  // other.
  startDetached(getUserDetails(), QStringLiteral("getUserDetails"));
  startDetached(getUserGroupDetails(), QStringLiteral("getUserGroupDetails"));
}

// The returned widget has no parent yet; the constructor passes it to the scroll view's state. The
// fields appear in the order of the buildField() calls.
QWidget* OtherUserdetailScreen::buildBody() {
  auto* body = new QWidget;
  body->setObjectName(QStringLiteral("otherUserBody"));
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 8, 0, 16);
  column->setSpacing(0);
  m_about = buildField(column, QStringLiteral("About"));
  m_email = buildField(column, QStringLiteral("Email"));
  m_shownUserId = buildField(column, QStringLiteral("User ID"));
  column->addWidget(profileDivider(body));

  m_groupsHeading = new PlainLabel(body);
  m_groupsHeading->setObjectName(QStringLiteral("groupsHeading"));
  m_groupsHeading->setContentsMargins(16, 12, 16, 8);
  column->addWidget(m_groupsHeading);
  m_groupsSpinner = new ProgressRing(AppTheme::blue(), 4, body);
  column->addWidget(m_groupsSpinner, 0, Qt::AlignHCenter);
  // The model is a child of the page while the list showing it is a child of the body.
  m_groupsModel = new CommonGroupsListModel(this);
  m_groupList = new CommonGroupListView(body);
  m_groupList->setGroupsModel(m_groupsModel);
  column->addWidget(m_groupList);
  connect(m_groupList, &CommonGroupListView::groupActivated, this, &OtherUserdetailScreen::openGroup);
  connect(m_groupList, &CommonGroupListView::avatarActivated, this, &OtherUserdetailScreen::openGroupPicture);
  return body;
}

// Only the value's label is returned, since the caption keeps its text for good. Both labels are
// created without a parent and get one when they are added to the column.
QLabel* OtherUserdetailScreen::buildField(QVBoxLayout* column, const QString& label) {
  auto* name = new PlainLabel(label);
  name->setObjectName(QStringLiteral("fieldLabel"));
  name->setTextInteractionFlags(Qt::TextSelectableByMouse);
  name->setContentsMargins(16, 8, 16, 2);
  auto* value = new PlainLabel;
  value->setObjectName(QStringLiteral("fieldValue_") + label);
  // What the other user typed is shown literally, even if it looks like HTML.
  value->setTextFormat(Qt::PlainText);
  value->setWordWrap(true);
  value->setTextInteractionFlags(Qt::TextSelectableByMouse);
  value->setContentsMargins(16, 0, 16, 8);
  column->addWidget(name);
  column->addWidget(value);
  // The caption goes in before its value: refresh() tells the two apart by odd and even index, so
  // a label added alone would swap the styles of those after it.
  m_labels.append(name);
  m_labels.append(value);
  return value;
}

// Can run at any time after buildBody() and any number of times, also before a profile has
// arrived: the rules are given the optional profile as it is.
void OtherUserdetailScreen::refresh() {
  const bool dark = AppearanceState::isDark();
  // While the page has no parent, window() is the page itself, so calls made that early measure
  // the page.
  const int width = window()->width();
  const double fontScale = ThemeManager::instance().fontScale();
  const double factor = other_user_rules::sizeFactor(width, fontScale);
  const double textScale = AppearanceState::textScale();
  QPalette background = palette();
  background.setColor(QPalette::Window, dark ? QColor(Qt::black) : QColor(Qt::white));
  setPalette(background);

  const QString name = other_user_rules::displayName(m_userProfile);
  const QString picture = other_user_rules::pictureAddress(m_userProfile);
  logLine(QStringLiteral("User Image link is: ") + (picture.isEmpty() ? QStringLiteral("null") : picture));
  CommonProfileSliverAppBar* header = m_view->header();
  header->setTitle(name);
  header->setSubtitle(other_user_rules::subtitle(m_userProfile));
  // An empty address is passed on as no picture at all, and the hero tag falls back to the name.
  header->setImageUrl(picture.isEmpty() ? std::nullopt : std::optional<QString>(picture));
  header->setHeroTag(picture.isEmpty() ? name : picture);
  header->setScale(factor);
  m_view->state()->setState(m_isProfileLoading, false);

  // A profile not yet loaded and a field the profile lacks both reach fieldValue() as nullopt, so
  // they look the same.
  m_about->setText(other_user_rules::fieldValue(m_userProfile ? m_userProfile->about : std::nullopt));
  m_email->setText(other_user_rules::fieldValue(m_userProfile ? m_userProfile->email : std::nullopt));
  m_shownUserId->setText(other_user_rules::fieldValue(m_userProfile ? m_userProfile->userId : std::nullopt));
  const QColor fieldColour = dark ? QColor(Qt::white) : QColor::fromRgba(0xFF757575);
  for (int i = 0; i < m_labels.size(); ++i) {
    // Index 0 is the "About" caption and index 1 its value, index 2 the "Email" caption, and so
    // on: odd indexes get the heavier font.
    const bool isValue = i % 2 == 1;
    AppTextStyles::apply(m_labels[i], AppTextStyles::text(16, isValue ? QFont::DemiBold : QFont::Normal, fieldColour));
  }

  // Loading is tested first, so an empty list is not called "No Common Group" while the answer is
  // pending. After a first load that failed the list is still empty, and that heading appears
  // beside the notice.
  m_groupsHeading->setText(m_isGroupsLoading          ? QStringLiteral("Common Group Information")
                           : m_commonGroups.isEmpty() ? QStringLiteral("No Common Group")
                                                      : QStringLiteral("Common Group Info"));
  // Page factor and text scale multiply: with a factor of 1 and a text scale of 1.2 the heading is
  // 18 high.
  AppTextStyles::apply(m_groupsHeading, TextStyle{AppTheme::current().font(15 * factor * textScale, QFont::Bold),
                                                  AppTheme::blue(), 15 * factor * textScale});
  m_groupsSpinner->setVisible(m_isGroupsLoading);
  // The list is also hidden during a repeated load, even though the earlier groups are still held.
  m_groupList->setVisible(!m_isGroupsLoading && !m_commonGroups.isEmpty());
  m_groupList->setLook({factor, other_user_rules::groupAvatarDiameter(width, fontScale)});
}

void OtherUserdetailScreen::notice(const QString& text, NoticeKind kind, std::chrono::milliseconds duration) {
  showNotice(text, kind, duration, kNoticeMargins);
}

// The page can be closed while the request runs. Members are used directly only up to the
// co_await; after it they are reached through the guard, once shown() has agreed.
QCoro::Task<> OtherUserdetailScreen::getUserDetails() {
  auto self = guarded(this);
  m_isProfileLoading = true;
  refresh();
  try {
    GetUserProfile profile = co_await AuthApi::getUserProfile(m_userId);
    if (!self.shown()) co_return;
    self->m_userProfile = std::move(profile);
    self->m_isProfileLoading = false;
    self->refresh();
  } catch (const std::exception&) {
    if (!self.shown()) co_return;
    // m_userProfile is assigned only on success, so a failed reload leaves the profile loaded
    // before on the page.
    self->m_isProfileLoading = false;
    self->refresh();
    self->notice(QStringLiteral("Failed to load user details"), NoticeKind::Failure, kStandardNoticeDuration);
  }
  // The guard is tested again because refresh() and the notice have run since the last test.
  if (self) emit self->profileLoadFinished();
}

// Follows the same pattern as getUserDetails(), with its own flag, so either load can finish or
// fail first.
QCoro::Task<> OtherUserdetailScreen::getUserGroupDetails() {
  auto self = guarded(this);
  m_isGroupsLoading = true;
  refresh();
  try {
    QList<CommonGroups> groups = co_await AuthApi::getCommonGroups(m_userId);
    if (!self.shown()) co_return;
    self->m_commonGroups = std::move(groups);
    // The model is filled from the member, as `groups` has been moved from. Both must hold the
    // same groups in the same order, because openGroup() and openGroupPicture() use the list's row
    // as an index into m_commonGroups.
    self->m_groupsModel->setGroups(self->m_commonGroups);
    self->m_isGroupsLoading = false;
    self->refresh();
  } catch (const std::exception&) {
    if (!self.shown()) co_return;
    self->m_isGroupsLoading = false;
    self->refresh();
    self->notice(QStringLiteral("Failed to load common groups"), NoticeKind::Themed, 4s);
  }
  if (self) emit self->groupsLoadFinished();
}

void OtherUserdetailScreen::copyAllToClipboard() {
  if (auto* clipboard = ServiceRegistry::instance().find<platform::Clipboard>())
    clipboard->setText(other_user_rules::copiedText(m_userProfile));
  notice(QStringLiteral("Details Copied to Clipboard"), NoticeKind::Success, 2s);
}

void OtherUserdetailScreen::openPicture() {
  auto* viewer =
      new ProfileViewer(other_user_rules::pictureAddress(m_userProfile), other_user_rules::displayName(m_userProfile));
  CommonProfileSliverAppBar* header = m_view->header();
  // Tag and picture are taken from the header, so the viewer starts from exactly what is on show;
  // they are set before the viewer is pushed.
  viewer->setHeroSource(header->heroTag(), header->picture());
  navigator()->push(viewer);
}

void OtherUserdetailScreen::openGroup(int row) {
  // The range is tested before canOpen(), because at() must not be called with an index outside
  // the list.
  if (row < 0 || row >= m_commonGroups.size() || !other_user_rules::canOpen(m_commonGroups.at(row))) return;
  navigator()->push(new ChatDetailScreen(other_user_rules::groupChat(m_commonGroups.at(row)), ChatType::GROUP));
}

void OtherUserdetailScreen::openGroupPicture(int row) {
  if (row < 0 || row >= m_commonGroups.size() || !other_user_rules::canOpen(m_commonGroups.at(row))) return;
  // A reference into the list, valid only while m_commonGroups is unchanged; it is last used to
  // build the viewer.
  const CommonGroups& group = m_commonGroups.at(row);
  const QString address = config::pictureAddress(group.groupImage);
  // A missing picture or a missing name is passed as the word "null", not as an empty string.
  navigator()->push(new ProfileViewer(address.isEmpty() ? QStringLiteral("null") : address,
                                      group.groupName.value_or(QStringLiteral("null"))));
}
