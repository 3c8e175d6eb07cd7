/*
 * Runs the group information page: it loads the members, shows them under a header, and carries
 * out renaming, deleting, picture upload and member changes on the service. State lives in a few
 * members, and refresh() pushes it into the widgets, so a change to that state is followed by
 * refresh(). The operations are coroutines started from clicks; the page can disappear while one
 * waits, so each takes a guard and asks it before touching the page again. Operations on members
 * and on the group show a progress ring in m_progress first and close it once the answer is there.
 * Successful member changes end in a new load rather than in edits to the list.
 */
#include "group/groupinfo_screen.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "api/answer_reading.h"
#include "api/auth_api.h"
#include "chat/chat_detail_screen.h"
#include "desktop/clipboard.h"
#include "group/add_member_dialog.h"
#include "group/group_name_dialog.h"
#include "group/group_progress_dialog.h"
#include "group/group_rules.h"
#include "group/member_menu.h"
#include "group/member_search_delegate.h"
#include "hub/chat_stream_service.h"
#include "lists/group_member_list_model.h"
#include "lists/group_member_list_view.h"
#include "look/app_icon.h"
#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "look/appearance_watch.h"
#include "look/notice_kind.h"
#include "look/theme_manager.h"
#include "navigation/navigator.h"
#include "platform/file_picker.h"
#include "platform/preference_keys.h"
#include "platform/preferences.h"
#include "profile/other_userdetail_screen.h"
#include "records/uplod_profile_image.h"
#include "services/picture_cache.h"
#include "support/async.h"
#include "support/failure.h"
#include "support/log.h"
#include "support/service_registry.h"
#include "widgets/app_utils.h"
#include "widgets/common_profile_sliver_app_bar.h"
#include "widgets/common_sliver_state.h"
#include "widgets/custom_action_dialog.h"
#include "widgets/plain_label.h"
#include "widgets/profile_picture_circle.h"
#include "widgets/profile_sliver_scroll_view.h"
#include "widgets/profile_viewer.h"
#include "widgets/snack_bar.h"

namespace {

// Most outcomes of the page float above its lower edge.
const QMargins kOutcomeMargins{16, 0, 16, 80};
constexpr auto kCopyNoticeDuration = std::chrono::seconds(2);

// Gives nothing when the preferences object is null, so callers handle that like a key that was
// never stored.
std::optional<QString> storedText(const QString& key) {
  if (!preferences) return std::nullopt;
  return preferences->getString(key);
}

// Makes a button without a parent; the constructor hands it to the header. The tooltip doubles as
// the accessible name, since the button shows only an icon.
QToolButton* headerAction(const QString& icon, const QString& tooltip, const QString& name) {
  auto* button = new QToolButton;
  button->setObjectName(name);
  button->setIcon(AppIcon::icon(icon, Qt::white, 24));
  button->setToolTip(tooltip);
  button->setAccessibleName(tooltip);
  return button;
}

}  // namespace

