#pragma once

#include <QString>

#include "widgets/rounded_dialog.h"

class AppIcon;
class NumberLookup;
class ProgressRing;
class QLabel;
class QLineEdit;
class QPushButton;

// "Start New Chat": a ten-digit mobile number is looked up as soon as it is
// typed; the user found can be chatted with. The dialog closes itself before
// it reports the chat to start.
class NewChatDialog : public RoundedDialog {
  Q_OBJECT
 public:
  // Sized for a window `windowWidth` wide.
  explicit NewChatDialog(int windowWidth, QWidget* parent = nullptr);

  QLineEdit* numberField() const { return m_number; }
  QPushButton* startButton() const { return m_start; }
  QPushButton* cancelButton() const { return m_cancel; }
  bool isSearching() const;
  // The found user's box ("User Found" and the name), or "" when hidden.
  QString foundText() const;
  // The not-found notice's text, or "" when hidden.
  QString noticeText() const;
  bool showsCheckMark() const;
  AppIcon* foundIcon() const { return m_foundIcon; }
  QLabel* titleLabel() const { return m_title; }
  QLabel* instructionLabel() const { return m_instruction; }

 signals:
  void startChat(const QString& userId, const QString& name);

 private:
  void refresh();
  void applyLayout(int windowWidth);

  QLabel* m_title;
  QLabel* m_instruction;
  QLineEdit* m_number;
  NumberLookup* m_lookup;
  ProgressRing* m_ring;
  AppIcon* m_check;
  QWidget* m_notice;
  QLabel* m_noticeText;
  QWidget* m_found;
  AppIcon* m_foundIcon;
  QLabel* m_foundTitle;
  QLabel* m_foundNameText;
  QPushButton* m_cancel;
  QPushButton* m_start;
};
