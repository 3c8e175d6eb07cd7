/*
 * Builds the dialog that asks for a new group name and hands the result to whoever opened it. The
 * field drives the counter on each change, and both Return and the save button go through save(),
 * the one place where a name is checked. Closing with an empty value means cancelled, which the
 * group page relies on when it reads the result, so a blank name must not get past save().
 */
#include "group/group_name_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "group/group_rules.h"
#include "look/app_icon.h"
#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "look/notice_kind.h"
#include "widgets/plain_label.h"

GroupNameDialog::GroupNameDialog(const QString& currentTitle, QWidget* parent)
    : RoundedDialog(16, parent),
      m_field(new QLineEdit(currentTitle.left(group_rules::kNameLength))),
      m_counter(new PlainLabel),
      m_validation(new PlainLabel(QStringLiteral("Group name cannot be empty"))),
      m_cancel(new QPushButton(QStringLiteral("Cancel"))),
      m_save(new QPushButton(QStringLiteral("Save"))) {
  setObjectName(QStringLiteral("groupNameDialog"));
  auto* title = new PlainLabel(QStringLiteral("Edit Group Name"));
  AppTextStyles::apply(title, AppTextStyles::text(18, QFont::Bold, AppTheme::blue()));
  auto* label = new PlainLabel(QStringLiteral("Group Name"));
  AppTextStyles::apply(label, AppTextStyles::text(13, QFont::Medium, AppTheme::blue()));
  m_field->setMaxLength(group_rules::kNameLength);
  m_field->setAccessibleName(QStringLiteral("Group Name"));
  m_field->addAction(AppIcon::icon(QStringLiteral("group"), AppTheme::blue(), 20), QLineEdit::LeadingPosition);
  m_field->setFont(AppTextStyles::text(16).font);
  m_field->setStyleSheet(QStringLiteral("QLineEdit:focus { border: 2px solid %1; }").arg(AppTheme::blue().name()));
  AppTextStyles::apply(m_counter, AppTextStyles::text(12, QFont::Normal, AppTheme::getTextColor(false)));
  m_counter->setAlignment(Qt::AlignRight);
  AppTextStyles::apply(m_validation, AppTextStyles::text(12, QFont::Normal, noticeColour(NoticeKind::Failure)));
  // Hidden until save() refuses a name; it shares its row with the counter.
  m_validation->hide();

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(24, 24, 24, 16);
  column->setSpacing(8);
  auto* titleRow = new QHBoxLayout;
  titleRow->addWidget(new AppIcon(QStringLiteral("edit"), AppTheme::blue(), 24));
  titleRow->addWidget(title, 1);
  column->addLayout(titleRow);
  column->addSpacing(8);
  column->addWidget(label);
  column->addWidget(m_field);
  auto* under = new QHBoxLayout;
  under->addWidget(m_validation, 1);
  under->addWidget(m_counter);
  column->addLayout(under);
  auto* actions = new QHBoxLayout;
  actions->addStretch(1);
  actions->addWidget(m_cancel);
  actions->addWidget(m_save);
  column->addLayout(actions);
  for (QPushButton* button : {m_cancel, m_save}) button->setCursor(Qt::PointingHandCursor);
  m_cancel->setStyleSheet(
      QStringLiteral("QPushButton { color: %1; background: transparent; border: none; padding: 8px 16px; }")
          .arg(AppTheme::grey().name()));
  m_save->setStyleSheet(QStringLiteral("QPushButton { color: white; background: %1; border: none; border-radius: 8px; "
                                       "padding: 8px 16px; }")
                            .arg(AppTheme::blue().name()));
  setFixedWidth(340);

  // Counts the text as typed, blanks included: two blanks around a four-letter name show 6/50,
  // though save() passes on only the four letters.
  auto count = [this] {
    m_counter->setText(QStringLiteral("%1/%2").arg(m_field->text().size()).arg(group_rules::kNameLength));
  };
  // Run once by hand, because textChanged reports only later changes and the counter would start
  // empty.
  count();
  connect(m_field, &QLineEdit::textChanged, this, count);
  connect(m_field, &QLineEdit::returnPressed, this, &GroupNameDialog::save);
  // The empty value is what tells the caller that nothing is to be renamed.
  connect(m_cancel, &QPushButton::clicked, this, [this] { closeWith({}); });
  connect(m_save, &QPushButton::clicked, this, &GroupNameDialog::save);
}

void GroupNameDialog::showEvent(QShowEvent* event) {
  RoundedDialog::showEvent(event);
  // This focus reason leaves the text unselected, so the first key typed does not replace the
  // current name.
  m_field->setFocus(Qt::OtherFocusReason);
}

// Asks isHidden() and not isVisible(), so the answer depends on the label's own state and not on
// whether the dialog is on the screen.
QString GroupNameDialog::validationText() const { return m_validation->isHidden() ? QString() : m_validation->text(); }

void GroupNameDialog::save() {
  const QString name = m_field->text().trimmed();
  // A refused name leaves the dialog open with the text untouched, ready to be corrected.
  if (name.isEmpty()) {
    m_validation->show();
    return;
  }
  closeWith(name);
}
