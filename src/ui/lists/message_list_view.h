#pragma once

#include <QColor>
#include <QListView>
#include <QPersistentModelIndex>

class MessageListModel;
class QIdentityProxyModel;

// The conversation's message list, oldest at the top and newest at the bottom,
// painted by MessageBubbleDelegate (no widget per message). It asks the model
// for the older page when the user scrolls to within 100 pixels of the top,
// keeps the messages in sight in place when that page arrives, and stays at
// the newest message while it is there when new ones come in.
//
// A list view by itself asks for more rows when its last row is in sight,
// which for a conversation is the newest message; the view therefore shows the
// model through a proxy that never asks, and pages only from the top.
class MessageListView : public QListView {
  Q_OBJECT

 public:
  explicit MessageListView(QWidget* parent = nullptr);

  void setMessageModel(MessageListModel* model);
  // The view's own indexes belong to its proxy; their rows are the model's rows.
  MessageListModel* messageModel() const { return m_model; }

  // How near the top (in pixels) a scroll asks for the older page.
  static constexpr int kFetchDistance = 100;

 protected:
  void updateGeometries() override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void rowsComing(int first);
  void scrolled(int value);

  MessageListModel* m_model = nullptr;
  QIdentityProxyModel* m_proxy = nullptr;
  QPersistentModelIndex m_anchor;  // the top row in sight while an older page comes in
  int m_anchorTop = 0;
  bool m_stickToBottom = false;
  QColor m_backdrop;
};
