#pragma once

#include <QWidget>

// One line of text that is cut with an ellipsis when it does not fit; of a
// longer text it holds only a bounded prefix (widgets/shown_text.h).
class ElidedLabel : public QWidget {
  Q_OBJECT
 public:
  explicit ElidedLabel(const QString& text = {}, QWidget* parent = nullptr);

  QString text() const { return m_text; }
  void setText(const QString& text);
  // The text as it is drawn at the current width.
  QString displayedText() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  QString oneLine() const;

  QString m_text;
};
