#pragma once

#include <optional>

#include <QWidget>

class InputBox;
class QLabel;
class QLineEdit;

// One field of the sign-up form: a filled, rounded text field with its hint as
// placeholder and a leading widget (a symbol in the primary colour, or the
// calling-code selector), and its error in red under it. A field can be made
// one that is picked rather than typed: a tap then asks for the picker.
class SignupField : public QWidget {
  Q_OBJECT
 public:
  SignupField(const QString& hint, QWidget* leading, QWidget* parent = nullptr);
  // With a Material symbol in the primary colour in front.
  SignupField(const QString& hint, const QString& symbol, QWidget* parent = nullptr);

  QLineEdit* edit() const;
  QLabel* errorLabel() const { return m_error; }
  void setTrailing(QWidget* trailing);
  void setPickedByTap();

  void setError(const std::optional<QString>& error);
  void setTextSize(double size);

 signals:
  void tapped();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  InputBox* m_box;
  QLabel* m_error;
};
