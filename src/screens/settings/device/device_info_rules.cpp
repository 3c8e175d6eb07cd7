/*
 * Sorts ordered label and value rows into titled categories, prints them as a text report, and
 * formats the values that go into the rows. categorizeInfo() looks up a title for each label in
 * fixed lists, and its result feeds both reportText() and the sheet. Labels and titles are matched
 * as exact text, so renaming one where it is put means renaming it in the lists as well.
 */
#include "settings/device/device_info_rules.h"

#include <cmath>

#include <QStringList>

namespace device_info_rules {
namespace {

// Category titles with the labels each holds. "System & OS" has a second list
// that is tested only after all the others; a label of no list is "Other".
struct CategoryList {
  const char* title;
  QStringList labels;
};

const QString kOther = QStringLiteral("Other");

const QList<CategoryList>& categoryLists() {
  static const QList<CategoryList> lists{
      {"App Info", {"App Name", "App Version", "App Build Number", "Package Name"}},
      {"Device Identity",
       {"Universal Device ID", "Android ID (Unique)", "Device Name", "Computer Name", "Host Name", "Model", "Brand",
        "Manufacturer", "Hardware Concurrency", "System GUID", "Identifier Vendor"}},
      {"System & OS",
       {"Android Version", "SDK", "Security Patch", "CPU Architecture", "System Name", "System Version", "Build ID",
        "Kernel Version", "OS Release", "OS Build Number", "Number of Cores", "Product Name", "Edition ID",
        "Is Physical Device", "Active CPUs"}},
      {"Display",
       {"Resolution (px)", "Resolution (dp)", "Pixel Density (DPR)", "Screen Size (approx)", "Max Touch Points"}},
      {"Memory & Storage",
       {"Total RAM", "Used RAM", "Available RAM", "System Memory (MB)", "Device Memory (GB)", "Total Storage",
        "Used Storage", "Free Storage"}},
      {"Network", {"Connection Type"}},
      {"System & OS", {"Browser Name", "User Agent", "Platform", "Vendor", "Language"}},
  };
  return lists;
}

// A title used in categoryLists() has to stand here too: categorizeInfo() makes its categories
// from this list, and a row whose title is not among them would be dropped.
const QStringList& categoryOrder() {
  static const QStringList order{QStringLiteral("Device Identity"),
                                 QStringLiteral("System & OS"),
                                 QStringLiteral("Display"),
                                 QStringLiteral("Memory & Storage"),
                                 QStringLiteral("Network"),
                                 QStringLiteral("App Info"),
                                 kOther};
  return order;
}

// The first list holding the label decides, and case counts. "Total RAM" gives "Memory & Storage";
// "User Name" is in no list and gives "Other".
QString categoryOf(const QString& label) {
  for (const CategoryList& list : categoryLists())
    if (list.labels.contains(label)) return QString::fromUtf8(list.title);
  return kOther;
}

}  // namespace

void InfoMap::put(const QString& label, const QString& value) {
  for (Row& row : m_rows) {
    if (row.first != label) continue;
    row.second = value;
    return;
  }
  m_rows.append({label, value});
}

QString InfoMap::value(const QString& label) const {
  // A row with an empty value looks the same as a missing one here; contains() tells them apart.
  for (const Row& row : m_rows)
    if (row.first == label) return row.second;
  return {};
}

bool InfoMap::contains(const QString& label) const {
  for (const Row& row : m_rows)
    if (row.first == label) return true;
  return false;
}

Categories categorizeInfo(const InfoMap& info) {
  Categories categories;
  // Starting with every title, still empty, fixes the order of the categories whatever order the
  // rows come in. The two "System & OS" lists fill one category, since rows are matched by title.
  for (const QString& title : categoryOrder()) categories.append({title, InfoMap()});
  for (const InfoMap::Row& row : info.rows()) {
    const QString title = categoryOf(row.first);
    for (auto& category : categories)
      if (category.first == title) category.second.put(row.first, row.second);
  }
  categories.removeIf([](const auto& category) { return category.second.isEmpty(); });
  return categories;
}

QString reportText(const Categories& categories) {
  QString text = QStringLiteral("\U0001F4F1 Device Information\n") + QString(30, QChar(0x2500)) + u'\n';
  for (const auto& [title, rows] : categories) {
    text += QStringLiteral("\n[") + title + QStringLiteral("]\n");
    for (const InfoMap::Row& row : rows.rows()) text += row.first + QStringLiteral(": ") + row.second + u'\n';
  }
  return text;
}

QString fixedDecimals(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  // 2.125 with two decimals becomes 212.5, rounds to 213 and prints as "2.13". The 'f' format pads
  // with zeros, so 2.1 prints as "2.10".
  return QString::number(std::round(value * scale) / scale, 'f', decimals);
}

QString formatBytes(qint64 bytes) {
  // Also keeps zero and negative counts away from the logarithm below.
  if (bytes < 1) return QStringLiteral("0 B");
  // Up to exabytes: the largest 64-bit count is just under 8 EB.
  static const QStringList units{QStringLiteral("B"),  QStringLiteral("KB"), QStringLiteral("MB"), QStringLiteral("GB"),
                                 QStringLiteral("TB"), QStringLiteral("PB"), QStringLiteral("EB")};
  const double count = double(bytes);
  // The whole part of the logarithm to base 1024 is the unit's index: 1536 gives 1.06, so index 1,
  // and 1536 / 1024 prints as "1.50 KB". The upper bound keeps the index inside the list.
  const int unit = std::min(int(std::floor(std::log(count) / std::log(1024.0))), int(units.size()) - 1);
  return fixedDecimals(count / std::pow(1024.0, unit), 2) + u' ' + units.at(unit);
}

QString getScreenSizeInches(double width, double height, double dpi) {
  if (dpi <= 0) return QStringLiteral("Unknown");
  // 1920 by 1080 at 96 dpi is 20 by 11.25 inches, which gives "22.9 in".
  return fixedDecimals(std::hypot(width / dpi, height / dpi), 1) + QStringLiteral(" in");
}

QString connectionType(const platform::ConnectionKinds& kinds) {
  using platform::ConnectionKind;
  // With several kinds present the first test wins, so WiFi together with Ethernet reads "WiFi".
  // An empty set gives "No Internet".
  if (kinds.contains(ConnectionKind::Wifi)) return QStringLiteral("WiFi");
  if (kinds.contains(ConnectionKind::Mobile)) return QStringLiteral("Mobile Data");
  if (kinds.contains(ConnectionKind::Ethernet)) return QStringLiteral("Ethernet");
  return QStringLiteral("No Internet");
}

// "2.4.0+118" gives "2.4.0" here and "118" below; without a "+" the whole text is the version.
QString versionOf(const QString& productVersion) { return productVersion.section(u'+', 0, 0); }

QString buildNumberOf(const QString& productVersion) {
  return productVersion.contains(u'+') ? productVersion.section(u'+', 1, 1) : QString();
}

}  // namespace device_info_rules
