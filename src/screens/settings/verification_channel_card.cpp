#include "settings/verification_channel_card.h"

#include <algorithm>

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>

#include "look/app_icon.h"
#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "look/focus_mark.h"
#include "widgets/keyboard_focus.h"
#include "widgets/plain_label.h"
#include "widgets/wrapping_text.h"

namespace {
// Between the icon and the texts, and between the texts and a chip beside them.
constexpr int kChannelRowGap = 10;
}  // namespace

VerificationChannelCard::VerificationChannelCard(const QString& channel, const QString& icon, const QString& label,
                                                 QWidget* parent)
    : SettingsCard(16, parent),
      m_channel(channel),
      m_icon(new AppIcon(icon, AppTheme::blue(), 28)),
      m_label(new WrappingText),
      m_value(new WrappingText),
      m_chip(new SettingsCard(12)),
      m_chipIcon(new AppIcon(QStringLiteral("check_circle"), AppTheme::green(), 16)),
      m_chipText(new PlainLabel),
      m_textsAndChip(new QBoxLayout(QBoxLayout::LeftToRight)),
      m_divider(new QWidget),
      m_column(new QVBoxLayout(this)) {
  setCursor(Qt::PointingHandCursor);
  // On the keyboard's path, where Space or Enter taps it; a click leaves the focus where it is.
  setFocusPolicy(Qt::TabFocus);
  setAccessibleName(label);
  // At a large font scale in a narrow window a label or an address (one long
  // word) breaks where it must rather than widen the card past the window. A
  // click on either is a click on the card.
  m_label->setText(label);
  for (WrappingText* text : {m_label, m_value}) text->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* chipRow = new QHBoxLayout(m_chip);
  chipRow->setContentsMargins(6, 4, 8, 4);
  chipRow->setSpacing(4);
  chipRow->addWidget(m_chipIcon);
  chipRow->addWidget(m_chipText);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(m_label);
  texts->addWidget(m_value);
  m_textsAndChip->setSpacing(kChannelRowGap);
  m_textsAndChip->addLayout(texts, 1);
  m_textsAndChip->addWidget(m_chip, 0, Qt::AlignVCenter);
  auto* row = new QHBoxLayout;
  row->setSpacing(kChannelRowGap);
  row->addWidget(m_icon, 0, Qt::AlignVCenter);
  row->addLayout(m_textsAndChip, 1);
  m_divider->setFixedHeight(1);
  m_divider->setAutoFillBackground(true);
  m_divider->hide();
  m_column->setContentsMargins(12, 16, 12, 16);
  m_column->setSpacing(12);
  m_column->addLayout(row);
  m_column->addWidget(m_divider);
}

void VerificationChannelCard::holdPanel(QWidget* panel) {
  if (panel == m_panel) return;
  if (m_panel && m_panel->parentWidget() == this) {
    m_column->removeWidget(m_panel);
    m_panel->hide();
  }
  m_panel = panel;
  if (m_panel) {
    m_column->addWidget(m_panel);
    m_panel->show();
  }
  m_divider->setVisible(m_panel != nullptr);
}

void VerificationChannelCard::show(const QString& value, bool verified, bool selected, double fontScale) {
  const bool dark = AppTheme::current().dark;
  m_value->setText(value);
  AppTextStyles::apply(m_label, AppTextStyles::text(16 * fontScale, QFont::Bold, AppTheme::getTextColor()));
  AppTextStyles::apply(m_value, AppTextStyles::text(13 * fontScale, QFont::Normal, AppTheme::getTextColor(false)));
  const QColor chipColour = verified ? AppTheme::green() : AppTheme::orange();
  m_chipIcon->setSymbol(verified ? QStringLiteral("check_circle") : QStringLiteral("warning"));
  m_chipIcon->setColor(chipColour);
  m_chipText->setText(verified ? QStringLiteral("Verified") : QStringLiteral("Pending"));
  AppTextStyles::apply(m_chipText, AppTextStyles::text(10.4 * fontScale, QFont::Bold, chipColour));
  static_cast<SettingsCard*>(m_chip)->setBackground(AppTheme::withOpacity(chipColour, 0.1));
  if (selected)
    setOutline(AppTheme::blue(), 2);
  else
    setOutline(dark ? AppTheme::withOpacity(Qt::white, 0.1) : QColor::fromRgba(0xFFEEEEEE), 1);
  QPalette line = m_divider->palette();
  line.setColor(QPalette::Window, AppTheme::current().divider);
  m_divider->setPalette(line);
  arrange();
}

bool VerificationChannelCard::isChipBeside() const { return m_textsAndChip->direction() == QBoxLayout::LeftToRight; }

// The label may wrap between its words; the value (a number, an address) is
// one word and stays on one line.
int VerificationChannelCard::textsWidthNeeded() const {
  int widest = m_value->sizeHint().width();
  const QFontMetrics label = m_label->fontMetrics();
  for (const QString& word : m_label->text().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
    widest = std::max(widest, label.horizontalAdvance(word) + 1);
  return widest;
}

void VerificationChannelCard::arrange() {
  const QMargins margins = m_column->contentsMargins();
  const int beside = width() - margins.left() - margins.right() - m_icon->minimumWidth() - kChannelRowGap -
                     m_chip->sizeHint().width() - kChannelRowGap;
  const bool chipBeside = textsWidthNeeded() <= beside;
  if (chipBeside == isChipBeside()) return;
  m_textsAndChip->setDirection(chipBeside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
  m_textsAndChip->setSpacing(chipBeside ? kChannelRowGap : 8);
  m_textsAndChip->setAlignment(m_chip, chipBeside ? Qt::AlignVCenter : Qt::AlignLeft);
}

void VerificationChannelCard::resizeEvent(QResizeEvent* event) {
  SettingsCard::resizeEvent(event);
  arrange();
}

void VerificationChannelCard::keyPressEvent(QKeyEvent* event) {
  // Only the card's own keys: Enter in the code field of its panel is the field's.
  if (hasFocus() && pressesFocused(event)) {
    emit tapped();
    return;
  }
  SettingsCard::keyPressEvent(event);
}

void VerificationChannelCard::paintEvent(QPaintEvent* event) {
  SettingsCard::paintEvent(event);
  if (!hasFocus()) return;
  // Inside the outline, which marks the open channel in the same blue.
  QPainter painter(this);
  paintFocusMark(painter, QRectF(rect()).adjusted(3, 3, -3, -3), 13);
}

// Taking the press is what brings the release here.
void VerificationChannelCard::mousePressEvent(QMouseEvent* event) { event->accept(); }

void VerificationChannelCard::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit tapped();
  SettingsCard::mouseReleaseEvent(event);
}