// The unnamed flag is ignored: administrator rights come from the loaded members. Several members
// are initialised from earlier ones (the title from m_groupName, the header from m_view, the id
// label from m_groupId), so their declaration order matters. They read the members and not the
// parameters, which have been moved from by then.
GroupinfoScreen::GroupinfoScreen(QString groupId, bool, QString groupName, std::optional<QString> groupImage,
                                 QWidget* parent)
    : Page(parent),
      m_groupId(std::move(groupId)),
      m_groupName(std::move(groupName)),
      m_groupImage(std::move(groupImage)),
      m_currentGroupTitle(m_groupName),
      m_view(new ProfileSliverScrollView),
      m_header(m_view->header()),
      m_edit(headerAction(QStringLiteral("edit"), QStringLiteral("Edit Group Name"), QStringLiteral("editGroupName"))),
      m_delete(headerAction(QStringLiteral("delete"), QStringLiteral("Delete Group"), QStringLiteral("deleteGroup"))),
      m_copy(
          headerAction(QStringLiteral("content_copy"), QStringLiteral("Copy Group Info"), QStringLiteral("copyGroup"))),
      m_search(headerAction(QStringLiteral("search"), QStringLiteral("Search"), QStringLiteral("searchMembers"))),
      m_add(headerAction(QStringLiteral("person_add"), QStringLiteral("Add Member"), QStringLiteral("addMember"))),
      m_model(new GroupMemberListModel(this)),
      m_list(new GroupMemberListView(GroupMemberListView::Kind::GroupPage)),
      m_idBox(new QWidget),
      m_idLabel(new PlainLabel(QStringLiteral("Group ID"))),
      m_idText(new PlainLabel(m_groupId)) {
  setObjectName(QStringLiteral("groupinfoScreen"));
  setAutoFillBackground(true);
  for (QToolButton* action : {m_edit, m_delete, m_copy, m_search, m_add}) {
    action->setAutoRaise(true);
    action->setIconSize(QSize(24, 24));
    action->setCursor(Qt::PointingHandCursor);
    m_header->addAction(action);
  }
  m_list->setMemberModel(m_model);
  // The list never scrolls by itself: refresh() makes it as tall as its content, and the
  // surrounding view does the scrolling.
  m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_view->state()->setChild(m_list);

  m_idBox->setObjectName(QStringLiteral("groupIdBox"));
  // Lets the plain widget paint the background and border that applyLook() sets by style sheet.
  m_idBox->setAttribute(Qt::WA_StyledBackground);
  m_idBox->setCursor(Qt::PointingHandCursor);
  // A plain widget has no click signal, so eventFilter() watches for the release of the button.
  m_idBox->installEventFilter(this);
  auto* idRow = new QHBoxLayout(m_idBox);
  idRow->setContentsMargins(16, 12, 16, 12);
  idRow->addWidget(new AppIcon(QStringLiteral("tag"), AppTheme::blue(), 22));
  auto* idTexts = new QVBoxLayout;
  idTexts->addWidget(m_idLabel);
  m_idText->setWordWrap(true);
  idTexts->addWidget(m_idText);
  idRow->addLayout(idTexts, 1);
  idRow->addWidget(new AppIcon(QStringLiteral("content_copy"), AppTheme::blue(), 20));

  auto* boxSection = new QWidget;
  auto* boxRow = new QHBoxLayout(boxSection);
  boxRow->setContentsMargins(16, 16, 16, 24);
  boxRow->addWidget(m_idBox);
  m_view->addSection(boxSection);
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->addWidget(m_view);

  // Address and title are read at the time of the tap, so a picture uploaded or a name changed
  // since then is the one shown.
  m_header->setOnImageTap([this] { openPicture(m_header->picture()->pictureUrl(), m_currentGroupTitle, true); });
  connect(m_edit, &QToolButton::clicked, this,
          [this] { startDetached(showEditGroupNameDialog(), QStringLiteral("rename dialog")); });
  connect(m_delete, &QToolButton::clicked, this,
          [this] { startDetached(showDeleteGroupDialog(), QStringLiteral("delete dialog")); });
  connect(m_copy, &QToolButton::clicked, this, &GroupinfoScreen::copyAllToClipboard);
  connect(m_search, &QToolButton::clicked, this, &GroupinfoScreen::openMemberSearch);
  connect(m_add, &QToolButton::clicked, this,
          [this] { startDetached(showAddMemberDialog(), QStringLiteral("add member dialog")); });
  connect(m_list, &GroupMemberListView::memberActivated, this, &GroupinfoScreen::openMember);
  connect(m_list, &GroupMemberListView::avatarActivated, this, [this](int row) {
    const QString picture = m_model->index(row).data(GroupMemberListModel::PictureRole).toString();
    // A member without a picture: the tap does nothing, not even open the profile.
    if (!picture.isEmpty()) openPicture(picture, m_model->memberAt(row).userName.value_or(QStringLiteral("Profile")));
  });
  connect(m_list, &GroupMemberListView::menuRequested, this,
          [this](int row, QPoint position) { showMemberMenu(row, position); });

  AppearanceWatch::attach(this, [this] { applyLook(); });
  logLine(QStringLiteral("MemberScreen initialized with groupId: ") + m_groupId);
  refresh();
  // The first load starts once the screen stands on the navigator's stack.
  QMetaObject::invokeMethod(
      this, [this] { startDetached(loadMembers(), QStringLiteral("loadMembers")); }, Qt::QueuedConnection);
}

// --- loading

