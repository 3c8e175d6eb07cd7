#pragma once

#include <QPushButton>

// A push button with an icon whose label is cut with an ellipsis when the
// button is given less than the label's width, so that a row of such buttons
// gives way to a narrow window. It is named by its whole label.
class ElidingPushButton : public QPushButton {
  Q_OBJECT
 public:
  ElidingPushButton(const QIcon& icon, const QString& text, QWidget* parent = nullptr);

  QString fullText() const { return m_full; }

  // With the whole label.
  QSize sizeHint() const override;
  // With the icon and an ellipsis alone.
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  QSize sizeFor(const QString& label) const;
  void fit();

  QString m_full;
};
