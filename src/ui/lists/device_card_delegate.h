#pragma once

#include <functional>
#include <vector>

#include <QDateTime>
#include <QStyledItemDelegate>

#include "look/app_text_styles.h"
#include "records/device_model.h"

class DeviceListModel;

// Paints one session as a card: the device's icon on a round avatar (blue
// when active), its name, type and id, "Current login" or the last activity,
// the "Active"/"Inactive" chip of this computer's session, and a red "Logout"
// button, whose clicks it reports. On the keyboard's current card (which wears
// the focus mark) Enter, Space or Delete press that button.
class DeviceCardDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  DeviceCardDelegate(const DeviceListModel* model, std::function<QDateTime()> now, QObject* parent);

  // A row's height at the usual font scales; a large one, or texts that
  // wrap in a narrow list, make it taller.
  static constexpr int kCardHeight = 112;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  // The "Logout" button of the card drawn in `cardRect`.
  static QRect logoutRect(const QRect& cardRect);
  // Where the card's texts stand, beside the avatar and before the chip or the button.
  static QRect textColumn(const QRect& rowRect, bool current);

 signals:
  void logoutClicked(int row);

 protected:
  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

 private:
  struct Text {
    QString text;
    TextStyle style;
  };
  // The name, the type, the id and the last activity, with their styles.
  std::vector<Text> textsOf(const DeviceModel& device) const;

  const DeviceListModel* m_model;
  std::function<QDateTime()> m_now;
};
