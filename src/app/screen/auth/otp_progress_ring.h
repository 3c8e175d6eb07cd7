#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

// A small spinning progress ring, drawn in one colour, centred in its parent
// (a button whose label it stands in for); it turns only while shown.
class OtpProgressRing : public QWidget {
  Q_OBJECT
 public:
  OtpProgressRing(int diameter, QWidget* parent = nullptr);

  void setColor(const QColor& color);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QColor m_color = Qt::white;
  void centre();

  QVariantAnimation* m_turn;
  double m_angle = 0;
};
