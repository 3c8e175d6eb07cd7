#pragma once

#include <optional>

#include <QWidget>

class InputBox;
class CountryCodeSelector;
class QLabel;
class QLineEdit;

// The login screen's phone field: the calling-code selector in front, at most
// ten characters of any kind (no counter), a phone symbol at the end, and the
// validation message in red under it.
class LoginPhoneField : public QWidget {
  Q_OBJECT
 public:
  explicit LoginPhoneField(QWidget* parent = nullptr);

  QLineEdit* edit() const;
  CountryCodeSelector* selector() const { return m_selector; }
  QLabel* errorLabel() const { return m_error; }

  void setError(const std::optional<QString>& error);
  // The box's width and the typed text's size, as the layout gives them.
  void applyLayout(int boxWidth, double textSize);

 private:
  CountryCodeSelector* m_selector;
  InputBox* m_box;
  QLabel* m_error;
};
