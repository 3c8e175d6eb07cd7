/*
 * Builds a fixed-width question dialog with a Cancel button and one answer button in the caller's
 * colour. The constructor styles the widgets and lays them out, then ties Cancel to closing with
 * false and the answer to closing with true. A caller can wait for that result or listen to the
 * answer button's click directly.
 */
#include "home/home_question_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "widgets/plain_label.h"

HomeQuestionDialog::HomeQuestionDialog(const QString& title, const QString& text, const QString& answer,
                                       const QColor& answerColour, QWidget* parent)
    : RoundedDialog(16, parent),
      m_title(new PlainLabel(title)),
      m_text(new PlainLabel(text)),
      m_cancel(new QPushButton(QStringLiteral("Cancel"))),
      m_answer(new QPushButton(answer)) {
  m_text->setWordWrap(true);
  AppTextStyles::apply(m_title, AppTextStyles::text(20, QFont::DemiBold, AppTheme::getTextColor()));
  AppTextStyles::apply(m_text, AppTextStyles::text(15, QFont::Normal, AppTheme::getTextColor(false)));
  m_cancel->setFlat(true);
  m_cancel->setCursor(Qt::PointingHandCursor);
  m_cancel->setStyleSheet(
      QStringLiteral("QPushButton { color: #9E9E9E; background: transparent; border: none; "
                     "padding: 8px 16px; }"));
  m_answer->setCursor(Qt::PointingHandCursor);
  // name() gives the colour as #rrggbb, so pure red becomes #ff0000 and any transparency is
  // dropped.
  m_answer->setStyleSheet(
      QStringLiteral(
          "QPushButton { color: white; background: %1; border: none; border-radius: 8px; padding: 8px 20px; }")
          .arg(answerColour.name()));
  for (QPushButton* button : {m_cancel, m_answer}) button->setFont(AppTextStyles::text(15, QFont::DemiBold).font);

  // The widgets were created without a parent; adding them to this layout makes the dialog their
  // owner.
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(24, 24, 24, 16);
  column->addWidget(m_title);
  column->addSpacing(12);
  column->addWidget(m_text);
  column->addSpacing(20);
  auto* actions = new QHBoxLayout;
  actions->addStretch(1);
  actions->addWidget(m_cancel);
  actions->addWidget(m_answer);
  column->addLayout(actions);
  setFixedWidth(340);

  // Enter confirms the question unless another button has the focus.
  m_answer->setDefault(true);
  connect(m_cancel, &QPushButton::clicked, this, [this] { closeWith(false); });
  connect(m_answer, &QPushButton::clicked, this, [this] { closeWith(true); });
}