QCoro::Task<> GroupinfoScreen::loadMembers() {
  // A queued or detached start can come after the page has left the screen; no request is made
  // then.
  if (!isStillShown()) co_return;
  m_isLoading = true;
  refresh();
  // The page may be destroyed during the wait below, so from there on it is reached only through
  // this guard.
  auto self = guarded(this);
  try {
    const QJsonValue answer = co_await AuthApi::getGroupMembers(m_groupId);
    if (!self.shown()) co_return;
    // Throws for an answer of the wrong form, which then ends in the same notice as a failed call.
    const membermodel group = group_rules::readGroup(answer);
    const QList<GroupMembersList> members = group.groupMembersList.value_or(QList<GroupMembersList>());
    logLine(QStringLiteral("Group Name: ") + group.groupName.value_or(QStringLiteral("null")));
    logLine(QStringLiteral("Members Count: ") + QString::number(members.size()));
    // Holds one group at most. refresh() takes an empty m_groupList as "nothing loaded", so a
    // group without members still counts as loaded.
    self->m_groupList = {group};
    self->m_memberList = members;
    self->m_model->setMembers(members);
    self->m_isLoading = false;
    self->refresh();
  } catch (const std::exception& error) {
    logLine(QStringLiteral("Load members error: ") + failureText(error));
    if (self.shown()) {
      // The lists are left alone: after a failed reload the members loaded before stay on the
      // page.
      self->m_isLoading = false;
      self->refresh();
      self->showNotice(QStringLiteral("Failed to load members"), NoticeKind::Failure, kStandardNoticeDuration,
                       kOutcomeMargins);
    }
  }
  // Reached after a failure as well as after a success; the early returns above skip it.
  if (self) emit self->membersLoaded();
}

bool GroupinfoScreen::isCurrentUserAdmin() const {
  // Compares the stored user id with the loaded members, so nobody is an administrator before the
  // first load has succeeded, and the answer can change with each load.
  const std::optional<QString> userId = storedText(preference_keys::userId);
  if (!userId) {
    logLine(QStringLiteral("isCurrentUserAdmin: userId is null"));
    return false;
  }
  if (m_memberList.isEmpty()) return false;
  const QList<GroupMembersList> loaded =
      m_groupList.isEmpty() ? m_memberList : m_groupList.first().groupMembersList.value_or(QList<GroupMembersList>());
  return group_rules::isAdmin(userId, loaded);
}

QString GroupinfoScreen::listState() const {
  switch (m_view->state()->shown()) {
    case CommonSliverState::Shown::Loading: return QStringLiteral("loading");
    case CommonSliverState::Shown::Empty: return QStringLiteral("empty");
    case CommonSliverState::Shown::Content: break;
  }
  return QStringLiteral("members");
}

// --- member operations

void GroupinfoScreen::showActionDialog(const QString& action, const QString& memberName, const QString& userId) {
  // The action text serves as the button's label, as part of title and question, and as the key
  // that selects the operation: "Remove" gives the title "Remove Member".
  auto* dialog = new CustomActionDialog(
      action + QStringLiteral(" Member"),
      QStringLiteral("Are you sure you want to ") + action + QLatin1Char(' ') + memberName + QLatin1Char('?'), action,
      [this, action, userId](CustomActionDialog* shown) {
        // Closed before the operation starts, as that opens its own progress dialog on the same
        // navigator.
        shown->dismiss();
        // Compared as a whole, so "Remove Admin" does not match here. It falls to the last branch,
        // as would any other text, so the strings in showMemberMenu() must stay in step with
        // these.
        if (action == QLatin1String("Remove"))
          startDetached(removeMember(userId), QStringLiteral("removeMember"));
        else if (action == QLatin1String("Make Admin"))
          startDetached(makeMemberAdmin(userId), QStringLiteral("makeMemberAdmin"));
        else
          startDetached(removeMemberAdmin(userId), QStringLiteral("removeMemberAdmin"));
      });
  dialog->setObjectName(QStringLiteral("memberActionDialog"));
  dialog->confirmButton()->setStyleSheet(
      QStringLiteral("QPushButton { color: %1; background: transparent; border: none; padding: 8px 16px; }")
          .arg(noticeColour(NoticeKind::Failure).name()));
  navigator()->openDialog(dialog, {});
}

// Opens the ring and leaves closing it to changeAdmin(). A missing stored id is passed on as no
// sender; only removeMemberAdmin() insists on one. The id is taken by value because the coroutine
// can outlive the caller's text.
QCoro::Task<> GroupinfoScreen::makeMemberAdmin(QString userId) {
  m_progress = GroupProgressDialog::showOver(this);
  QCoro::Task<> change = changeAdmin(std::move(userId), true, storedText(preference_keys::userId));
  co_await std::move(change);
}

