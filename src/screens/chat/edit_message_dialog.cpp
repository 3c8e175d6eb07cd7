/*
 * Builds a small question that lets the user change one message's text and reports how it ended.
 * The constructor lays out title, hint, field and buttons from one scale, then wires the signals.
 * Typing is passed on through textEdited, and both buttons end in closeWith, which hands the
 * result to the navigator that shows the dialog. The edited text is not part of that result, so a
 * caller takes it from the signal or the field.
 */
#include "chat/edit_message_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include "look/app_icon.h"
#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "navigation/navigator.h"
#include "widgets/plain_label.h"

EditMessageDialog::EditMessageDialog(const QString& text, int windowWidth, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("editMessageDialog"));
  // Fixed sizes from 900 up; below, they follow the width of a 375-wide phone.
  // The texts grow with the font scale too, as every text does.
  const double scale = windowWidth >= 900 ? 1.0 : windowWidth / 375.0;
  // The icon and style sheets below take their colors once, here; paintEvent asks for the theme
  // again on every paint.
  const ThemeData theme = AppTheme::current();
  auto* column = new QVBoxLayout(this);
  // int() cuts the fraction off: a 600-wide window gives scale 1.6, so margins of 32, a bottom of
  // 22 (from 22.4) and a dialog 512 wide.
  column->setContentsMargins(int(20 * scale), int(20 * scale), int(20 * scale), int(14 * scale));
  column->setSpacing(int(12 * scale));

  auto* titleRow = new QHBoxLayout;
  auto* icon = new PlainLabel(this);
  icon->setPixmap(AppIcon::icon(QStringLiteral("edit"), theme.primary, int(22 * scale)).pixmap(int(22 * scale)));
  auto* title = new PlainLabel(QStringLiteral("Edit Message"), this);
  title->setFont(AppTextStyles::text(18 * scale, QFont::Bold).font);
  title->setStyleSheet(QStringLiteral("color:%1;").arg(theme.primary.name()));
  titleRow->addWidget(icon);
  titleRow->addWidget(title, 1);
  column->addLayout(titleRow);

  auto* message = new PlainLabel(QStringLiteral("Update your message below"), this);
  message->setFont(AppTextStyles::text(14 * scale).font);
  message->setWordWrap(true);  // at the largest font scales it is wider than the dialog
  column->addWidget(message);
  auto* label = new PlainLabel(QStringLiteral("Message"), this);
  label->setFont(AppTextStyles::text(12 * scale).font);
  column->addWidget(label);
  // The text goes in before textChanged is connected, so filling the field does not emit
  // textEdited.
  m_field = new QLineEdit(text, this);
  m_field->setObjectName(QStringLiteral("editField"));
  m_field->setPlaceholderText(QStringLiteral("Type your message here..."));
  m_field->setFont(AppTextStyles::text(15 * scale).font);
  label->setBuddy(m_field);
  column->addWidget(m_field);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
  m_cancel->setFlat(true);
  m_update = new QPushButton(QStringLiteral("Update"), this);
  m_update->setDefault(true);  // Enter in the field updates
  m_update->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:%2;border-radius:6px;padding:6px 16px;}")
                              .arg(theme.primary.name(), theme.onPrimary.name()));
  buttons->addWidget(m_cancel);
  buttons->addWidget(m_update);
  column->addLayout(buttons);
  setFixedWidth(int(320 * scale));

  // textChanged also reports changes made by code through setText, unlike QLineEdit's own
  // textEdited, which reports typing only.
  connect(m_field, &QLineEdit::textChanged, this, &EditMessageDialog::textEdited);
  connect(m_cancel, &QPushButton::clicked, this, [this] { closeWith(kCancel); });
  connect(m_update, &QPushButton::clicked, this, [this] { closeWith(kUpdate); });
}

void EditMessageDialog::closeWith(const QString& result) {
  // Outside a navigator a click does nothing, and no result is reported.
  if (Navigator* shownBy = Navigator::of(this)) shownBy->remove(this, result);
}

void EditMessageDialog::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath shape;
  // The corner radius stays 16 at every scale.
  shape.addRoundedRect(QRectF(rect()), 16, 16);
  painter.fillPath(shape, AppTheme::current().dialogBackground);
}
