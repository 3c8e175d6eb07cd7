#pragma once

#include <QColor>

#include "widgets/rounded_dialog.h"

class QLabel;
class QPushButton;

// A yes-or-no question of the home screen: a title, a text, a grey "Cancel"
// and one coloured answer. Closes with true for the answer, false for
// "Cancel" (a tap outside closes it with no result, which callers read as false).
class HomeQuestionDialog : public RoundedDialog {
  Q_OBJECT
 public:
  HomeQuestionDialog(const QString& title, const QString& text, const QString& answer, const QColor& answerColour,
                     QWidget* parent = nullptr);

  QLabel* title() const { return m_title; }
  QLabel* text() const { return m_text; }
  QPushButton* cancelButton() const { return m_cancel; }
  QPushButton* answerButton() const { return m_answer; }

 private:
  QLabel* m_title;
  QLabel* m_text;
  QPushButton* m_cancel;
  QPushButton* m_answer;
};
