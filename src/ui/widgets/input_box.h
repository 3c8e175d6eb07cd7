#pragma once

#include <QFrame>

class QHBoxLayout;
class QLineEdit;

// A filled, rounded text field in the theme's input look with a leading part
// (a symbol or the calling-code selector) and an optional trailing part. The
// box draws the fill and the border, focused or not; the edit inside is bare.
class InputBox : public QFrame {
  Q_OBJECT
 public:
  explicit InputBox(QWidget* leading, QWidget* parent = nullptr);

  QLineEdit* edit() const { return m_edit; }
  void setTrailing(QWidget* trailing);
  // The font of the typed text and of the placeholder.
  void setTextFont(const QFont& font);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void recolour();

  QHBoxLayout* m_row;
  QLineEdit* m_edit;
};
