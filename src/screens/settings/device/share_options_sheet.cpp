/*
 * Builds a bottom sheet with two entries and turns the user's click into a Choice. Each button
 * closes the sheet with its choice as an int, which choose() receives from the navigator as a
 * QVariant and converts back.
 */
#include "settings/device/share_options_sheet.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "look/app_icon.h"
#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "navigation/navigator.h"

namespace {

// Less the column's margins of 28 above and 12 below, 110 remain for the two entries, so a third
// entry needs a larger value.
constexpr int kPanelHeight = 150;

// Colours are taken from the theme once, when the button is made.
QPushButton* entry(const QString& icon, const QString& text) {
  auto* button = new QPushButton(AppIcon::icon(icon, AppTheme::blue(), 24), QStringLiteral("   ") + text);
  button->setIconSize(QSize(24, 24));
  button->setFlat(true);
  button->setCursor(Qt::PointingHandCursor);
  button->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 12px 8px; border: none; color: %1; }")
                            .arg(AppTheme::getTextColor(true).name(QColor::HexArgb)));
  button->setFont(AppTextStyles::text(16).font);
  return button;
}

}  // namespace

ShareOptionsSheet::ShareOptionsSheet(QWidget* parent)
    : BottomSheet(kPanelHeight, Qt::white, QColor::fromRgba(0xFF1F1F1F), parent),
      m_screenshot(entry(QStringLiteral("image"), QStringLiteral("Share as Screenshot"))),
      m_text(entry(QStringLiteral("text_snippet"), QStringLiteral("Share as Text"))) {
  setObjectName(QStringLiteral("shareOptionsSheet"));
  auto* column = new QVBoxLayout(panel());
  column->setContentsMargins(16, 28, 16, 12);
  column->setSpacing(0);
  column->addWidget(m_screenshot);
  column->addWidget(m_text);
  connect(m_screenshot, &QPushButton::clicked, this, [this] { closeWith(int(Choice::Screenshot)); });
  connect(m_text, &QPushButton::clicked, this, [this] { closeWith(int(Choice::Text)); });
}

QCoro::Task<std::optional<ShareOptionsSheet::Choice>> ShareOptionsSheet::choose(Navigator* navigator) {
  auto* sheet = new ShareOptionsSheet;
  const Navigator::DialogOptions options;
  const QVariant result = co_await navigator->showDialog(sheet, options);
  // Validity decides, not the number: Screenshot is 0, so testing the int alone would confuse that
  // choice with a sheet closed without one.
  if (!result.isValid()) co_return std::nullopt;
  co_return Choice(result.toInt());
}
