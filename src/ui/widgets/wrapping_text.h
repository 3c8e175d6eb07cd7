#pragma once

#include <QTextDocument>
#include <QTextEdit>

// A read-only, mouse-selectable plain text that wraps at word boundaries and,
// where a word (a token, an id) is wider than the line, between any two
// characters. The text shown is the text given, so a selection copies exactly
// what was set. Its height follows its width, like a word-wrapping label.
class WrappingText : public QTextEdit {
  Q_OBJECT
 public:
  explicit WrappingText(QWidget* parent = nullptr);

  QString text() const { return toPlainText(); }
  void setText(const QString& text);
  void setAlignment(Qt::Alignment alignment);

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void applyLook();

  Qt::Alignment m_alignment = Qt::AlignLeft;
  QColor m_styledColour;
  bool m_applyingLook = false;
  // The text laid out at the widths asked for, apart from what is shown.
  mutable QTextDocument m_measure;
  mutable int m_measuredWidth = -1;
  mutable int m_measuredHeight = 0;
};
