#pragma once

#include <functional>

#include <QWidget>

class QAbstractButton;

// A modal layer over the navigator's pages: a dimming barrier that swallows
// input to what lies beneath, with the dialog's content centred on it, at the
// size it asks for whenever its layout changes (a part that appears later grows it).
// Enter that no widget of the card takes presses the button that has the
// focus, else the card's default button (QPushButton::setDefault), as a
// desktop dialog does.
class DialogOverlay : public QWidget {
  Q_OBJECT
 public:
  DialogOverlay(QWidget* content, bool barrierDismissible, QWidget* parent);

  QWidget* content() const { return m_content; }
  // Called when the barrier or Esc asks to close a dismissible dialog.
  void setDismissHandler(std::function<void()> handler) { m_dismiss = std::move(handler); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void centreContent();
  QAbstractButton* answerButton() const;

  QWidget* m_content;
  bool m_barrierDismissible;
  std::function<void()> m_dismiss;
};
