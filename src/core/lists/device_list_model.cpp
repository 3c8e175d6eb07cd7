/*
 * Serves the devices as plain text rows. A new list replaces the old one whole inside a model
 * reset, so attached views read every row afresh and lose their selection.
 */
#include "lists/device_list_model.h"

int DeviceListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(m_devices.size());
}

QVariant DeviceListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= m_devices.size()) return {};
  if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return m_devices.at(index.row()).deviceName;
  return {};
}

void DeviceListModel::setDevices(QList<DeviceModel> devices) {
  beginResetModel();
  m_devices = std::move(devices);
  endResetModel();
}
