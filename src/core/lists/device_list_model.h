/*
 * Owns the sessions behind the rows, so references from devices() and deviceAt() hold only until
 * the next setDevices().
 */
#pragma once

#include <QAbstractListModel>
#include <QList>

#include "records/device_model.h"

// The sessions shown on the signed-in devices screen, one row each.
class DeviceListModel : public QAbstractListModel {
  Q_OBJECT
 public:
  using QAbstractListModel::QAbstractListModel;

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  void setDevices(QList<DeviceModel> devices);
  const QList<DeviceModel>& devices() const { return m_devices; }
  // `row` must lie within the list; unlike data(), at() has no fallback for a bad index.
  const DeviceModel& deviceAt(int row) const { return m_devices.at(row); }

 private:
  QList<DeviceModel> m_devices;
};
