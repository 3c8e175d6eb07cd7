/*
 * Runs a dialog that looks up the phone number entered in its field and closes with the id of the
 * user found. NumberLookup is given the field and holds the search state; its changed signal leads
 * to refresh(), which works out the visible state anew from foundUserId() and lookupError(). Those
 * two read the same outcome and are never both set, so at most one of the two boxes shows. Closing
 * goes through closeWith(), with an empty value for Cancel and the user id for Add.
 */
#include "group/add_member_dialog.h"

#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "home/number_lookup.h"
#include "look/app_icon.h"
#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "look/notice_kind.h"
#include "widgets/app_utils.h"
#include "widgets/plain_label.h"
#include "widgets/progress_ring.h"
#include "widgets/shown_text.h"

namespace {

const QColor kFoundMark = QColor::fromRgba(0xFF34B7F1);

// Builds one of the two coloured message boxes around labels the caller made. Their fonts must
// already be set, because the minimum heights below are taken from them.
QWidget* box(const QString& name, const QString& fill, const QString& border, QLabel* title, QLabel* text) {
  auto* widget = new QWidget;
  widget->setObjectName(name);
  widget->setAttribute(Qt::WA_StyledBackground);
  // The selector names this one widget, so the border and background do not spread to the labels
  // inside; `name` therefore has to be the object name set above.
  widget->setStyleSheet(
      QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: 8px; }").arg(name, fill, border));
  auto* column = new QVBoxLayout(widget);
  column->setContentsMargins(12, 8, 12, 8);
  column->addWidget(title);
  column->addWidget(text);
  text->setWordWrap(true);
  // The box appears after the dialog took its size: it keeps room for both lines.
  for (QLabel* label : {title, text}) label->setMinimumHeight(QFontMetrics(label->font()).height());
  // Two line heights, 8 + 8 of vertical margins, the gap between the labels and 1 + 1 of border.
  // Lines of 16 and 19 pixels with a gap of 6 give 16 + 19 + 16 + 6 + 2 = 59.
  widget->setMinimumHeight(title->minimumHeight() + text->minimumHeight() + 16 + column->spacing() + 2);
  return widget;
}

}  // namespace

AddMemberDialog::AddMemberDialog(QWidget* parent)
    : RoundedDialog(16, parent),
      m_number(new QLineEdit),
      m_lookup(new NumberLookup(m_number)),
      m_ring(new ProgressRing(AppTheme::blue(), 2)),
      m_check(new AppIcon(QStringLiteral("check_circle"), kFoundMark, 22)),
      m_foundName(new PlainLabel),
      m_errorMessage(new PlainLabel),
      m_cancel(new QPushButton(QStringLiteral("Cancel"))),
      m_add(new QPushButton(QStringLiteral("Add"))) {
  setObjectName(QStringLiteral("addMemberDialog"));
  const ThemeData theme = AppTheme::current();
  auto* title = new PlainLabel(QStringLiteral("Add Member"));
  AppTextStyles::apply(title, AppTextStyles::text(18, QFont::Bold, AppTheme::blue()));
  auto* instruction = new PlainLabel(QStringLiteral("Enter the phone number of registered user"));
  instruction->setWordWrap(true);
  AppTextStyles::apply(instruction, AppTextStyles::text(14, QFont::Normal, AppTheme::getTextColor(false)));
  auto* label = new PlainLabel(QStringLiteral("Phone Number"));
  AppTextStyles::apply(label, AppTextStyles::text(13, QFont::Medium, AppTheme::blue()));
  m_number->setPlaceholderText(QStringLiteral("Enter 10 digit mobile number"));
  m_number->setAccessibleName(QStringLiteral("Phone Number"));
  m_number->addAction(AppIcon::icon(QStringLiteral("phone"), AppTheme::blue(), 20), QLineEdit::LeadingPosition);
  m_number->setFont(AppTextStyles::text(16).font);
  m_ring->setFixedSize(20, 20);
  auto* counter = new PlainLabel;
  counter->setObjectName(QStringLiteral("numberCounter"));
  AppTextStyles::apply(counter, AppTextStyles::text(12, QFont::Normal, AppTheme::getTextColor(false)));
  counter->setAlignment(Qt::AlignRight);

  auto* foundTitle = new PlainLabel(QStringLiteral("User Found"));
  AppTextStyles::apply(foundTitle, AppTextStyles::text(13, QFont::DemiBold, AppTheme::green()));
  AppTextStyles::apply(m_foundName, AppTextStyles::text(15, QFont::Normal, AppTheme::getTextColor()));
  m_found =
      box(QStringLiteral("foundBox"), theme.dark ? QStringLiteral("rgba(76, 175, 80, 40)") : QStringLiteral("#E8F5E9"),
          AppTheme::green().name(), foundTitle, m_foundName);
  auto* errorTitle = new PlainLabel(QStringLiteral("Error"));
  AppTextStyles::apply(errorTitle, AppTextStyles::text(13, QFont::DemiBold, AppTheme::orange()));
  AppTextStyles::apply(m_errorMessage, AppTextStyles::text(14, QFont::Normal, AppTheme::getTextColor()));
  m_error =
      box(QStringLiteral("errorBox"), theme.dark ? QStringLiteral("rgba(255, 152, 0, 40)") : QStringLiteral("#FFF3E0"),
          AppTheme::orange().name(), errorTitle, m_errorMessage);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(24, 24, 24, 16);
  column->setSpacing(10);
  auto* titleRow = new QHBoxLayout;
  titleRow->addWidget(new AppIcon(QStringLiteral("person_add"), AppTheme::blue(), 24));
  titleRow->addWidget(title, 1);
  column->addLayout(titleRow);
  column->addWidget(instruction);
  column->addWidget(label);
  auto* fieldRow = new QHBoxLayout;
  fieldRow->addWidget(m_number, 1);
  fieldRow->addWidget(m_ring);
  fieldRow->addWidget(m_check);
  column->addLayout(fieldRow);
  column->addWidget(counter);
  column->addWidget(m_found);
  column->addWidget(m_error);
  auto* actions = new QHBoxLayout;
  actions->addStretch(1);
  actions->addWidget(m_cancel);
  actions->addWidget(m_add);
  column->addLayout(actions);
  for (QPushButton* button : {m_cancel, m_add}) button->setCursor(Qt::PointingHandCursor);
  m_cancel->setStyleSheet(
      QStringLiteral("QPushButton { color: %1; background: transparent; border: none; padding: 8px 16px; }")
          .arg(AppTheme::grey().name()));
  m_add->setStyleSheet(
      QStringLiteral("QPushButton { color: white; background: %1; border: none; border-radius: 8px; "
                     "padding: 8px 16px; } QPushButton:disabled { color: #9E9E9E; background: #E0E0E0; }")
          .arg(AppTheme::blue().name()));
  setFixedWidth(340);

  // The counter is also the connection's context object, so the connection ends with the label it
  // captured.
  connect(m_number, &QLineEdit::textChanged, counter, [counter](const QString& text) {
    counter->setText(QStringLiteral("%1/%2").arg(text.size()).arg(NumberLookup::kDigits));
  });
  counter->setText(QStringLiteral("0/%1").arg(NumberLookup::kDigits));
  connect(m_lookup, &NumberLookup::changed, this, &AddMemberDialog::refresh);
  // Enter with a user found adds them, in the field too: the dialog layer
  // presses the default button for a key no widget of the card takes.
  m_add->setDefault(true);
  connect(m_cancel, &QPushButton::clicked, this, [this] { closeWith({}); });
  connect(m_add, &QPushButton::clicked, this, [this] {
    // Asked again at the click, with the same condition refresh() uses to enable the button, so
    // the id passed on comes from the lookup as it stands now.
    const std::optional<QString> userId = foundUserId();
    if (userId && !m_lookup->isSearching()) closeWith(*userId);
  });
  refresh();
}

