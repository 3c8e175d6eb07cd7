#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QDate>

#include "widgets/rounded_dialog.h"

class Navigator;
class QCalendarWidget;
class QLabel;
class QPushButton;

// The birth-date picker: a calendar between a first and a last date, opened on
// an initial date, with "Cancel" and "OK".
class DatePicker : public RoundedDialog {
  Q_OBJECT
 public:
  DatePicker(QDate initial, QDate first, QDate last, QWidget* parent = nullptr);

  // Shows the picker on `navigator`; the date confirmed with "OK", or none.
  static QCoro::Task<std::optional<QDate>> choose(Navigator* navigator, QDate initial, QDate first, QDate last);

  QCalendarWidget* calendar() const { return m_calendar; }
  QPushButton* okButton() const { return m_ok; }
  QPushButton* cancelButton() const { return m_cancel; }
  QSize sizeHint() const override;

 private:
  void recolour();
  void showSelection();

  QLabel* m_heading;
  QLabel* m_selection;
  QCalendarWidget* m_calendar;
  QPushButton* m_cancel;
  QPushButton* m_ok;
};
