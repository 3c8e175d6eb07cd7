#pragma once

#include <QColor>
#include <QString>

#include "widgets/rounded_dialog.h"

class QHBoxLayout;
class QLabel;
class QPushButton;

// A yes-or-no question of the settings screens: an optional icon beside the
// title, a text, a grey refusal and a coloured answer, both text buttons.
// Closes with true for the answer and false for the refusal; any other way of
// closing it gives no result, which callers read as no.
class SettingsQuestionDialog : public RoundedDialog {
  Q_OBJECT
 public:
  // Text sizes; each button has its own, since some questions set the
  // refusal larger than the answer.
  struct Sizes {
    double title = 18;
    double text = 14;
    double refusal = 14;
    double answer = 14;
  };

  SettingsQuestionDialog(const QString& title, const QString& text, const QString& refusal, const QString& answer,
                         const QColor& answerColour, Sizes sizes, QWidget* parent = nullptr);

  // A warning icon in the answer's colour in front of the title.
  void showWarningIcon();

  QLabel* title() const { return m_title; }
  QLabel* text() const { return m_text; }
  QPushButton* refusalButton() const { return m_refusal; }
  QPushButton* answerButton() const { return m_answer; }
  QSize sizeHint() const override;

 private:
  QLabel* m_title;
  QLabel* m_text;
  QPushButton* m_refusal;
  QPushButton* m_answer;
  QHBoxLayout* m_actions;
  QWidget* m_icon;
};
