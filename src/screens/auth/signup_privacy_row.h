#pragma once

#include <optional>

#include <QWidget>

class LinkButton;
class QCheckBox;
class QLabel;

// The sign-up form's consent: a check box, "I agree to the " and the link
// "Privacy Policy", and the error under the row when one is set.
class SignupPrivacyRow : public QWidget {
  Q_OBJECT
 public:
  explicit SignupPrivacyRow(QWidget* parent = nullptr);

  QCheckBox* checkBox() const { return m_box; }
  LinkButton* policyLink() const { return m_link; }
  QLabel* errorLabel() const { return m_error; }

  void setError(const std::optional<QString>& error);
  void setTextSize(double size);

 private:
  QCheckBox* m_box;
  QLabel* m_agree;
  LinkButton* m_link;
  QLabel* m_error;
};
