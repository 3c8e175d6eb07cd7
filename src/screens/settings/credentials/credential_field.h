#pragma once

#include <optional>

#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;

// One text field of the saved-account dialogs: its label, the edit (at most
// 30 characters typed or pasted), the count typed against 30, and the message
// of a refused value beneath it. A password field hides its text behind an
// eye button that shows it again.
class CredentialField : public QWidget {
  Q_OBJECT
 public:
  CredentialField(const QString& label, QString emptyMessage, bool password, QWidget* parent = nullptr);

  QLineEdit* edit() const { return m_edit; }
  QLabel* errorLabel() const { return m_error; }
  QLabel* counter() const { return m_counter; }
  QToolButton* eyeButton() const { return m_eye; }  // none for a plain field
  bool isHidden() const { return m_hidden; }

  QString text() const;
  // Shows a value as given, even one over the limit, so that validation can refuse it.
  void setText(const QString& text);
  // Checks the value; shows and returns whether it passed.
  bool validate();

 private:
  void refresh();

  QString m_emptyMessage;
  QLabel* m_label;
  QLineEdit* m_edit;
  QLabel* m_error;
  QLabel* m_counter;
  QToolButton* m_eye = nullptr;
  bool m_hidden;
};