QCoro::Task<> GroupinfoScreen::removeMemberAdmin(QString userId) {
  m_progress = GroupProgressDialog::showOver(this);
  // The first key that holds a value wins, in this order.
  std::optional<QString> sender = storedText(preference_keys::userId);
  if (!sender) sender = storedText(QStringLiteral("UserId"));
  if (!sender) sender = storedText(QStringLiteral("user_id"));
  logLine(QStringLiteral("DEBUG SenderId: ") + sender.value_or(QStringLiteral("null")));
  // No request goes out without a sender. The ring is already up at this point and has to be
  // closed here, because changeAdmin() is not reached.
  if (!sender) {
    GroupProgressDialog::close(m_progress);
    showNotice(QStringLiteral("Session expired. Please login again."), NoticeKind::Themed);
    co_return;
  }
  QCoro::Task<> change = changeAdmin(std::move(userId), false, sender);
  co_await std::move(change);
}

// The shared part of granting and withdrawing administrator rights. It expects the ring to be open
// in m_progress and closes it after an answer and after an exception alike.
QCoro::Task<> GroupinfoScreen::changeAdmin(QString userId, bool makeAdmin, std::optional<QString> senderId) {
  auto self = guarded(this);
  const UpdateAdminRequest request{.groupId = m_groupId, .userId = userId, .isAdmin = makeAdmin, .senderId = senderId};
  try {
    const QJsonValue answer = co_await AuthApi::updateAdmin(request.toJson());
    if (!self) co_return;
    // Closed before the answer is read, since answerMessage() can throw. The handler then closes
    // it a second time, which does nothing because the pointer is already cleared.
    GroupProgressDialog::close(self->m_progress);
    const bool succeeded = group_rules::adminChangeSucceeded(answer);
    const std::optional<QString> message = group_rules::answerMessage(answer);
    QString fixed;
    if (makeAdmin)
      fixed = succeeded ? QStringLiteral("Admin added successfully") : QStringLiteral("Failed to add admin");
    else
      fixed = succeeded ? QStringLiteral("Admin rights removed") : QStringLiteral("Failed to remove admin rights");
    QString text = fixed;
    // The service's own message is preferred to the fixed text. For a failure it is cleaned first,
    // with the fixed text as the fallback.
    if (message) text = succeeded ? *message : AppUtils::getCleanErrorMessage(*message, fixed);
    self->showOutcome(text, succeeded);
    // The administrator marks in the list, and the buttons that depend on them, come from a load,
    // so the change shows only after this.
    if (succeeded) startDetached(self->loadMembers(), QStringLiteral("loadMembers"));
  } catch (...) {
    const ErrorValue error = ErrorValue::current();
    if (self) {
      GroupProgressDialog::close(self->m_progress);
      if (self.shown())
        AppUtils::showErrorSnackbar(
            self.get(), error,
            makeAdmin ? QStringLiteral("Error adding admin") : QStringLiteral("Error removing admin"));
    }
  }
}

// Takes a member out of the group. The row is not removed by hand: the reload after a success
// brings the list and the member count up to date.
QCoro::Task<> GroupinfoScreen::removeMember(QString userId) {
  m_progress = GroupProgressDialog::showOver(this);
  const RemoveMemberRequest request{
      .groupId = m_groupId, .userId = userId, .senderId = storedText(preference_keys::userId)};
  auto self = guarded(this);
  const QJsonObject answer = co_await AuthApi::removeMember(request.toJson());
  if (!self) co_return;
  // Comes before the shown() check, so the ring also goes when the page still exists but is no
  // longer the one shown.
  GroupProgressDialog::close(self->m_progress);
  if (!self.shown()) co_return;
  if (group_rules::memberChangeSucceeded(answer)) {
    self->showOutcome(QStringLiteral("Member removed successfully"), true);
    startDetached(self->loadMembers(), QStringLiteral("loadMembers"));
  } else {
    const QString fallback = QStringLiteral("Failed to remove member");
    AppUtils::showErrorSnackbar(self.get(), answer_reading::messageOr(answer, fallback), fallback);
  }
}

