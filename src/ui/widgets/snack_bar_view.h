#pragma once

#include <QFrame>

#include "widgets/snack_bar.h"

// The bar of one floating notice: its message (or the caller's content) and an
// optional action on a rounded coloured ground with a shadow.
class SnackBarView : public QFrame {
  Q_OBJECT
 public:
  SnackBarView(const SnackBarNotice& notice, QWidget* area);

  const SnackBarNotice& notice() const { return m_notice; }

 signals:
  void actionPressed();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  SnackBarNotice m_notice;
  QColor m_background;
  int m_radius;
};
