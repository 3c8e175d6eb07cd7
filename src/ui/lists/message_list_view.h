#pragma once

#include <QColor>
#include <QListView>
#include <QPersistentModelIndex>
#include <QPoint>
#include <QUrl>

#include "hub/chat_stream_service.h"

class MessageListModel;
class MessageRowState;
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

  // The screen's per-row state (selection, "Read more", highlight, saved
  // files) that the bubbles show; the list repaints when it changes.
  void setRowState(MessageRowState* state);
  MessageRowState* rowState() const { return m_rowState; }

  // How near the top (in pixels) a scroll asks for the older page.
  static constexpr int kFetchDistance = 100;

 signals:
  // What the pointer asked of one message's bubble. A click on a link, the
  // quote or the file card is that, not a click on the message.
  void messageClicked(const MessagePtr& message);
  void messageMenuRequested(const MessagePtr& message, const QPoint& globalPosition);  // right click, long press
  void quoteClicked(qint64 quotedMessageId);
  void fileClicked(const MessagePtr& message);
  void linkClicked(const QUrl& url);

 protected:
  void updateGeometries() override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void rowsComing(int first);
  void scrolled(int value);

  MessageListModel* m_model = nullptr;
  MessageRowState* m_rowState = nullptr;
  QIdentityProxyModel* m_proxy = nullptr;
  QPersistentModelIndex m_anchor;  // the top row in sight while an older page comes in
  int m_anchorTop = 0;
  bool m_stickToBottom = false;
  QColor m_backdrop;
};
