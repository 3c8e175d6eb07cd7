#pragma once

#include "widgets/plain_label.h"

// A label of one line of plain text, cut with an ellipsis where its width is
// too small for all of it; a line break in the text shows as a blank, and
// text() is what it shows. It is cut only while shown (before, it has no width
// of its own), and lets a layout narrow it to nothing.
class ElidingLabel : public PlainLabel {
 public:
  explicit ElidingLabel(const QString& text = {}, QWidget* parent = nullptr);

  void setFullText(const QString& text);

  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void fit();

  QString m_full;
};
