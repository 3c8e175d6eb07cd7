#pragma once

#include <QWidget>

class QBoxLayout;
class QLabel;

// The sign-up form's last line, "Already have an account? " and the link
// after it: side by side where the line has room for both, else the link
// under the text, which then wraps. The line lets the form narrow it to the
// link's width.
class SignupLoginLine : public QWidget {
  Q_OBJECT
 public:
  SignupLoginLine(QLabel* text, QWidget* link, QWidget* parent = nullptr);

  bool isOneLine() const;
  // Chooses between one line and two for the width and fonts of now; the
  // line does so itself when its width changes.
  void arrange();

  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QLabel* m_text;
  QWidget* m_link;
  QBoxLayout* m_row;
};