bool AddMemberDialog::isSearching() const { return m_lookup->isSearching(); }

// Empty while there is no outcome, when the answer was unreadable and when no user was found. The
// order matters: the outcome is tested before it is dereferenced, and the result of an unreadable
// one is not looked at.
std::optional<QString> AddMemberDialog::foundUserId() const {
  const auto& outcome = m_lookup->outcome();
  if (!outcome || outcome->unreadable || !outcome->result.found) return std::nullopt;
  return outcome->result.userId;
}

// No outcome and a found user both mean no error. Otherwise the text depends on the case: an
// unreadable answer gives the general sentence, and a user not found gives the answer's own
// "message" after cleaning, or "User not found" when that field is missing or not a string.
std::optional<QString> AddMemberDialog::lookupError() const {
  const auto& outcome = m_lookup->outcome();
  if (!outcome) return std::nullopt;
  if (outcome->unreadable) return QStringLiteral("Something went wrong. Please try again.");
  if (outcome->result.found) return std::nullopt;
  const QJsonValue message = outcome->answer.value(QStringLiteral("message"));
  const QString fallback = QStringLiteral("User not found");
  return message.isString() ? AppUtils::getCleanErrorMessage(message.toString(), fallback) : fallback;
}

QString AddMemberDialog::foundText() const {
  // isHidden() tells whether refresh() switched the box off; isVisible() would also be false while
  // the dialog itself is not on screen.
  return m_found->isHidden() ? QString() : QStringLiteral("User Found\n") + m_foundName->text();
}

QString AddMemberDialog::errorText() const {
  return m_error->isHidden() ? QString() : QStringLiteral("Error\n") + m_errorMessage->text();
}

// During a search the check mark is hidden and Add is disabled, even if an outcome is still held;
// the boxes follow the outcome alone.
void AddMemberDialog::refresh() {
  const bool searching = m_lookup->isSearching();
  const std::optional<QString> userId = foundUserId();
  const std::optional<QString> error = lookupError();
  m_ring->setVisible(searching);
  m_check->setVisible(!searching && userId.has_value());
  m_found->setVisible(userId.has_value());
  // A set userId means an outcome exists, which is what allows dereferencing it here.
  m_foundName->setText(userId ? m_lookup->outcome()->result.name : QString());
  m_error->setVisible(error.has_value());
  m_errorMessage->setText(shown_text::bounded(error.value_or(QString())));
  // The empty style sheet takes the failure-coloured border off again once there is no error.
  m_number->setStyleSheet(
      error ? QStringLiteral("QLineEdit { border: 1px solid %1; }").arg(noticeColour(NoticeKind::Failure).name())
            : QString());
  m_add->setEnabled(userId.has_value() && !searching);
}
