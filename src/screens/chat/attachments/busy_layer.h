#pragma once

#include <QWidget>

class ProgressRing;

// A black layer of `opacity` with a blue progress ring in its middle, laid
// over a whole page while it sends; it takes the input meant for what it covers.
class BusyLayer : public QWidget {
  Q_OBJECT
 public:
  BusyLayer(double opacity, QWidget* page);

  ProgressRing* ring() const { return m_ring; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  double m_opacity;
  ProgressRing* m_ring;
};
