#pragma once

#include <QList>

#include "records/saved_account_model.h"
#include "widgets/rounded_dialog.h"

class ElidingLabel;
class QPushButton;
class QScrollArea;
class QToolButton;

// "Switch Account": the saved accounts of other applications, one card each
// (logo, application name, nickname), and "Settings" for managing them.
// Choosing an account or "Settings" closes the dialog first and then reports it.
// The list is as high as its cards up to what the window leaves; beyond that
// the cards scroll inside it.
class SwitchAccountDialog : public RoundedDialog {
  Q_OBJECT
 public:
  // Sized for a window of `window`'s size.
  SwitchAccountDialog(QList<SavedAccountModel> accounts, QSize window, QWidget* parent = nullptr);

  ElidingLabel* title() const { return m_title; }
  QToolButton* closeButton() const { return m_close; }
  QPushButton* settingsButton() const { return m_settings; }
  const QList<QPushButton*>& cards() const { return m_cards; }
  QWidget* accountList() const { return m_list; }
  // Holds the account list; it scrolls when the cards are higher than the room left.
  QScrollArea* accountScroll() const { return m_scroll; }
  // Each card's two lines, "appName|nickname".
  QStringList cardTexts() const;

 signals:
  void accountChosen(const SavedAccountModel& account);
  void settingsRequested();

 private:
  void applyLayout(QSize window);

  QList<SavedAccountModel> m_accounts;
  ElidingLabel* m_title;
  QToolButton* m_close;
  QWidget* m_list;
  QScrollArea* m_scroll;
  QList<QPushButton*> m_cards;
  QPushButton* m_settings;
};
