/*
 * Builds a full page that narrows a list of group members as the user types and hands the chosen
 * member's user id back through the navigator. Each edit of the query goes to the list model
 * first, and refresh() then reads the model's row count to pick between the list and the "No
 * members found" panel. Leaving by the back button gives the navigator no result, while a tap on a
 * row passes the id along.
 */
#include "group/member_search_delegate.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "lists/group_member_list_model.h"
#include "lists/group_member_list_view.h"
#include "look/app_icon.h"
#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "look/appearance_watch.h"
#include "look/theme_manager.h"
#include "navigation/navigator.h"
#include "widgets/plain_label.h"

MemberSearchDelegate::MemberSearchDelegate(QList<GroupMembersList> members, QWidget* parent)
    : Page(parent),
      m_back(new QToolButton),
      m_query(new QLineEdit),
      m_clear(new QToolButton),
      m_model(new GroupMemberListModel(this)),
      m_list(new GroupMemberListView(GroupMemberListView::Kind::SearchPage)),
      m_empty(new QWidget),
      m_emptyText(new PlainLabel(QStringLiteral("No members found"))) {
  setObjectName(QStringLiteral("memberSearchPage"));
  setAutoFillBackground(true);
  m_model->setFallbackName(QStringLiteral("Unknown"));
  m_model->setMembers(std::move(members));
  m_list->setMemberModel(m_model);

  auto* bar = new QWidget;
  bar->setObjectName(QStringLiteral("memberSearchBar"));
  bar->setAttribute(Qt::WA_StyledBackground);
  // The id selector keeps the blue on the bar itself; a bare background rule would also reach the
  // buttons and the field inside it.
  bar->setStyleSheet(QStringLiteral("#memberSearchBar { background: %1; }").arg(AppTheme::blue().name()));
  bar->setFixedHeight(56);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(4, 0, 4, 0);
  for (auto [button, icon] : {std::pair{m_back, "arrow_back"}, std::pair{m_clear, "close"}}) {
    button->setIcon(AppIcon::icon(QString::fromLatin1(icon), Qt::white, 24));
    button->setIconSize(QSize(24, 24));
    button->setAutoRaise(true);
    button->setFixedSize(48, 48);
    button->setCursor(Qt::PointingHandCursor);
  }
  m_back->setAccessibleName(QStringLiteral("Back"));
  m_clear->setAccessibleName(QStringLiteral("Clear"));
  m_query->setPlaceholderText(QStringLiteral("Search"));
  m_query->setStyleSheet(QStringLiteral("QLineEdit { color: white; background: transparent; border: none; }"));
  QPalette hint = m_query->palette();
  hint.setColor(QPalette::PlaceholderText, AppTheme::withOpacity(Qt::white, 0.7));
  hint.setColor(QPalette::Text, Qt::white);
  m_query->setPalette(hint);
  row->addWidget(m_back);
  row->addWidget(m_query, 1);
  row->addWidget(m_clear);

  auto* empty = new QVBoxLayout(m_empty);
  empty->addStretch(1);
  empty->addWidget(new AppIcon(QStringLiteral("search_off"), AppTheme::grey(), 80), 0, Qt::AlignHCenter);
  empty->addSpacing(12);
  m_emptyText->setAlignment(Qt::AlignCenter);
  empty->addWidget(m_emptyText);
  empty->addStretch(1);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(bar);
  // The list and the empty panel share the same stretch, and a hidden widget takes no room in a
  // layout, so whichever one refresh() shows fills the space below the bar.
  column->addWidget(m_list, 1);
  column->addWidget(m_empty, 1);

  connect(m_back, &QToolButton::clicked, this, [this] {
    if (Navigator* shownBy = navigator()) shownBy->remove(this);
  });
  // Clearing changes the text, so the handler below runs too: it resets the model's query and
  // hides this button again.
  connect(m_clear, &QToolButton::clicked, m_query, &QLineEdit::clear);
  connect(m_query, &QLineEdit::textChanged, this, [this](const QString& query) {
    m_model->setQuery(query);
    refresh();
  });
  connect(m_list, &GroupMemberListView::memberActivated, this, [this](int row) {
    // A member without a user id still closes the page, with an empty string as the result.
    const QString userId = m_model->memberAt(row).userId.value_or(QString());
    if (Navigator* shownBy = navigator()) shownBy->remove(this, userId);
  });
  // A tap on the picture is forwarded as a tap on the row, so both choose the member.
  connect(m_list, &GroupMemberListView::avatarActivated, m_list, &GroupMemberListView::memberActivated);
  AppearanceWatch::attach(this, [this] {
    const double scale = ThemeManager::instance().fontScale();
    QPalette page = palette();
    page.setColor(QPalette::Window, AppTheme::backgroundColor(AppTheme::current().dark));
    setPalette(page);
    const int width = window()->width();
    // A window 599 wide is narrow, 600 to 1199 is neither, and 1200 is wide.
    m_list->setLook({.narrow = width < 600, .wide = width >= 1200, .fontScale = scale});
    m_query->setFont(AppTextStyles::text(18).font);
    AppTextStyles::apply(m_emptyText, AppTextStyles::text(16, QFont::Normal, AppTheme::grey()));
  });
  // textChanged has not fired yet, so the first state has to be set here.
  refresh();
}

// isHidden() reads the panel's own flag, so the answer holds even while the page itself is not on
// screen, where isVisible() would be false.
bool MemberSearchDelegate::showsNoMatches() const { return !m_empty->isHidden(); }

void MemberSearchDelegate::refresh() {
  const bool none = m_model->rowCount() == 0;
  m_list->setVisible(!none);
  m_empty->setVisible(none);
  m_clear->setVisible(!m_query->text().isEmpty());
}
