/*
 * Sets up a line edit for a short code: the constructor fixes length, hint and icon slot, and
 * applyLook fills in font, colours and icon and can be called again when the look changes.
 */
#include "settings/code_entry_field.h"

#include <QAction>

#include "look/app_icon.h"
#include "look/app_text_styles.h"
#include "look/app_theme.h"

namespace {
constexpr double kLetterSpacing = 6;
}

CodeEntryField::CodeEntryField(QWidget* parent) : QLineEdit(parent) {
  setMaxLength(kMaximumLength);
  setAlignment(Qt::AlignCenter);
  setPlaceholderText(QStringLiteral("******"));
  setInputMethodHints(Qt::ImhDigitsOnly);
  // This must stay the field's first action: applyLook finds the icon slot through
  // actions().constFirst().
  addAction(new QAction(this), QLineEdit::LeadingPosition);
  setMinimumHeight(52);
}

void CodeEntryField::applyLook(double size, const QColor& colour, const QColor& iconColour) {
  QFont font = AppTextStyles::text(size, QFont::Bold).font;
  font.setLetterSpacing(QFont::AbsoluteSpacing, kLetterSpacing);
  setFont(font);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Text, colour);
  setPalette(palette);
  actions().constFirst()->setIcon(AppIcon::icon(QStringLiteral("lock"), iconColour, 22));
  // The style sheet repeats the text colour given to the palette. HexArgb keeps the alpha of the
  // border and text colours, which a plain name() would drop.
  setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid %1; border-radius: 12px; padding: 8px; color: %2; }"
                               "QLineEdit:focus { border: 2px solid %3; }")
                    .arg(AppTheme::current().inputBorder.name(QColor::HexArgb), colour.name(QColor::HexArgb),
                         AppTheme::blue().name()));
}
