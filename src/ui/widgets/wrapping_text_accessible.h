#pragma once

#include <QAccessibleWidget>

class WrappingText;

// What assistive tools find in a WrappingText: a read-only, selectable text.
// They can read it, move the cursor and select in it, but not change it: Qt
// gives every text edit an editable-text interface, read-only or not, through
// which a tool could overwrite the text. WrappingText::WrappingText installs
// this one for its class.
class WrappingTextAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit WrappingTextAccessible(WrappingText* text);

  // The factory QAccessible asks for each class of a widget it reads.
  static QAccessibleInterface* create(const QString& className, QObject* object);

  void* interface_cast(QAccessible::InterfaceType type) override;
  QAccessible::State state() const override;
  QString text(QAccessible::Text kind) const override;
  // Read-only: nothing a tool sets changes the text.
  void setText(QAccessible::Text kind, const QString& text) override;

  void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
  int selectionCount() const override;
  void addSelection(int startOffset, int endOffset) override;
  void removeSelection(int selectionIndex) override;
  void setSelection(int selectionIndex, int startOffset, int endOffset) override;
  int cursorPosition() const override;
  void setCursorPosition(int position) override;
  QString text(int startOffset, int endOffset) const override;
  int characterCount() const override;
  QRect characterRect(int offset) const override;
  int offsetAtPoint(const QPoint& point) const override;
  void scrollToSubstring(int startIndex, int endIndex) override;
  QString attributes(int offset, int* startOffset, int* endOffset) const override;

 private:
  WrappingText* edit() const;
};
