#pragma once

#include <QWidget>

class AppIcon;
class QFrame;
class QLabel;

// The leading part of a phone field: the selected calling code and a drop-down
// arrow, optionally closed by a thin vertical divider. A tap asks for the
// country picker.
class CountryCodeSelector : public QWidget {
  Q_OBJECT
 public:
  enum class Look { Plain, BoldWithDivider };

  explicit CountryCodeSelector(Look look, QWidget* parent = nullptr);

  void setCode(const QString& code);
  QString code() const;
  void setTextFont(const QFont& font);

 signals:
  void tapped();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void recolour();

  Look m_look;
  QLabel* m_code;
  AppIcon* m_arrow;
  QFrame* m_divider = nullptr;
};