QCoro::Task<> GroupinfoScreen::showAddMemberDialog() {
  auto* dialog = new AddMemberDialog;
  auto self = guarded(this);
  QCoro::Task<QVariant> shown = navigator()->showDialog(dialog, {});
  const QVariant chosen = co_await std::move(shown);
  // An empty result means that nobody was chosen. The page is checked as well, because it can go
  // while the dialog is open.
  if (!self.shown() || chosen.toString().isEmpty()) co_return;
  QCoro::Task<> adding = self->addMember(chosen.toString());
  co_await std::move(adding);
}

// Follows the same course as removeMember(), with a request that carries only the group and the
// new member.
QCoro::Task<> GroupinfoScreen::addMember(QString userId) {
  m_progress = GroupProgressDialog::showOver(this);
  const AddMemberRequest request{.groupId = m_groupId, .userId = userId};
  auto self = guarded(this);
  const QJsonObject answer = co_await AuthApi::addMember(request.toJson());
  if (!self) co_return;
  GroupProgressDialog::close(self->m_progress);
  if (!self.shown()) co_return;
  if (group_rules::memberChangeSucceeded(answer)) {
    self->showOutcome(QStringLiteral("Member added successfully"), true);
    startDetached(self->loadMembers(), QStringLiteral("loadMembers"));
  } else {
    const QString fallback = QStringLiteral("Failed to add member");
    AppUtils::showErrorSnackbar(self.get(), answer_reading::messageOr(answer, fallback), fallback);
  }
}

void GroupinfoScreen::showOutcome(const QString& text, bool succeeded) {
  showNotice(text, succeeded ? NoticeKind::Success : NoticeKind::Failure, kStandardNoticeDuration, kOutcomeMargins);
}

// --- the group itself

QCoro::Task<> GroupinfoScreen::showEditGroupNameDialog() {
  // Starts from the current title and not from m_groupName, which keeps the name the page was
  // opened with.
  auto* dialog = new GroupNameDialog(m_currentGroupTitle);
  auto self = guarded(this);
  QCoro::Task<QVariant> shown = navigator()->showDialog(dialog, {});
  const QVariant name = co_await std::move(shown);
  if (!self.shown() || name.toString().isEmpty()) co_return;
  QCoro::Task<> renaming = self->updateGroupName(name.toString());
  co_await std::move(renaming);
}

QCoro::Task<> GroupinfoScreen::updateGroupName(QString name) {
  m_progress = GroupProgressDialog::showOver(this);
  // A copy of its own, because the chat event below needs the id even if the page has been
  // destroyed during the call.
  const QString groupId = m_groupId;
  auto self = guarded(this);
  try {
    const GroupNameUpdateModel answer = co_await AuthApi::modifyGroupName(groupId, name);
    if (self) GroupProgressDialog::close(self->m_progress);
    // Only a success that is true passes. A refusal is thrown to the handler below, so refused and
    // failed calls are reported in the same way.
    if (answer.success != true)
      throw MessageException(answer.message.value_or(QStringLiteral("Failed to update group name")));
    // The service renamed the group: the chat list follows even when this page has gone meanwhile.
    ChatStreamService::instance().emitChatEvent({groupId, name, ChatEvent::updated});
    if (!self.shown()) co_return;
    // The header takes its title from here, so no reload of the members is needed.
    self->m_currentGroupTitle = name;
    self->refresh();
    self->showOutcome(QStringLiteral("Group name updated"), true);
  } catch (...) {
    const ErrorValue error = ErrorValue::current();
    if (self) {
      GroupProgressDialog::close(self->m_progress);
      if (self.shown()) AppUtils::showErrorSnackbar(self.get(), error, QStringLiteral("Failed to update group name"));
    }
  }
}

QCoro::Task<> GroupinfoScreen::showDeleteGroupDialog() {
  auto* dialog = new CustomActionDialog(QStringLiteral("Delete Group"),
                                        QStringLiteral("Are you sure you want to delete the group \"") +
                                            m_currentGroupTitle + QStringLiteral("\"? This action cannot be undone."),
                                        QStringLiteral("Delete"), [this](CustomActionDialog* shown) {
                                          // The confirmation starts the deletion itself, so the
                                          // result of the dialog awaited below is not used.
                                          shown->dismiss();
                                          startDetached(deleteGroup(), QStringLiteral("deleteGroup"));
                                        });
  dialog->setObjectName(QStringLiteral("deleteGroupDialog"));
  dialog->setTitleIcon(QStringLiteral("delete_forever"), noticeColour(NoticeKind::Failure));
  dialog->cancelButton()->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::grey().name()));
  dialog->confirmButton()->setStyleSheet(
      QStringLiteral(
          "QPushButton { color: white; background: %1; border: none; border-radius: 8px; padding: 8px 16px; }")
          .arg(noticeColour(NoticeKind::Failure).name()));
  QCoro::Task<QVariant> shown = navigator()->showDialog(dialog, {});
  co_await std::move(shown);
}

