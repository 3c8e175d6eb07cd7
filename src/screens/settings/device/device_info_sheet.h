#pragma once

#include <QWidget>

#include "settings/device/device_info_rules.h"

// The categorized device facts, one block per category: its title over a
// rounded card of label and value rows (label two fifths of the width, value
// three fifths, right-aligned), thin dividers between the rows. On screen a
// title carries its category's icon and a long press on a row asks to copy
// it; the shared picture has no icons, a larger title and a border round
// each card.
class DeviceInfoSheet : public QWidget {
  Q_OBJECT
 public:
  enum class Use { Screen, Picture };

  DeviceInfoSheet(const device_info_rules::Categories& categories, Use use, double scale, QWidget* parent = nullptr);

  // The category icons' Material names by title.
  static QString iconFor(const QString& title);

  // The row widgets, in order (for tests).
  QList<QWidget*> rows() const { return m_rows; }

 signals:
  void copyRequested(const QString& label, const QString& value);

 private:
  QWidget* buildCategory(const QString& title, const device_info_rules::InfoMap& rows, Use use, double scale);

  QList<QWidget*> m_rows;
};
