#pragma once

#include <optional>

#include <qcoro/qcorotask.h>

#include "widgets/rounded_dialog.h"

class Navigator;
class QLabel;
class QListWidget;
class QListWidgetItem;

// The "Select Country" dialog: one row per country of the table, in table
// order, the current code marked with a light blue tint. A tap on a row closes
// the dialog with that row's code.
class CountryPicker : public RoundedDialog {
  Q_OBJECT
 public:
  CountryPicker(const QString& currentCode, int maximumWidth, QWidget* parent = nullptr);

  // Shows the picker on `navigator`; the chosen code, or none when the dialog
  // was closed any other way.
  static QCoro::Task<std::optional<QString>> choose(Navigator* navigator, QString currentCode, int maximumWidth);

  QListWidget* list() const { return m_list; }
  QSize sizeHint() const override;

 private:
  void pick(QListWidgetItem* item);
  void recolour();

  QLabel* m_title;
  QListWidget* m_list;
  int m_maximumWidth;
};
