#pragma once

#include <QAbstractButton>

// An on-off switch: a track with a round thumb, blue when on. Tab reaches
// it, Space flips it, and it wears the focus mark while it has the focus.
class ToggleSwitch : public QAbstractButton {
  Q_OBJECT
 public:
  explicit ToggleSwitch(QWidget* parent = nullptr);
  QSize sizeHint() const override { return {46, 28}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
};
