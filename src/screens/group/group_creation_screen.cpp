/*
 * Lets the user pick contacts, name a group and have it created through AuthApi. The state is a
 * few members (all contacts, the filtered ones, the chosen ones, and the loading, error and
 * creating marks); handlers change these and then call refresh(), which sets the widgets to match.
 * loadContacts() fills the lists, and createGroup() sends the choice and, on success, awaits a
 * dialog before the screen gives way to "/home". These coroutines test a guarded handle after a
 * wait, since the screen may be gone by then. applyLook() sets fonts, colours and sizes and ends
 * in refresh() too.
 */
#include "group/group_creation_screen.h"

#include <algorithm>

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "api/auth_api.h"
#include "group/chip_flow.h"
#include "group/group_created_dialog.h"
#include "group/group_rules.h"
#include "lists/contact_list_model.h"
#include "lists/contact_list_view.h"
#include "look/app_icon.h"
#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "look/appearance_watch.h"
#include "look/notice_kind.h"
#include "look/theme_manager.h"
#include "navigation/navigator.h"
#include "support/async.h"
#include "support/failure.h"
#include "support/log.h"
#include "widgets/app_utils.h"
#include "widgets/page_bar.h"
#include "widgets/plain_label.h"
#include "widgets/progress_ring.h"

namespace {

const QColor kCreateBlue = QColor::fromRgba(0xFF34B7F1);
constexpr auto kCreationNoticeDuration = std::chrono::seconds(3);

double fontScale() { return ThemeManager::instance().fontScale(); }

// Gives only the text and the cursor; the colours and sizes come from styleBlueButton(), which
// applySpacing() calls again for each new font scale.
QPushButton* blueButton(const QString& text) {
  auto* button = new QPushButton(text);
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

// The blue button's look, its corners and padding grown with the font scale.
void styleBlueButton(QPushButton* button, double scale) {
  button->setStyleSheet(QStringLiteral("QPushButton { color: white; background: %1; border: none; border-radius: %2px; "
                                       "padding: %3px %4px; }")
                            .arg(AppTheme::blue().name())
                            .arg(qRound(8 * scale))
                            .arg(qRound(8 * scale))
                            .arg(qRound(20 * scale)));
}

// A size in whole pixels at the font scale: 12 at a scale of 1.25 gives 15.
int scaled(double size, double scale) { return qRound(size * scale); }

QLabel* centredLabel(const QString& text = {}) {
  auto* label = new PlainLabel(text);
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  return label;
}

// A chip of a chosen user: the title in blue and a close icon that lets the user go.
QWidget* selectionChip(const Contact& contact, bool dark, double scale, const std::function<void()>& onClose) {
  auto* chip = new QWidget;
  chip->setObjectName(QStringLiteral("selectionChip"));
  chip->setAttribute(Qt::WA_StyledBackground);
  auto* row = new QHBoxLayout(chip);
  row->setContentsMargins(scaled(12, scale), scaled(4, scale), scaled(6, scale), scaled(4, scale));
  row->setSpacing(scaled(4, scale));
  auto* title = new PlainLabel(contact.title);
  AppTextStyles::apply(title, AppTextStyles::text(14, QFont::Medium, AppTheme::blue()));
  row->addWidget(title);
  auto* close = new QToolButton;
  close->setObjectName(QStringLiteral("chipClose"));
  close->setAccessibleName(QStringLiteral("Remove ") + contact.title);
  close->setIcon(AppIcon::icon(QStringLiteral("close"), AppTheme::blue(), scaled(16, scale)));
  close->setIconSize(QSize(scaled(16, scale), scaled(16, scale)));
  close->setAutoRaise(true);
  close->setCursor(Qt::PointingHandCursor);
  // The chip is the connection's context object, so the callback is dropped together with the
  // chip.
  QObject::connect(close, &QToolButton::clicked, chip, onClose);
  row->addWidget(close);
  // Round ends at any size: a radius past half the height would leave square corners.
  chip->setStyleSheet(QStringLiteral("#selectionChip { background: %1; border-radius: %2px; }")
                          .arg(AppTheme::chipBgColor(dark).name(QColor::HexArgb))
                          .arg(std::min(scaled(16, scale), chip->sizeHint().height() / 2)));
  return chip;
}

}  // namespace

// Members are initialised in the order the class declares them, not the order written here.
// m_chips must therefore be declared before m_chipFlow, and m_fab before m_fabRing, because the
// later one takes the earlier one as its parent. Widgets made here without a parent get one when
// they are put into a layout, the stack or the scroll area.
GroupCreationScreen::GroupCreationScreen(QWidget* parent)
    : Page(parent),
      m_bar(new PageBar(QStringLiteral("New group"))),
      m_barRing(new ProgressRing(Qt::white, 2)),
      m_body(new QStackedWidget),
      m_loadingPage(new QWidget),
      m_loadingText(centredLabel(QStringLiteral("Loading contacts..."))),
      m_errorPage(new QWidget),
      m_errorText(centredLabel()),
      m_errorIcon(new AppIcon(QStringLiteral("error_outline"), noticeColour(NoticeKind::Failure), 48)),
      m_retry(blueButton(QStringLiteral("Retry"))),
      m_form(new QScrollArea),
      m_camera(new QToolButton),
      m_nameSection(new QWidget),
      m_groupNameController(new QLineEdit),
      m_counter(new PlainLabel),
      m_searchController(new QLineEdit),
      m_membersCount(new PlainLabel),
      m_selectedHeading(new PlainLabel(QStringLiteral("Selected Members"))),
      m_chips(new QWidget),
      m_chipFlow(new ChipFlow(8, m_chips)),
      m_emptyList(new QWidget),
      m_emptyIcon(new AppIcon(QStringLiteral("people_outline"), AppTheme::grey(), 48)),
      m_emptyText(centredLabel(QStringLiteral("No contacts found"))),
      m_refresh(blueButton(QStringLiteral("Refresh"))),
      m_available(new PlainLabel),
      m_listBox(new QWidget),
      m_model(new ContactListModel(this)),
      m_list(new ContactListView),
      m_fab(new QToolButton(this)),
      m_fabRing(new ProgressRing(Qt::white, 2, m_fab)) {
  setObjectName(QStringLiteral("groupCreationScreen"));
  setAutoFillBackground(true);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  m_barRing->setFixedSize(20, 20);
  m_bar->addTrailing(m_barRing);
  column->addWidget(m_bar);
  column->addWidget(m_body, 1);

  auto* loading = new QVBoxLayout(m_loadingPage);
  loading->addStretch(1);
  auto* ring = new ProgressRing(AppTheme::blue(), 3);
  loading->addWidget(ring, 0, Qt::AlignHCenter);
  // The layout owns this spacer. The pointer is kept only so that applySpacing() can resize the
  // gap, as it does with the two gaps of the error page.
  m_loadingGap = new QSpacerItem(0, 16, QSizePolicy::Minimum, QSizePolicy::Fixed);
  loading->addSpacerItem(m_loadingGap);
  loading->addWidget(m_loadingText);
  loading->addStretch(1);

  auto* error = new QVBoxLayout(m_errorPage);
  error->addStretch(1);
  error->addWidget(m_errorIcon, 0, Qt::AlignHCenter);
  m_errorGaps[0] = new QSpacerItem(0, 12, QSizePolicy::Minimum, QSizePolicy::Fixed);
  m_errorGaps[1] = new QSpacerItem(0, 16, QSizePolicy::Minimum, QSizePolicy::Fixed);
  error->addSpacerItem(m_errorGaps[0]);
  error->addWidget(m_errorText);
  error->addSpacerItem(m_errorGaps[1]);
  error->addWidget(m_retry, 0, Qt::AlignHCenter);
  error->addStretch(1);

  m_body->addWidget(m_loadingPage);
  m_body->addWidget(m_errorPage);
  m_body->addWidget(buildForm());

  m_fab->setObjectName(QStringLiteral("createGroupButton"));
  m_fab->setAccessibleName(QStringLiteral("Create group"));
  m_fab->setCursor(Qt::PointingHandCursor);

  // Without a navigator there is nothing to leave, so the click does nothing.
  connect(m_bar, &PageBar::backClicked, this, [this] {
    if (Navigator* shownBy = navigator()) shownBy->remove(this);
  });
  connect(m_retry, &QPushButton::clicked, this,
          [this] { startDetached(loadContacts(), QStringLiteral("loadContacts")); });
  connect(m_refresh, &QPushButton::clicked, this,
          [this] { startDetached(loadContacts(), QStringLiteral("loadContacts")); });
  connect(m_searchController, &QLineEdit::textChanged, this, &GroupCreationScreen::searchContacts);
  connect(m_groupNameController, &QLineEdit::textChanged, this,
          [this](const QString& name) { m_counter->setText(group_rules::charactersLeft(name)); });
  // The row is an index into m_filteredContacts, so the model must hold that same list in the same
  // order; refresh() sees to it after each change.
  connect(m_list, &ContactListView::contactActivated, this,
          [this](int row) { toggleContactSelection(m_filteredContacts.at(row)); });
  // One creation at a time: createGroup() sets m_isCreating before its first wait, and clicks are
  // ignored until it is cleared.
  connect(m_fab, &QToolButton::clicked, this, [this] {
    if (!m_isCreating) startDetached(createGroup(), QStringLiteral("createGroup"));
  });

  AppearanceWatch::attach(this, [this] { applyLook(); });
  refresh();
  // The first load starts once the screen stands on the navigator's stack.
  QMetaObject::invokeMethod(
      this, [this] { startDetached(loadContacts(), QStringLiteral("loadContacts")); }, Qt::QueuedConnection);
}

// Builds the scrolling form from top to bottom: name, search, chosen members, then either the
// empty notice or the list. It also sets m_formColumn, m_nameRow, m_emptyColumn and m_searchIcon,
// which applySpacing() uses without a check, so it has to run before the look is first applied.
QWidget* GroupCreationScreen::buildForm() {
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  m_formColumn = column;

  auto* name = new QHBoxLayout(m_nameSection);
  name->setContentsMargins(0, 0, 0, 0);
  m_nameRow = name;
  m_camera->setObjectName(QStringLiteral("groupPictureButton"));
  m_camera->setAccessibleName(QStringLiteral("Group picture"));
  name->addWidget(m_camera);
  auto* field = new QVBoxLayout;
  m_groupNameController->setPlaceholderText(QStringLiteral("Enter group name"));
  m_groupNameController->setMaxLength(group_rules::kNameLength);
  field->addWidget(m_groupNameController);
  // Filled by hand, because textChanged is sent only when the text changes and the field starts
  // out empty.
  m_counter->setText(group_rules::charactersLeft({}));
  m_counter->setAlignment(Qt::AlignRight);
  field->addWidget(m_counter);
  name->addLayout(field, 1);
  column->addWidget(m_nameSection);

  m_searchController->setPlaceholderText(QStringLiteral("Search members"));
  // The icon is left empty here; applySpacing() draws it in the right size.
  m_searchIcon = m_searchController->addAction(QIcon(), QLineEdit::LeadingPosition);
  column->addWidget(m_searchController);

  column->addWidget(m_membersCount);
  column->addWidget(m_selectedHeading);
  column->addWidget(m_chips);

  auto* empty = new QVBoxLayout(m_emptyList);
  m_emptyColumn = empty;
  empty->addWidget(m_emptyIcon, 0, Qt::AlignHCenter);
  empty->addWidget(m_emptyText);
  empty->addWidget(m_refresh, 0, Qt::AlignHCenter);
  column->addWidget(m_emptyList);

  column->addWidget(m_available);
  m_listBox->setObjectName(QStringLiteral("contactBox"));
  m_listBox->setAttribute(Qt::WA_StyledBackground);
  auto* box = new QVBoxLayout(m_listBox);
  // One pixel on each side keeps the list off the box's border, which applyLook() draws one pixel
  // wide.
  box->setContentsMargins(1, 1, 1, 1);
  m_list->setContactModel(m_model);
  box->addWidget(m_list);
  column->addWidget(m_listBox);
  column->addStretch(1);

  m_form->setWidget(content);
  m_form->setWidgetResizable(true);
  m_form->setFrameShape(QFrame::NoFrame);
  m_form->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  return m_form;
}

// Fetches the users and shows the form, or the error page if that fails or brings nobody. It
// serves the first load as well as Retry and Refresh, so it first drops the old error and shows
// the loading page.
QCoro::Task<> GroupCreationScreen::loadContacts() {
  if (!isStillShown()) co_return;
  m_isLoading = true;
  m_errorMessage.reset();
  refresh();
  // The handle is taken before the wait. From then on members are reached through self, and only
  // after a test, because the user may leave the page while the request runs.
  auto self = guarded(this);
  try {
    QList<Contact> contacts = co_await AuthApi::getAllUsersForGroup();
    if (!self.shown()) co_return;
    self->m_allContacts = contacts;
    self->m_filteredContacts = contacts;
    self->m_isLoading = false;
    // An empty answer counts as an error and offers Retry. Once a load has ended, the form's own
    // "No contacts found" thus stands for a search without a match.
    if (contacts.isEmpty()) self->m_errorMessage = QStringLiteral("No users found");
    logLine(QStringLiteral("Total users loaded for group: ") + QString::number(contacts.size()));
    self->refresh();
  } catch (const std::exception& error) {
    logLine(QStringLiteral("Error loading contacts: ") + failureText(error));
    // A C++ exception carries no trace of where it was raised; the line says so, as the other error logs do.
    logLine(QStringLiteral("Stack trace: not available"));
    if (!self.shown()) co_return;
    self->m_isLoading = false;
    self->m_errorMessage = QStringLiteral("Error loading users");
    self->refresh();
    self->showNotice(QStringLiteral("Error loading users: ") +
                         AppUtils::getCleanErrorMessage(error, QStringLiteral("Failed to load users")),
                     NoticeKind::Failure);
  }
  // Sent after a success and after a failure alike, but not when the page was left during the
  // request, as those paths return earlier.
  if (self) emit self->loadFinished();
}

// Filters the full list each time, not the last result, so shortening the query brings contacts
// back. The choice is held apart in m_selectedContacts: a chosen contact stays chosen while the
// search hides it.
void GroupCreationScreen::searchContacts(const QString& query) {
  m_filteredContacts = group_rules::searchContacts(m_allContacts, query);
  refresh();
}

// A click on a list row and a chip's close button both end here. The name section follows the
// choice: it appears with the first member and goes with the last.
void GroupCreationScreen::toggleContactSelection(const Contact& contact) {
  m_selectedContacts = group_rules::toggled(m_selectedContacts, contact);
  m_showGroupNameSection = !m_selectedContacts.isEmpty();
  rebuildChips();
  refresh();
}

// Checks the input, sends the request, then reports the outcome by a notice or the success dialog.
// The action button shows a ring from the request until the dialog is closed.
QCoro::Task<> GroupCreationScreen::createGroup() {
  const QString typed = m_groupNameController->text();
  // The request carries the trimmed name, while the dialog gets the text as typed: " Trip " is
  // sent as "Trip". A name of spaces alone is refused as empty.
  const QString name = typed.trimmed();
  // This return comes before m_isCreating is set, so there is nothing to undo. The button is
  // hidden while nobody is chosen, so a click on it ends here for want of a name.
  if (name.isEmpty() || m_selectedContacts.isEmpty()) {
    showErrorSnackBar(QStringLiteral("Group name & members required"));
    co_return;
  }
  m_isCreating = true;
  refresh();
  CreateGroupRequest request{.groupName = name};
  for (const Contact& contact : m_selectedContacts) request.memberIds.append(contact.chatId);
  auto self = guarded(this);
  // Carries the id out of the try block, so that the dialog is awaited outside it and only trouble
  // with the request itself is reported as "Failed to create group".
  std::optional<QString> createdId;
  try {
    const QString id = co_await AuthApi::createGroup(request.toJson());
    // An answer without an id is turned into an exception and takes the same path as a failed
    // request: log line, notice, no dialog.
    if (id.isEmpty()) throw MessageException(QStringLiteral("Invalid create group response"));
    createdId = id;
  } catch (const std::exception& error) {
    logLine(QStringLiteral("Create group error: ") + failureText(error));
    if (self.shown()) self->showErrorSnackBar(QStringLiteral("Failed to create group"));
  }
  if (!self.shown()) co_return;
  if (createdId) {
    QCoro::Task<> dialog = self->showSuccessDialog(typed, *createdId);
    co_await std::move(dialog);
    // The dialog step may have replaced this screen with the home page, so the handle is tested
    // again before the members are touched.
    if (!self) co_return;
  }
  // Reached after a failed request too: the check icon returns and the user can try again with the
  // name and members still in place.
  self->m_isCreating = false;
  self->refresh();
}

// The strings are taken by value on purpose: a coroutine keeps such parameters in its own frame,
// where they stay valid across the wait, while references could outlive what they point to.
QCoro::Task<> GroupCreationScreen::showSuccessDialog(QString groupName, QString groupId) {
  auto* dialog = new GroupCreatedDialog(groupName, groupId);
  Navigator::DialogOptions options;
  options.barrierDismissible = false;
  auto self = guarded(this);
  QCoro::Task<QVariant> shown = navigator()->showDialog(dialog, options);
  const QVariant answer = co_await std::move(shown);
  // Only OK answers true. An empty QVariant reads as false, so a dialog closed in another way
  // leaves the form as it was.
  if (!self.shown() || !answer.toBool()) co_return;
  // The form is emptied before the page changes. Clearing the field also sends textChanged, which
  // resets the counter.
  self->m_groupNameController->clear();
  self->m_selectedContacts.clear();
  self->m_showGroupNameSection = false;
  self->m_isCreating = false;
  self->rebuildChips();
  self->refresh();
  self->replaceAllWithHome();
}

void GroupCreationScreen::replaceAllWithHome() {
  if (Navigator* shownBy = navigator()) shownBy->replaceAll(QStringLiteral("/home"));
}

// Notices about creating a group stay for three seconds; the one from loadContacts() passes no
// duration and gets the default of showNotice().
void GroupCreationScreen::showErrorSnackBar(const QString& message) {
  showNotice(message, NoticeKind::Failure, kCreationNoticeDuration);
}

// Makes the chips anew from m_selectedContacts. Colours and sizes are fixed when a chip is made,
// so applyLook() calls this as well as each change of the choice.
void GroupCreationScreen::rebuildChips() {
  for (QWidget* chip : m_chips->findChildren<QWidget*>(QStringLiteral("selectionChip"), Qt::FindDirectChildrenOnly))
    delete chip;
  const bool dark = ThemeManager::instance().isDark();
  for (const Contact& contact : m_selectedContacts) {
    // The contact is captured by value, because toggleContactSelection() assigns a new list to
    // m_selectedContacts and a reference into the old one would not last.
    m_chipFlow->addWidget(
        selectionChip(contact, dark, fontScale(), [this, contact] { toggleContactSelection(contact); }));
  }
}

// Brings every widget whose state depends on the data in line with the members. It changes none of
// that data, so it can be called at any time and as often as needed; a handler that changes the
// state has to call it afterwards.
void GroupCreationScreen::refresh() {
  m_barRing->setVisible(m_isLoading);
  // Loading goes before an error, and an error before the form.
  if (m_isLoading)
    m_body->setCurrentWidget(m_loadingPage);
  else if (m_errorMessage)
    m_body->setCurrentWidget(m_errorPage);
  else
    m_body->setCurrentWidget(m_form);
  m_errorText->setText(m_errorMessage.value_or(QString()));
  m_nameSection->setVisible(m_showGroupNameSection);
  m_membersCount->setText(QStringLiteral("Members: ") + QString::number(m_selectedContacts.size()));
  m_selectedHeading->setVisible(!m_selectedContacts.isEmpty());
  m_chips->setVisible(!m_selectedContacts.isEmpty());
  const bool empty = m_filteredContacts.isEmpty();
  m_emptyList->setVisible(empty);
  m_available->setVisible(!empty);
  m_listBox->setVisible(!empty);
  m_available->setText(QStringLiteral("Select Members (") + QString::number(m_filteredContacts.size()) +
                       QStringLiteral(" available)"));
  // The model gets a new list only if it differs; a mere change of the choice, as after a click on
  // a row, updates the selection alone.
  if (m_model->contacts() != m_filteredContacts) m_model->setContacts(m_filteredContacts);
  m_model->setSelection(m_selectedContacts);
  // The list is made as tall as its content, so the form scrolls as a whole and not the list
  // within it. This has to follow setContacts(), since the height depends on the rows.
  m_list->setFixedHeight(m_list->contentHeight());
  m_fab->setVisible(!m_selectedContacts.isEmpty() && !m_isLoading);
  // While a group is being created the icon is removed and the ring takes its place on the button.
  m_fab->setIcon(m_isCreating ? QIcon() : AppIcon::icon(QStringLiteral("check"), Qt::white, scaled(24, fontScale())));
  m_fabRing->setVisible(m_isCreating);
  // The button lies over the page outside the layout, so it has to be kept on top of its siblings
  // and placed by hand.
  m_fab->raise();
  placeActionButton();
}

// Applies theme and font scale. The order matters at the end: applySpacing() sizes the gaps and
// buttons, rebuildChips() makes chips in the new look, and refresh() then measures the list at its
// new scale and places the resized action button.
void GroupCreationScreen::applyLook() {
  const ThemeData theme = AppTheme::current();
  const double scale = fontScale();
  QPalette page = palette();
  page.setColor(QPalette::Window, AppTheme::backgroundColor(theme.dark));
  setPalette(page);
  m_bar->setColours(theme.appBarBackground, theme.appBarForeground);
  // The title grows with the window, within limits: a width of 375 gives factor 1 and size 15, a
  // width of 300 would give 0.8 but is held at 0.85, and 600 is held at 1.3, which makes 19.5.
  const double titleFactor = std::clamp(window()->width() / 375.0, 0.85, 1.3);
  m_bar->setTitleFont(15 * titleFactor, QFont::Medium);
  // A colour left out is an invalid QColor, which stands for the normal text colour.
  auto styled = [&](QWidget* widget, double size, int weight = QFont::Normal, QColor colour = {}) {
    AppTextStyles::apply(widget, AppTextStyles::text(AppTextStyles::scale(this, size), weight,
                                                     colour.isValid() ? colour : AppTheme::getTextColor()));
  };
  styled(m_loadingText, 16);
  styled(m_errorText, 16);
  styled(m_emptyText, 16, QFont::Normal, AppTheme::getTextColor(false));
  styled(m_groupNameController, 16);
  styled(m_searchController, 15);
  styled(m_counter, 12, QFont::Normal, AppTheme::getTextColor(false));
  styled(m_membersCount, 16, QFont::DemiBold);
  styled(m_selectedHeading, 14, QFont::DemiBold, AppTheme::getTextColor(false));
  styled(m_available, 14, QFont::DemiBold, AppTheme::getTextColor(false));
  m_listBox->setStyleSheet(QStringLiteral("#contactBox { border: 1px solid %1; border-radius: 12px; background: %2; }")
                               .arg(theme.divider.name(QColor::HexArgb), AppTheme::getBackgroundColor(true).name()));
  m_list->setFontScale(scale);
  applySpacing(scale);
  rebuildChips();
  refresh();
}

void GroupCreationScreen::applySpacing(double scale) {
  // Spaces, icons and buttons grow with the user's font scale, as the texts do.
  const auto edge = [scale](double size) { return QSize(scaled(size, scale), scaled(size, scale)); };
  // The wide bottom margin lets the last row scroll clear of the action button: at scale 1 the
  // button takes 56 pixels plus a margin of 16, so 72 of the 96.
  m_formColumn->setContentsMargins(scaled(16, scale), scaled(16, scale), scaled(16, scale), scaled(96, scale));
  m_formColumn->setSpacing(scaled(12, scale));
  m_nameRow->setSpacing(scaled(12, scale));
  m_emptyColumn->setSpacing(scaled(8, scale));
  m_loadingGap->changeSize(0, scaled(16, scale), QSizePolicy::Minimum, QSizePolicy::Fixed);
  m_errorGaps[0]->changeSize(0, scaled(12, scale), QSizePolicy::Minimum, QSizePolicy::Fixed);
  m_errorGaps[1]->changeSize(0, scaled(16, scale), QSizePolicy::Minimum, QSizePolicy::Fixed);
  // A spacer's changeSize() takes effect only once its layout is invalidated; without these two
  // calls the old gaps would stay.
  m_loadingPage->layout()->invalidate();
  m_errorPage->layout()->invalidate();
  m_chipFlow->setSpacing(scaled(8, scale));
  m_errorIcon->setIconSize(48 * scale);
  m_emptyIcon->setIconSize(48 * scale);
  m_searchIcon->setIcon(AppIcon::icon(QStringLiteral("search"), AppTheme::grey(), scaled(20, scale)));
  styleBlueButton(m_retry, scale);
  styleBlueButton(m_refresh, scale);

  m_camera->setIcon(AppIcon::icon(QStringLiteral("camera_alt"), Qt::white, scaled(24, scale)));
  m_camera->setIconSize(edge(24));
  m_camera->setFixedSize(edge(56));
  // The radius is half of the button's side, 28 of 56, which makes it a circle.
  m_camera->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: none; border-radius: %2px; }")
                              .arg(AppTheme::grey().name())
                              .arg(scaled(28, scale)));

  m_fab->setIconSize(edge(24));
  m_fab->setFixedSize(edge(56));
  m_fab->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: none; border-radius: %2px; }")
                           .arg(kCreateBlue.name())
                           .arg(scaled(16, scale)));
  m_fabRing->setFixedSize(edge(24));
  // Centres the ring by hand: (56 - 24) / 2 = 16. All three sizes share the scale, so it holds at
  // others too: at 1.25 they are 70, 30 and 20. Change one and the others must follow.
  m_fabRing->move(scaled(16, scale), scaled(16, scale));
}

void GroupCreationScreen::resizeEvent(QResizeEvent* event) {
  Page::resizeEvent(event);
  placeActionButton();
}

// Sets the button into the lower right corner. On a page of 400 by 800 at scale 1 it goes to 400 -
// 56 - 16 = 328 and 800 - 56 - 16 = 728. It reads the button's present size, so it has to run
// after a change of size as well as after a resize of the page.
void GroupCreationScreen::placeActionButton() {
  const int margin = scaled(16, fontScale());
  m_fab->move(width() - m_fab->width() - margin, height() - m_fab->height() - margin);
}