// Deletes the group and, if the page is still shown, returns to the first page of the stack,
// because the pages about this group have lost their subject.
QCoro::Task<> GroupinfoScreen::deleteGroup() {
  m_progress = GroupProgressDialog::showOver(this);
  const QString groupId = m_groupId;
  auto self = guarded(this);
  try {
    const GroupNameUpdateModel answer = co_await AuthApi::deleteChatGroup(groupId);
    if (self) GroupProgressDialog::close(self->m_progress);
    if (answer.success != true)
      throw MessageException(answer.message.value_or(QStringLiteral("Failed to delete group")));
    // Sent before the shown() check: the group is gone on the service, whether or not this page
    // still exists.
    ChatStreamService::instance().emitChatEvent({groupId, std::nullopt, ChatEvent::deleted});
    if (!self.shown()) co_return;
    // Fetched before the pop, which can take this page off the stack; from there on only the
    // navigator is used.
    Navigator* shownBy = self->navigator();
    shownBy->popToFirst();
    // The notice goes to the first page, which stays.
    SnackBarNotice notice = SnackBarNotice::of(NoticeKind::Success, QStringLiteral("Group deleted successfully"));
    notice.margins = kOutcomeMargins;
    if (QWidget* first = shownBy->topPage()) showSnackBar(first, std::move(notice));
  } catch (...) {
    const ErrorValue error = ErrorValue::current();
    if (self) {
      GroupProgressDialog::close(self->m_progress);
      if (self.shown()) AppUtils::showErrorSnackbar(self.get(), error, QStringLiteral("Failed to delete group"));
    }
  }
}

// Opened by a long press on the header's picture, which refresh() enables for administrators only.
// Closing the sheet without a choice gives no source, and nothing follows.
QCoro::Task<> GroupinfoScreen::showImagePickerOptions() {
  auto self = guarded(this);
  QCoro::Task<std::optional<PictureSource>> choosing =
      PictureSourceSheet::choose(navigator(), PictureSourceSheet::Owner::Group);
  const std::optional<PictureSource> source = co_await std::move(choosing);
  if (self.shown() && source) startDetached(self->pickImage(*source), QStringLiteral("pickImage"));
}

QCoro::Task<> GroupinfoScreen::pickImage(PictureSource source) {
  if (source != PictureSource::Gallery) {
    // The picker serves no camera here: nothing happens.
    logLine(QStringLiteral("Picking a picture from the camera is not available"));
    co_return;
  }
  // The picker is a registered service and may be absent, in which case the choice has no effect.
  auto* picker = ServiceRegistry::instance().find<platform::FilePicker>();
  if (!picker) co_return;
  auto self = guarded(this);
  std::optional<QString> path;
  try {
    QCoro::Task<std::optional<QString>> picking = picker->pickImage(100, this);
    path = co_await std::move(picking);
  } catch (const std::exception& error) {
    logLine(QStringLiteral("Picking a picture failed: ") + failureText(error));
    co_return;
  }
  // No path means that the user closed the picker without choosing.
  if (!path || !self.shown()) co_return;
  try {
    // Checked on this computer before the upload, so an empty or unreadable file costs no request;
    // the reason is shown by the handler below.
    const QString problem = group_rules::pictureProblem(*path);
    if (!problem.isEmpty()) throw MessageException(problem);
    const QJsonValue answer = co_await AuthApi::uploadGroupProfileImage(self->m_groupId, *path);
    if (!self.shown()) co_return;
    if (answer.isObject() && answer_reading::succeeded(answer)) {
      // The service may keep the picture's address: every copy of it goes.
      PictureCache::instance().forgetAll();
      const UplodProfileImage uploaded = UplodProfileImage::fromJson(answer.toObject());
      // Takes precedence over m_groupImage in refresh(). If the answer names no picture, the
      // header falls back to the one the page was opened with.
      self->m_uploadedImageUrl = uploaded.mainImageUrl;
      self->refresh();
      QCoro::Task<> reload = self->loadMembers();
      // Waited for, so that the success notice comes after the reload and not before it.
      // loadMembers() reports its own failures, so they do not end up in this handler.
      co_await std::move(reload);
      if (!self.shown()) co_return;
      self->showNotice(QStringLiteral("Group image updated"), NoticeKind::Success);
    } else {
      self->showNotice(AppUtils::getCleanAnswerMessage(answer, QStringLiteral("Upload failed")), NoticeKind::Themed);
    }
  } catch (const std::exception& error) {
    if (self.shown())
      self->showNotice(
          QStringLiteral("Error: ") + AppUtils::getCleanErrorMessage(error, QStringLiteral("Upload failed")),
          NoticeKind::Failure);
  }
}

