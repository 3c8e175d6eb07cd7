#pragma once

#include <QWidget>

#include "records/chat_model.h"
#include "records/chat_type.h"

class ChatAppBarWidget;
class ChatInputWidget;
class MessageListView;
class QLabel;
class QStackedWidget;
class QTextDocument;
class QToolButton;

// The conversation's widgets, no flows: the app bar on top; the message area
// (placeholders while loading, the empty state, or the list with the older
// page's progress row at its top) with the jump-to-newest button and its
// badge floating over it; and the input bar below, hidden while messages are
// selected.
class ChatDetailView : public QWidget {
  Q_OBJECT

 public:
  ChatDetailView(const chatModel& chat, ChatType chatType, QTextDocument* editText, QTextDocument* messageText,
                 QWidget* parent = nullptr);

  enum class Area { Placeholders, Empty, List };
  void showArea(Area area);
  Area area() const { return m_area; }
  void setEmptyText(const QString& text);
  void setLoadingMore(bool loading);
  // The jump button, at 20 (selection mode) or 80 × the height scale above the bottom.
  void setJumpButton(bool shown, int newMessageCount, bool selectionMode, double heightScale);
  // Hidden, the input bar leaves its place to the message area, and the list keeps its size.
  void setInputShown(bool shown);
  void setEmptyTextSize(double pixelSize);
  // The ring at the top of the message area while a load the user pulled for runs.
  void setRefreshing(bool refreshing);

  ChatAppBarWidget* appBar() const { return m_appBar; }
  MessageListView* list() const { return m_list; }
  ChatInputWidget* input() const { return m_input; }
  QWidget* placeholders() const { return m_placeholders; }
  QLabel* emptyText() const { return m_emptyText; }
  QLabel* emptyHint() const { return m_emptyHint; }
  QWidget* loadingMoreRow() const { return m_loadingMore; }
  QToolButton* jumpButton() const { return m_jump; }
  QLabel* badge() const { return m_badge; }
  QWidget* refreshIndicator() const { return m_refreshing; }
  // The area notices float in.
  QWidget* messageArea() const { return m_messageArea; }

 signals:
  // The list was pulled past its newest message.
  void refreshPulled();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void placeFloating();
  // While the jump button shows, the messages end above it, so that it
  // covers none of their text.
  int jumpRoom() const;
  void reserveJumpRoom();

  Area m_area = Area::Placeholders;
  ChatAppBarWidget* m_appBar;
  QWidget* m_messageArea;
  QStackedWidget* m_stack;
  QWidget* m_placeholders;
  QWidget* m_empty;
  QLabel* m_emptyIcon;
  QLabel* m_emptyText;
  QLabel* m_emptyHint;
  MessageListView* m_list;
  QWidget* m_loadingMore;
  QToolButton* m_jump;
  QLabel* m_badge;
  QWidget* m_refreshing;
  ChatInputWidget* m_input;
  QWidget* m_inputReserve;
  int m_jumpBottom = 80;
  bool m_reservingRoom = false;
  bool m_selecting = false;
};
