#pragma once

#include "settings/settings_card.h"

class AppIcon;
class QBoxLayout;
class QLabel;
class QVBoxLayout;
class WrappingText;

// One channel of the verification screen: its icon, label and value, and a
// "Verified" or "Pending" chip; the open channel's card holds the panel below
// a divider. The chip sits beside the texts where the row still holds the
// label's longest word and the whole value, else under them. A click on the
// card that no control inside takes is reported, as are Space and Enter while
// the card has the focus (Tab reaches it, and it wears the focus mark).
class VerificationChannelCard : public SettingsCard {
  Q_OBJECT
 public:
  VerificationChannelCard(const QString& channel, const QString& icon, const QString& label, QWidget* parent = nullptr);

  QString channel() const { return m_channel; }
  WrappingText* labelText() const { return m_label; }
  WrappingText* valueLabel() const { return m_value; }
  QLabel* chipLabel() const { return m_chipText; }
  bool isChipBeside() const;
  // Puts `panel` below the row (nullptr: takes it out).
  void holdPanel(QWidget* panel);
  void show(const QString& value, bool verified, bool selected, double fontScale);

 signals:
  void tapped();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Puts the chip beside the texts or under them for the width and fonts of now.
  void arrange();
  int textsWidthNeeded() const;

  QString m_channel;
  AppIcon* m_icon;
  WrappingText* m_label;
  WrappingText* m_value;
  QWidget* m_chip;
  AppIcon* m_chipIcon;
  QLabel* m_chipText;
  QBoxLayout* m_textsAndChip;
  QWidget* m_divider;
  QVBoxLayout* m_column;
  QWidget* m_panel = nullptr;
};
