#pragma once

#include "widgets/plain_label.h"

// A label of one line of plain text, cut with an ellipsis where its width is
// too small for all of it. fullText() is the whole text (of a longer one only
// a bounded prefix, widgets/shown_text.h), text() what is shown at the
// current width; a line break shows as a blank. Assistive tools read the
// whole text. It is cut only while shown (before, it has no width of its
// own), asks a layout for the room of the whole text, lets it narrow the
// label to nothing and keeps to one line's height.
class ElidingLabel : public PlainLabel {
  Q_OBJECT
 public:
  explicit ElidingLabel(const QString& text = {}, QWidget* parent = nullptr);

  QString fullText() const { return m_full; }
  void setFullText(const QString& text);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  QString oneLine() const;
  void fit();

  QString m_full;
};
