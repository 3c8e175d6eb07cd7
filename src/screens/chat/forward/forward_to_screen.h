#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QHash>
#include <QList>
#include <QString>

#include "chat/forward/forward_look.h"
#include "chat/forward/forward_target.h"
#include "navigation/page.h"
#include "records/chat_model.h"

class ForwardChatDelegate;
class ForwardChatListModel;
class ForwardChosenDelegate;
class QLabel;
class QLineEdit;
class QListView;
class QSortFilterProxyModel;
class QStackedWidget;
class QToolButton;
class QVariantAnimation;
class ProgressRing;

// "Forward to...": the person's chats without the open one (its kind and id), to choose where
// copies of the selected messages go, and one message to add for all of them.
// The page closes with the chosen chats as a QList<ForwardTarget> (in the
// order of the list), or with nothing when the person goes back.
//
// The chats are read once, when the page starts, from "/api/home/chats".
class ForwardToScreen : public Page {
  Q_OBJECT

 public:
  explicit ForwardToScreen(std::optional<ChatKey> currentChat, QWidget* parent = nullptr);

  bool isLoading() const { return m_isLoading; }
  ForwardChatListModel* chats() const { return m_chats; }

  // Reads the chats (the page starts it itself).
  QCoro::Task<> loadChats();
  // Closes the page with the chosen chats; nothing happens while none is chosen.
  void onSendPressed();

  // The parts a person uses, for tests and pictures.
  QToolButton* backButton() const { return m_back; }
  QLabel* titleLabel() const { return m_title; }
  QLabel* selectedLabel() const { return m_selected; }
  QListView* chatList() const { return m_list; }
  QListView* chosenStrip() const { return m_strip; }
  QLineEdit* messageField() const { return m_field; }
  QToolButton* sendButton() const { return m_send; }
  QWidget* bottomPanel() const { return m_panel; }
  QLabel* emptyLabel() const { return m_emptyText; }
  ProgressRing* progressRing() const { return m_ring; }
  const ForwardChatDelegate* chatDelegate() const { return m_chatDelegate; }
  const ForwardChosenDelegate* chosenDelegate() const { return m_chosenDelegate; }
  const ForwardLook& look() const { return m_look; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void goBack();
  void chooseRow(int row);
  void unchoose(const ChatKey& chat);
  void animateCheck(int row);
  // Brings every part in line with the state, the theme and the window's size.
  void refresh();

  std::optional<ChatKey> m_currentChat;
  bool m_isLoading = true;
  ForwardLook m_look;

  ForwardChatListModel* m_chats;
  QSortFilterProxyModel* m_chosen;
  ForwardChatDelegate* m_chatDelegate;
  ForwardChosenDelegate* m_chosenDelegate;
  QHash<QString, QVariantAnimation*> m_checkAnimations;  // by ChatKey text

  QWidget* m_appBar;
  QToolButton* m_back;
  QLabel* m_title;
  QLabel* m_selected;
  QStackedWidget* m_body;
  QWidget* m_loadingPane;
  ProgressRing* m_ring;
  QWidget* m_emptyPane;
  QLabel* m_emptyIcon;
  QLabel* m_emptyText;
  QListView* m_list;
  QWidget* m_panel;
  QListView* m_strip;
  QWidget* m_divider;
  QLineEdit* m_field;
  QToolButton* m_send;
};
