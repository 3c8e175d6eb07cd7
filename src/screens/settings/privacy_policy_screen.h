#pragma once

#include <optional>

#include "navigation/page.h"
#include "settings/privacy_policy_rules.h"

class PageBar;
class QLabel;
class QScrollArea;

// The privacy policy of the product (route "/privacy-policy", open before
// sign-in too): a header card and six numbered section cards in one scrolling
// column whose sizes follow the window width. It reads and stores nothing.
class PrivacyPolicyScreen : public Page {
  Q_OBJECT
 public:
  explicit PrivacyPolicyScreen(QWidget* parent = nullptr);

  privacy_policy_rules::WidthClass widthClass() const { return m_widthClass; }
  PageBar* appBar() const { return m_bar; }
  QWidget* column() const { return m_column; }
  QScrollArea* scrollArea() const { return m_scroll; }
  // The texts a reader can select and copy: the e-mail address and the telephone number.
  QList<QLabel*> selectableTexts() const;

 private:
  void goBack();
  void refresh();
  // The column for the width class and theme now shown.
  QWidget* buildColumn(const privacy_policy_rules::Sizes& sizes) const;

  privacy_policy_rules::WidthClass m_widthClass = privacy_policy_rules::WidthClass::mobile;
  std::optional<bool> m_builtDark;
  PageBar* m_bar;
  QScrollArea* m_scroll;
  QWidget* m_column = nullptr;
};
