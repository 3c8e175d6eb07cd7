#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QWidget>

class Navigator;
class QPushButton;

// Where a new profile picture comes from.
enum class PictureSource { Gallery, Camera };

// The sheet at the bottom of the own profile offering "Choose from Gallery"
// and "Take a Photo" under a small handle, with its upper corners rounded.
// A press beside the panel (or Esc) closes it without a choice.
class PictureSourceSheet : public QWidget {
  Q_OBJECT
 public:
  explicit PictureSourceSheet(double widthFactor, QWidget* parent = nullptr);

  // Shows the sheet above `navigator`'s pages; the option chosen, or none.
  static QCoro::Task<std::optional<PictureSource>> choose(Navigator* navigator, double widthFactor);

  QPushButton* option(PictureSource source) const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QPushButton* buildOption(const QString& icon, const QString& label, PictureSource source);
  void closeWith(std::optional<PictureSource> source);

  double m_radius;
  QWidget* m_panel;
  QPushButton* m_gallery;
  QPushButton* m_camera;
};
