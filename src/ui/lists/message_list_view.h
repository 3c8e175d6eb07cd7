#pragma once

#include <optional>

#include <QColor>
#include <QPersistentModelIndex>
#include <QPoint>
#include <QUrl>

#include "hub/chat_stream_service.h"
#include "lists/row_stack_view.h"
#include "records/chat_type.h"
#include "support/clock.h"

class ConversationBackdrop;
class MessageBubbleDelegate;
class MessageListModel;
class MessageRowState;
class QIdentityProxyModel;
class QTextEdit;

// The conversation's message list, oldest at the top and newest at the bottom,
// painted by MessageBubbleDelegate (no widget per message). It asks the model
// for the older page when the user scrolls to within 100 pixels of the top,
// keeps the messages in sight in place when that page arrives, and stays at
// the newest message while it is there when new ones come in.
//
// The pointer acts on the bubble part it lands on (see the signals). Text is
// selected and copied through one read-only editor that the view lays over
// the text under the pointer, so no row has a widget of its own.
//
// Rows are laid out from the heights the bubbles keep by row, so that an
// older page costs the layout a look-up per row; new rows have estimated
// heights (see MessageBubbleDelegate): the
// rows in sight are measured, and the list laid out again, before they are
// painted, and the others are measured a few at a time while the list is
// idle, newest first, then taken into the layout at once. Each of these
// layouts, and each change of the view's size (the emoji panel opening under
// the list, a wider window), keeps the newest message at the bottom while it
// is there, else the top message in sight where it is.
//
// A list view by itself asks for more rows when its last row is in sight,
// which for a conversation is the newest message; the view therefore shows the
// model through a proxy that never asks, and pages only from the top.
class MessageListView : public RowStackView {
  Q_OBJECT

 public:
  explicit MessageListView(QWidget* parent = nullptr);
  ~MessageListView() override;

  // Every layout, Qt's own too, keeps the newest message at the bottom while
  // it is there, else the top message in sight where it is.
  void doItemsLayout() override;
  // Letters typed on the list never jump through the history to a message
  // that begins with them: the conversation sends them to its compose field.
  void keyboardSearch(const QString&) override {}

  void setMessageModel(MessageListModel* model);
  // The view's own indexes belong to its proxy; their rows are the model's rows.
  MessageListModel* messageModel() const { return m_model; }

  // The screen's per-row state (selection, "Read more", highlight, saved
  // files) that the bubbles show; the list repaints when it changes.
  void setRowState(MessageRowState* state);
  MessageRowState* rowState() const { return m_rowState; }

  // A group conversation shows the sender's name on other people's messages.
  void setChatType(ChatType type);
  ChatType chatType() const { return m_chatType; }

  // Whether the text of the row at `index` is shown by the selecting editor
  // rather than painted by the delegate.
  bool showsTextInEditor(const QModelIndex& index) const;
  // The editor over the text under the pointer, hidden while there is none.
  QTextEdit* textEditor() const { return m_textEditor; }
  // Whether some rows still wait to be measured while the list is idle.
  bool hasRowsToMeasure() const { return m_measureQueued; }
  // Room at the bottom where a floating button stands: the rows end above
  // it, so that the button covers none of them, and the backdrop goes on
  // beneath it.
  void setBottomRoom(int pixels);
  int bottomRoom() const { return viewportMargins().bottom(); }

  // How near the top (in pixels) a scroll asks for the older page.
  static constexpr int kFetchDistance = 100;
  // How long a press is held before it counts as a long press.
  static constexpr std::chrono::milliseconds kLongPress{500};

 signals:
  // What the pointer asked of one message's bubble. A click on a link, the
  // quote or the file card is that, not a click on the message.
  void messageClicked(const MessagePtr& message);
  void messageMenuRequested(const MessagePtr& message, const QPoint& globalPosition);  // right click, long press
  void quoteClicked(qint64 quotedMessageId);
  void fileClicked(const MessagePtr& message);
  void linkClicked(const QUrl& url);
  // The group sender's name (also on a deleted message): open their profile.
  void senderClicked(const QString& senderId);
  // The round menu button beside a selected message.
  void floatingMenuRequested(const MessagePtr& message, const QPoint& globalPosition);

 protected:
  int rowHeight(int row) const override;
  void updateGeometries() override;
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void rowsComing(int first);
  void scrolled(int value);
  MessageBubbleDelegate* bubbles() const;
  // The backdrop's area in the viewport's coordinates: the viewport and the room below it.
  QRect backdropArea() const;
  // Measures the rows in sight and lays the list out again until each has
  // its measured height.
  void settleRowsInSight();
  bool rowsInSightHaveMeasuredHeights();
  void layOutKeepingSight();
  void measureAheadLater();
  void measureAhead();
  MessagePtr messageAtIndex(const QModelIndex& index) const;
  // A press, and its release where it was pressed, at a point of the viewport.
  void pressAt(const QPoint& position, const QPoint& globalPosition);
  void releaseAt(const QPoint& position);
  void clickAt(const QPoint& position);
  void cancelLongPress();
  void toggleExpanded(const QModelIndex& index);
  void pointerMovedTo(const QPoint& position);
  // Lays the editor over the text of the row at `index`, or takes it away.
  void placeEditor(const QModelIndex& index);
  void hideEditor();
  void followEditor();

  MessageListModel* m_model = nullptr;
  MessageRowState* m_rowState = nullptr;
  QIdentityProxyModel* m_proxy = nullptr;
  QPersistentModelIndex m_anchor;  // the top row in sight while an older page comes in
  int m_anchorTop = 0;
  bool m_stickToBottom = false;
  bool m_settling = false;
  bool m_inGeometries = false;
  bool m_measureQueued = false;
  bool m_finishingMeasure = false;
  int m_measureNext = -1;  // the next row to measure ahead, going up
  ConversationBackdrop* m_backdrop = nullptr;
  ChatType m_chatType = ChatType::USER;

  QTextEdit* m_textEditor = nullptr;
  QPersistentModelIndex m_editorIndex;
  // The press being followed: where, whether it became a long press or a drag.
  QPersistentModelIndex m_pressIndex;
  QPoint m_pressPosition;
  QPoint m_pressGlobal;
  bool m_pressed = false;
  bool m_longPressed = false;
  bool m_dragged = false;
  std::optional<Clock::TimerId> m_longPressTimer;
};