// --- the rest of the page

void GroupinfoScreen::startNewChat(const QString& userId, const QString& name, const std::optional<QString>& picture) {
  // Opens a one-to-one chat by using the member's user id as the chat id; this method makes no
  // call to the service.
  chatModel chat;
  chat.chatId = userId;
  chat.title = name;
  chat.chatType = QStringLiteral("USER");
  chat.image = picture;
  navigator()->push(new ChatDetailScreen(chat, ChatType::USER));
}

// Uses the current title, so a rename made on this page is already in the copied text.
void GroupinfoScreen::copyAllToClipboard() {
  if (auto* clipboard = ServiceRegistry::instance().find<platform::Clipboard>())
    clipboard->setText(group_rules::groupDetails(m_currentGroupTitle, m_groupId));
  showNotice(QStringLiteral("Group Details Copied"), NoticeKind::Success, kCopyNoticeDuration);
}

void GroupinfoScreen::copyGroupId() {
  if (auto* clipboard = ServiceRegistry::instance().find<platform::Clipboard>()) clipboard->setText(m_groupId);
  showNotice(QStringLiteral("Group ID copied"), NoticeKind::Success, kCopyNoticeDuration, kOutcomeMargins);
}

// Hands over the members loaded so far, which is an empty list before the first load.
void GroupinfoScreen::openMemberSearch() { navigator()->push(new MemberSearchDelegate(m_memberList)); }

// Builds the menu for one row and returns while it is still open, since popup() does not wait. The
// menu deletes itself when closed, so the returned pointer must not be kept beyond that.
QMenu* GroupinfoScreen::showMemberMenu(int row, QPoint globalPosition) {
  const GroupMembersList member = m_model->memberAt(row);
  const QString name = member.userName.value_or(QString());
  const QString userId = member.userId.value_or(QString());
  const bool admin = isCurrentUserAdmin();
  auto* menu = new MemberMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  const QColor text = AppTheme::getTextColor();
  const auto run = [this](QAction* action, std::function<void()> step) {
    // With the page as context, the entry's step is dropped if the page is destroyed first.
    connect(action, &QAction::triggered, this, std::move(step));
  };
  // The member is the one the menu was opened on, by user id: a reload while
  // the menu is open may move or drop rows.
  run(menu->addEntry(QStringLiteral("person"), QStringLiteral("View Profile"), text),
      [this, userId] { openProfileOf(userId); });
  run(menu->addEntry(QStringLiteral("message"), QStringLiteral("Message"), text),
      [this, userId, name, picture = member.profileImage] { startNewChat(userId, name, picture); });
  if (admin) {
    menu->addSeparator();
    // Fixed when the menu opens, so the entry's label and the action it starts always agree.
    const bool memberIsAdmin = member.isAdmin.value_or(false);
    run(memberIsAdmin
            ? menu->addWarningEntry(QStringLiteral("remove_moderator"), QStringLiteral("Dismiss as Admin"))
            : menu->addEntry(QStringLiteral("admin_panel_settings"), QStringLiteral("Make Group Admin"), text),
        [this, memberIsAdmin, name, userId] {
          // These texts are the keys that showActionDialog() compares, and differ from the labels
          // in the menu.
          showActionDialog(memberIsAdmin ? QStringLiteral("Remove Admin") : QStringLiteral("Make Admin"), name, userId);
        });
    menu->addSeparator();
    run(menu->addWarningEntry(QStringLiteral("person_remove"), QStringLiteral("Remove Member")),
        [this, name, userId] { showActionDialog(QStringLiteral("Remove"), name, userId); });
  }
  menu->setFont(AppTextStyles::text(15).font);
  menu->popup(globalPosition);
  return menu;
}

