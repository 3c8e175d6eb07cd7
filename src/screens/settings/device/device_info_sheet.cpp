/*
 * Builds the widgets of the device report, a headed card for each category and in it a row for
 * each label and value. The constructor does this in one pass through buildCategory(), with the
 * scale and theme colours of that moment, so another look needs a new sheet. The same code serves
 * the page and the shared picture: on the page a long press on a row emits copyRequested, while
 * the picture gets no such watch and its cards get a border.
 */
#include "settings/device/device_info_sheet.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "look/app_icon.h"
#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "settings/device/long_press_watch.h"
#include "widgets/eliding_label.h"
#include "widgets/plain_label.h"
#include "widgets/wrapping_text.h"

namespace {

// A panel with rounded corners and, for the picture, a one-pixel border.
class CategoryCard : public QFrame {
 public:
  CategoryCard(bool bordered, double scale) {
    const bool dark = AppTheme::current().dark;
    const QString border =
        bordered ? QStringLiteral("border: 1px solid %1;")
                       .arg(dark ? QStringLiteral("rgba(255,255,255,38)") : QStringLiteral("rgba(0,0,0,31)"))
                 : QStringLiteral("border: none;");
    setObjectName(QStringLiteral("deviceInfoCard"));
    // The selector names the card itself, because a bare rule would pass the border and background
    // on to the labels inside. Alpha runs from 0 to 255 here, so 38 is about 15 percent and 31
    // about 12.
    setStyleSheet(QStringLiteral("#deviceInfoCard { background: %1; border-radius: %2px; %3 }")
                      .arg(dark ? QStringLiteral("#1E1E1E") : QStringLiteral("#FFFFFF"))
                      .arg(qRound(12 * scale))
                      .arg(border));
  }
};

QFrame* divider() {
  auto* line = new QFrame;
  line->setFixedHeight(1);
  line->setAutoFillBackground(true);
  QPalette colours = line->palette();
  colours.setColor(QPalette::Window, AppTheme::withOpacity(AppTheme::getTextColor(true), 0.12));
  line->setPalette(colours);
  return line;
}

}  // namespace

DeviceInfoSheet::DeviceInfoSheet(const device_info_rules::Categories& categories, Use use, double scale,
                                 QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("deviceInfoSheet"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(qRound(16 * scale), qRound(16 * scale), qRound(16 * scale), qRound(16 * scale));
  column->setSpacing(qRound(20 * scale));
  for (const auto& [title, rows] : categories) column->addWidget(buildCategory(title, rows, use, scale));
  // Takes up spare height, so a few categories stay at the top instead of spreading over a tall
  // viewport.
  column->addStretch(1);
}

// Titles are compared with the exact text categorizeInfo() gives; "Other" and a title not listed
// fall through to the last icon.
QString DeviceInfoSheet::iconFor(const QString& title) {
  if (title == QLatin1String("Device Identity")) return QStringLiteral("fingerprint");
  if (title == QLatin1String("System & OS")) return QStringLiteral("settings_applications");
  if (title == QLatin1String("Display")) return QStringLiteral("monitor");
  if (title == QLatin1String("Memory & Storage")) return QStringLiteral("memory");
  if (title == QLatin1String("Network")) return QStringLiteral("wifi");
  if (title == QLatin1String("App Info")) return QStringLiteral("apps");
  return QStringLiteral("info_outline");
}

QWidget* DeviceInfoSheet::buildCategory(const QString& title, const device_info_rules::InfoMap& rows, Use use,
                                        double scale) {
  const bool onScreen = use == Use::Screen;
  const QColor text = AppTheme::getTextColor(true);
  // Made without a parent; addWidget() in the constructor hands the block to the sheet, which then
  // owns it.
  auto* block = new QWidget;
  auto* column = new QVBoxLayout(block);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(qRound(8 * scale));

  auto* header = new QHBoxLayout;
  header->setSpacing(qRound(8 * scale));
  if (onScreen) header->addWidget(new AppIcon(iconFor(title), AppTheme::blue(), 20 * scale));
  auto* heading = new ElidingLabel(title);
  heading->setObjectName(QStringLiteral("deviceInfoCategoryTitle"));
  // At scale 1.3 the size is 20.8 on screen and 22.88 in the picture, where no icon stands beside
  // the heading.
  AppTextStyles::apply(heading,
                       AppTextStyles::text(16 * (onScreen ? 1.0 : 1.1) * scale, QFont::Bold, AppTheme::blue()));
  header->addWidget(heading, 1);
  column->addLayout(header);

  auto* card = new CategoryCard(!onScreen, scale);
  auto* lines = new QVBoxLayout(card);
  lines->setContentsMargins(qRound(16 * scale), qRound(4 * scale), qRound(16 * scale), qRound(4 * scale));
  lines->setSpacing(0);
  bool first = true;
  for (const auto& [label, value] : rows.rows()) {
    if (!first) lines->addWidget(divider());
    first = false;
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("deviceInfoRow"));
    auto* cells = new QHBoxLayout(row);
    cells->setContentsMargins(0, qRound(10 * scale), 0, qRound(10 * scale));
    cells->setSpacing(qRound(12 * scale));
    auto* labelText = new PlainLabel(label);
    labelText->setTextFormat(Qt::PlainText);
    labelText->setWordWrap(true);
    labelText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Ignored takes the text's own width out of the layout, here and for the value, so the 2 to 3
    // stretch splits the row and the columns line up from row to row. Of 400 pixels with a gap of
    // 12, about 155 go to the label and 233 to the value.
    labelText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // An id or a path may break anywhere; a copy of it is still the value.
    auto* valueText = new WrappingText;
    valueText->setObjectName(QStringLiteral("deviceInfoValue"));
    valueText->setText(value);
    valueText->setAlignment(Qt::AlignRight);
    // The height depends on the width, so a value that wraps makes its row taller, and Minimum
    // keeps it from being squeezed below that.
    QSizePolicy valuePolicy(QSizePolicy::Ignored, QSizePolicy::Minimum);
    valuePolicy.setHeightForWidth(true);
    valueText->setSizePolicy(valuePolicy);
    AppTextStyles::apply(labelText, AppTextStyles::text(13 * scale, QFont::Normal, AppTheme::withOpacity(text, 0.7)));
    AppTextStyles::apply(valueText, AppTextStyles::text(13 * scale, QFont::Medium, text));
    cells->addWidget(labelText, 2);
    cells->addWidget(valueText, 3);
    lines->addWidget(row);
    m_rows.append(row);
    // The watch's function outlives the categories passed in, which rebuildSheet() gives as a
    // temporary, so it holds its own copies of label and value.
    if (onScreen)
      LongPressWatch::attach(row, [this, label = label, value = value] { emit copyRequested(label, value); });
  }
  column->addWidget(card);
  return block;
}
