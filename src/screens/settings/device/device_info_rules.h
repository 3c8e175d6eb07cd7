#pragma once

#include <utility>

#include <QList>
#include <QString>

#include "platform/connectivity.h"

// The device-information screen's rules that need no widget: the ordered
// facts, their categories, the report text and the formatters.
namespace device_info_rules {

// Labels to values in the order they were first put; putting a label again
// changes its value in place.
class InfoMap {
 public:
  using Row = std::pair<QString, QString>;
  void put(const QString& label, const QString& value);
  const QList<Row>& rows() const { return m_rows; }
  bool isEmpty() const { return m_rows.isEmpty(); }
  QString value(const QString& label) const;  // "" when absent
  bool contains(const QString& label) const;
  bool operator==(const InfoMap&) const = default;

 private:
  QList<Row> m_rows;
};

// The categories with at least one row, in their fixed order.
using Categories = QList<std::pair<QString, InfoMap>>;
Categories categorizeInfo(const InfoMap& info);

// "📱 Device Information", a rule, then per category an empty line, "[title]"
// and "label: value" lines; every line ends with a line feed.
QString reportText(const Categories& categories);

// A byte count with two decimals and its unit, "0 B" below 1.
QString formatBytes(qint64 bytes);
// The diagonal of a pixel area at `dpi`, "15.3 in"; "Unknown" for no dpi.
QString getScreenSizeInches(double width, double height, double dpi);
// `value` with `decimals` decimals, an exact tie rounded away from zero.
QString fixedDecimals(double value, int decimals);

// "WiFi", "Mobile Data", "Ethernet" or "No Internet", the first that the kinds hold.
QString connectionType(const platform::ConnectionKinds& kinds);

// The version up to its first "+", and the build number after it (up to a
// second "+"; empty without one).
QString versionOf(const QString& productVersion);
QString buildNumberOf(const QString& productVersion);

}  // namespace device_info_rules