void GroupinfoScreen::openMember(int row) { openProfileOf(m_model->memberAt(row).userId.value_or(QString())); }

void GroupinfoScreen::openProfileOf(const QString& userId) { navigator()->push(new OtherUserdetailScreen(userId)); }

void GroupinfoScreen::openPicture(const QString& address, const QString& title, bool fromHeader) {
  // Without a picture the viewer closes at once with its own notice.
  auto* viewer = new ProfileViewer(address, title);
  // Only the header's picture is linked to the viewer; pictures opened from the member list have
  // no source widget set.
  if (fromHeader) viewer->setHeroSource(m_header->heroTag(), m_header->picture());
  navigator()->push(viewer);
}

// Turns a left-button release on the id box into a copy. Returning true ends the handling of that
// event; everything else goes on to the base class.
bool GroupinfoScreen::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_idBox && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    copyGroupId();
    return true;
  }
  return Page::eventFilter(watched, event);
}

// --- look

double GroupinfoScreen::scaleFactor() const {
  const int width = window()->width();
  // Each width class has its own reference, and the result stays between 0.8 and 1.2: 375 and 768
  // both give 1, 600 gives 0.78 and is raised to 0.8, and 1500 gives 1.25 and is lowered to 1.2.
  const double reference = width < 600 ? 375.0 : width < 1200 ? 768.0 : 1200.0;
  return std::clamp(width / reference, 0.8, 1.2);
}

// Brings the widgets in line with the page's state. It is called after a change of the loading
// flag, the loaded lists, the title or the uploaded picture, and can be repeated freely because it
// only sets values.
void GroupinfoScreen::refresh() {
  const bool admin = isCurrentUserAdmin();
  m_edit->setVisible(admin);
  m_delete->setVisible(admin);
  const QString picture = group_rules::headerPicture(m_uploadedImageUrl, m_groupImage);
  m_header->setTitle(m_currentGroupTitle);
  m_header->setSubtitle(group_rules::memberCountText(m_memberList.size()));
  m_header->setImageUrl(picture);
  // The picture's address doubles as the tag that openPicture() passes to the viewer.
  m_header->setHeroTag(picture);
  m_header->setScale(scaleFactor() * ThemeManager::instance().fontScale());
  if (admin)
    m_header->setOnImageLongPress(
        [this] { startDetached(showImagePickerOptions(), QStringLiteral("picture options")); });
  else
    m_header->setOnImageLongPress(nullptr);
  m_view->state()->setState(m_isLoading, m_groupList.isEmpty());
  // Must follow the model's update, because the height depends on the rows. With its own scroll
  // bars off, a list left too short would hide its last members.
  m_list->setFixedHeight(m_list->contentHeight());
}

void GroupinfoScreen::applyLook() {
  const ThemeData theme = AppTheme::current();
  const int width = window()->width();
  QPalette page = palette();
  page.setColor(QPalette::Window, theme.dark ? QColor(Qt::black) : QColor(Qt::white));
  setPalette(page);
  // The limits of 600 and 1200 are the ones scaleFactor() uses, so list and header change their
  // layout class at the same widths.
  m_list->setLook({.narrow = width < 600, .wide = width >= 1200, .fontScale = ThemeManager::instance().fontScale()});
  AppTextStyles::apply(m_idLabel, AppTextStyles::text(11, QFont::Normal, AppTheme::getTextColor(false)));
  AppTextStyles::apply(m_idText, AppTextStyles::text(13, QFont::DemiBold, AppTheme::getTextColor()));
  // The selector names the box, so the labels inside do not get a border too; it depends on the
  // object name set in the constructor. The divider is written with its alpha, which plain name()
  // would drop.
  m_idBox->setStyleSheet(QStringLiteral("#groupIdBox { background: %1; border: 1px solid %2; border-radius: 12px; }")
                             .arg(AppTheme::getBackgroundColor(true).name(), theme.divider.name(QColor::HexArgb)));
  // Comes last, as the header's scale depends on width and font scale, and the list's height has
  // to be taken again after setLook().
  refresh();
}
