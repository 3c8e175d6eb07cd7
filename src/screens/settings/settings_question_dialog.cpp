/*
 * Lays out a question as a heading row, a wrapping text and a row with two text buttons, and turns
 * a click into the dialog's result through closeWith. The constructor builds everything, with the
 * icon hidden until showWarningIcon is called. sizeHint then works out a width from the buttons
 * and a height from that width, so long labels and wrapped texts both fit.
 */
#include "settings/settings_question_dialog.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "look/app_icon.h"
#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "widgets/plain_label.h"

namespace {
const QColor kRefusalGrey = QColor::fromRgba(0xFF757575);
constexpr int kQuestionWidth = 360;

void styleTextButton(QPushButton* button, const QColor& colour, double size) {
  button->setFlat(true);
  button->setCursor(Qt::PointingHandCursor);
  // QColor::name() gives #rrggbb, so an alpha value in the colour does not reach the style sheet.
  button->setStyleSheet(
      QStringLiteral("QPushButton { color: %1; background: transparent; border: none; padding: 8px 12px; }")
          .arg(colour.name()));
  button->setFont(AppTextStyles::text(size, QFont::Medium).font);
}
}  // namespace

SettingsQuestionDialog::SettingsQuestionDialog(const QString& title, const QString& text, const QString& refusal,
                                               const QString& answer, const QColor& answerColour, Sizes sizes,
                                               QWidget* parent)
    : RoundedDialog(16, parent),
      m_title(new PlainLabel(title)),
      m_text(new PlainLabel(text)),
      m_refusal(new QPushButton(refusal)),
      m_answer(new QPushButton(answer)),
      m_icon(new AppIcon(QStringLiteral("warning"), answerColour, 28)) {
  m_title->setWordWrap(true);
  m_text->setWordWrap(true);
  // A hidden widget takes no room in a layout, so the title starts at the left margin unless the
  // icon is shown.
  m_icon->hide();
  AppTextStyles::apply(m_title, AppTextStyles::text(sizes.title, QFont::DemiBold, AppTheme::getTextColor()));
  AppTextStyles::apply(m_text, AppTextStyles::text(sizes.text, QFont::Normal, AppTheme::getTextColor(false)));
  styleTextButton(m_refusal, kRefusalGrey, sizes.refusal);
  styleTextButton(m_answer, answerColour, sizes.answer);

  auto* heading = new QHBoxLayout;
  heading->setSpacing(10);
  heading->addWidget(m_icon);
  heading->addWidget(m_title, 1);
  m_actions = new QHBoxLayout;
  // The stretch comes first and pushes both buttons to the right edge.
  m_actions->addStretch(1);
  m_actions->addWidget(m_refusal);
  m_actions->addWidget(m_answer);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(24, 24, 24, 16);
  column->addLayout(heading);
  column->addSpacing(12);
  column->addWidget(m_text);
  column->addSpacing(20);
  column->addLayout(m_actions);

  connect(m_refusal, &QPushButton::clicked, this, [this] { closeWith(false); });
  // The dialog opens on its answer, and Enter gives it, as the other questions do.
  m_answer->setDefault(true);
  connect(m_answer, &QPushButton::clicked, this, [this] { closeWith(true); });
}

void SettingsQuestionDialog::showWarningIcon() { m_icon->show(); }

QSize SettingsQuestionDialog::sizeHint() const {
  // Wider only where the two answers in a large font need it; the text wraps in what is left.
  const QMargins margins = layout()->contentsMargins();
  // The side margins add 24 + 24 = 48: buttons needing 300 give 348, so 360 stands, while buttons
  // needing 340 give 388, which wins.
  const int width = std::max(kQuestionWidth, m_actions->minimumSize().width() + margins.left() + margins.right());
  // The wrapping labels make the height depend on the width, so it is asked for the width just
  // chosen.
  return {width, layout()->heightForWidth(width)};
}
