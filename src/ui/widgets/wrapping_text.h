#pragma once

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
  Qt::Alignment m_alignment = Qt::AlignLeft;
};
