#include "widgets/date_picker.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>

#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "look/appearance_watch.h"
#include "navigation/navigator.h"
#include "widgets/keyboard_focus.h"
#include "widgets/plain_label.h"
#include "widgets/text_button.h"

namespace {
constexpr QSize kSize{340, 440};
constexpr double kPickerRadius = 16;

// The calendar's own month and year controls take no focus and its arrows and
// days carry no name; here they are on Tab's path and named like every other
// control. (The month and year buttons are named by the month and year they show.)
void reachCalendarControls(QCalendarWidget* calendar) {
  const std::pair<const char*, QString> arrows[] = {{"qt_calendar_prevmonth", QStringLiteral("Previous month")},
                                                    {"qt_calendar_nextmonth", QStringLiteral("Next month")}};
  for (const auto& [object, name] : arrows)
    if (auto* arrow = calendar->findChild<QToolButton*>(QLatin1String(object))) arrow->setAccessibleName(name);
  for (const char* object :
       {"qt_calendar_prevmonth", "qt_calendar_nextmonth", "qt_calendar_monthbutton", "qt_calendar_yearbutton"})
    if (auto* button = calendar->findChild<QToolButton*>(QLatin1String(object))) focusFromKeyboardOnly(button);
  if (auto* days = calendar->findChild<QWidget*>(QStringLiteral("qt_calendar_calendarview")))
    days->setAccessibleName(QStringLiteral("Days"));
}
}  // namespace

DatePicker::DatePicker(QDate initial, QDate first, QDate last, QWidget* parent)
    : RoundedDialog(kPickerRadius, parent),
      m_heading(new PlainLabel(QStringLiteral("Select date"))),
      m_selection(new PlainLabel),
      m_calendar(new QCalendarWidget),
      m_cancel(new TextButton(QStringLiteral("Cancel"))),
      m_ok(new TextButton(QStringLiteral("OK"))) {
  m_calendar->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
  m_calendar->setDateRange(first, last);
  m_calendar->setSelectedDate(initial);
  m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  m_calendar->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
  m_calendar->setGridVisible(false);
  reachCalendarControls(m_calendar);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(16, 16, 16, 8);
  column->setSpacing(8);
  column->addWidget(m_heading);
  column->addWidget(m_selection);
  column->addWidget(m_calendar, 1);
  auto* actions = new QHBoxLayout;
  actions->addStretch(1);
  actions->addWidget(m_cancel);
  actions->addWidget(m_ok);
  column->addLayout(actions);

  connect(m_calendar, &QCalendarWidget::selectionChanged, this, &DatePicker::showSelection);
  connect(m_cancel, &QPushButton::clicked, this, [this] { closeWith({}); });
  connect(m_ok, &QPushButton::clicked, this, [this] { closeWith(m_calendar->selectedDate()); });
  showSelection();
  AppearanceWatch::attach(this, [this] { recolour(); });
}

QCoro::Task<std::optional<QDate>> DatePicker::choose(Navigator* navigator, QDate initial, QDate first, QDate last) {
  const Navigator::DialogOptions options;
  const QVariant result = co_await navigator->showDialog(new DatePicker(initial, first, last), options);
  if (result.typeId() != QMetaType::QDate) co_return std::nullopt;
  co_return result.toDate();
}

void DatePicker::showSelection() {
  m_selection->setText(QLocale(QLocale::English, QLocale::UnitedStates)
                           .toString(m_calendar->selectedDate(), QStringLiteral("ddd, MMM d")));
}

void DatePicker::recolour() {
  AppTextStyles::apply(m_heading, AppTextStyles::text(13, QFont::Medium, AppTheme::getTextColor(false)));
  AppTextStyles::apply(m_selection, AppTextStyles::text(28, QFont::Normal, AppTheme::getTextColor(true)));
  m_calendar->setFont(AppTextStyles::text(14).font);
  // The calendar paints weekends in a fixed red of its own; every day takes the
  // theme's text colour, the weekday header its secondary text colour.
  const ThemeData theme = AppTheme::current();
  QTextCharFormat day;
  day.setForeground(theme.bodyText);
  for (Qt::DayOfWeek weekend : {Qt::Saturday, Qt::Sunday}) m_calendar->setWeekdayTextFormat(weekend, day);
  QTextCharFormat header = m_calendar->headerTextFormat();
  header.setForeground(theme.secondaryText);
  m_calendar->setHeaderTextFormat(header);
}

QSize DatePicker::sizeHint() const {
  // Wider where a large font needs it to show every day of the week.
  const QMargins margins = layout()->contentsMargins();
  return kSize.expandedTo(QSize(m_calendar->minimumSizeHint().width() + margins.left() + margins.right(), 0));
}
