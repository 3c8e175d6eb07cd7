/*
 * Tells the user that a group exists and waits for OK. The constructor builds the whole dialog at
 * a fixed width, with one helper for its four texts, and the button closes it with true, the
 * answer GroupCreationScreen needs before it clears its form and goes home.
 */
#include "group/group_created_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "group/group_rules.h"
#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "look/theme_manager.h"
#include "widgets/plain_label.h"

GroupCreatedDialog::GroupCreatedDialog(const QString& groupName, const QString& groupId, QWidget* parent)
    : RoundedDialog(16, parent), m_ok(new QPushButton(QStringLiteral("OK"))) {
  setObjectName(QStringLiteral("groupCreatedDialog"));
  // The look is read once, when the dialog opens.
  const ThemeData theme = AppTheme::current();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(24, 24, 24, 16);
  column->setSpacing(10);
  // The texts can be selected, so the shown id can be copied from the dialog, and they wrap, since
  // the width is fixed and a group name may be long.
  auto add = [&](const QString& text, double size, int weight, bool italic) {
    auto* label = new PlainLabel(text);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    TextStyle style = AppTextStyles::text(size, weight, AppTheme::getTextColor());
    style.font.setItalic(italic);
    AppTextStyles::apply(label, style);
    column->addWidget(label);
  };
  add(QStringLiteral("Group Created Successfully"), 18, QFont::Bold, false);
  add(QStringLiteral("Group Name: ") + groupName, 15, QFont::Normal, false);
  add(QStringLiteral("Group ID: ") + group_rules::shortenedId(groupId), 15, QFont::Normal, false);
  add(QStringLiteral("You can now start chatting in this group."), 14, QFont::Normal, true);
  auto* actions = new QHBoxLayout;
  actions->addStretch(1);
  actions->addWidget(m_ok);
  column->addLayout(actions);
  m_ok->setCursor(Qt::PointingHandCursor);
  m_ok->setStyleSheet(
      QStringLiteral("QPushButton { color: %1; background: transparent; border: none; padding: 8px 16px; }")
          .arg(theme.primary.name()));
  setFixedWidth(320);
  connect(m_ok, &QPushButton::clicked, this, [this] { closeWith(true); });
}

// Reads the texts back from the labels themselves, in the order the constructor added them; the OK
// button is no QLabel and is left out.
QString GroupCreatedDialog::shownText() const {
  QStringList lines;
  for (const QLabel* label : findChildren<QLabel*>()) lines.append(label->text());
  return lines.join(QLatin1Char('\n'));
}
