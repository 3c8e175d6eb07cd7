/*
 * Fills a list from the country table, keeps each calling code as hidden data on its row and
 * closes the dialog with the code of the clicked row. choose() is the way in for screens: it
 * builds the dialog, waits for the navigator's result and turns it into an optional code.
 * Theme-dependent fonts and colours are set in recolour(), apart from the rows.
 */
#include "auth/country_picker.h"

#include <algorithm>

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "auth/country_codes.h"
#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "look/appearance_watch.h"
#include "navigation/navigator.h"
#include "widgets/keyboard_focus.h"
#include "widgets/plain_label.h"

namespace {
constexpr int kMaximumHeight = 400;
constexpr int kWindowInset = 40;  // least distance from the window's edges
constexpr double kPickerRadius = 12;
// The item's data slot for the calling code; the visible text holds just flag and name.
constexpr int kCodeRole = Qt::UserRole;
}  // namespace

CountryPicker::CountryPicker(const QString& currentCode, int maximumWidth, QWidget* parent)
    : RoundedDialog(kPickerRadius, parent),
      m_title(new PlainLabel(QStringLiteral("Select Country"))),
      m_list(new QListWidget),
      m_maximumWidth(maximumWidth) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(12, 20, 12, 12);
  column->setSpacing(12);
  m_title->setContentsMargins(12, 0, 12, 0);
  column->addWidget(m_title);
  column->addWidget(m_list, 1);
  // Clicks are still reported without a selection, so the tint set below remains the one mark on a
  // row.
  m_list->setSelectionMode(QAbstractItemView::NoSelection);
  focusFromKeyboardOnly(m_list);
  m_list->setAccessibleName(QStringLiteral("Countries"));
  m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  m_list->setCursor(Qt::PointingHandCursor);
  for (const CountryCode& country : countryCodes()) {
    // Passing the list as parent appends the item and gives the list its ownership.
    auto* item = new QListWidgetItem(country.name, m_list);
    item->setData(kCodeRole, country.code);
    // Fixes the row height at 48 and leaves the width to the view.
    item->setSizeHint(QSize(0, 48));
    if (country.code == currentCode) item->setBackground(AppTheme::withOpacity(AppTheme::blue(), 0.1));
  }
  connect(m_list, &QListWidget::itemClicked, this, &CountryPicker::pick);
  AppearanceWatch::attach(this, [this] { recolour(); });
}

// The code is taken by value, so the coroutine keeps its own copy while it is suspended.
QCoro::Task<std::optional<QString>> CountryPicker::choose(Navigator* navigator, QString currentCode, int maximumWidth) {
  const Navigator::DialogOptions options;
  const QVariant result = co_await navigator->showDialog(new CountryPicker(currentCode, maximumWidth), options);
  // pick() closes with a string; a result of another type, such as an empty variant, means that no
  // country was chosen.
  if (result.typeId() != QMetaType::QString) co_return std::nullopt;
  co_return result.toString();
}

void CountryPicker::pick(QListWidgetItem* item) { closeWith(item->data(kCodeRole).toString()); }

void CountryPicker::recolour() {
  AppTextStyles::apply(m_title, AppTextStyles::text(20, QFont::Normal, AppTheme::getTextColor(true)));
  m_list->setFont(AppTextStyles::text(16).font);
  m_list->setStyleSheet(QStringLiteral("QListWidget { background: transparent; border: none; color: %1; }")
                            .arg(AppTheme::getTextColor(true).name(QColor::HexArgb)));
  updateGeometry();
}

QSize CountryPicker::sizeHint() const {
  const QSize window = this->window()->size();
  // A 360 pixel window with a maximum of 300 gives min(300, 360 - 80) = 280. Windows under 80
  // pixels give 0 instead of a negative size.
  const int width = std::min(m_maximumWidth, std::max(0, window.width() - 2 * kWindowInset));
  const int height = std::min(kMaximumHeight, std::max(0, window.height() - 2 * kWindowInset));
  return {width, height};
}
