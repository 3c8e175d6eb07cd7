#pragma once

#include <QFont>
#include <QWidget>

class QLineEdit;
class QPlainTextEdit;

// One labelled field of the profile editor: an outlined box with its label in
// the border, grey while idle and blue while focused, and an optional icon at
// its end. One line, or a text of several lines; a read-only field reports taps
// (a click on it or its icon, Space or Enter while it has the focus).
class ProfileEditField : public QWidget {
  Q_OBJECT
 public:
  explicit ProfileEditField(const QString& label, int maxLines = 1, QWidget* parent = nullptr);

  QString label() const { return m_label; }
  // The window's width factor, which the corners and the focused border follow.
  double widthFactor() const { return m_widthFactor; }
  void setWidthFactor(double factor);
  QString text() const;
  void setText(const QString& text);
  void setReadOnly(bool readOnly);
  void setSuffixIcon(const QString& symbol, const QColor& colour);
  // The edit inside: a QLineEdit for one line, else a QPlainTextEdit.
  QWidget* edit() const;
  QLineEdit* lineEdit() const { return m_line; }
  // The label's font at the font scale: the room above the edit is as high as it.
  static QFont labelFont();

 signals:
  void tapped();

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QString m_label;
  double m_widthFactor = 1;
  QLineEdit* m_line = nullptr;
  QPlainTextEdit* m_lines = nullptr;
  QWidget* m_suffix = nullptr;
  bool m_readOnly = false;
};
