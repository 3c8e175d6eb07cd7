#pragma once

#include <QPushButton>

class ProgressRing;

// The raised action button of a sign-in screen: its label, or, while busy, a
// white progress ring in its place. A busy button has no action but keeps
// its colour.
class BusyButton : public QPushButton {
  Q_OBJECT
 public:
  explicit BusyButton(const QString& label, QWidget* parent = nullptr);

  void setBusy(bool busy);
  bool isBusy() const { return m_busy; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void recolour();

  QString m_label;
  bool m_busy = false;
  ProgressRing* m_ring;
};
