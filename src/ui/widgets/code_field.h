#pragma once

#include <QLineEdit>

// The code entry: a row of cells drawn over the text field that holds the
// typed code. The field keeps its own text handling (typing, deleting,
// pasting) and filters nothing; the row shows the typed characters, the
// cursor in the current cell and placeholders in the cells still empty. A
// press on the row is reported through `tapped`, and moves no text cursor.
class CodeField : public QLineEdit {
  Q_OBJECT
 public:
  explicit CodeField(int length, QWidget* parent = nullptr);

  static constexpr double kCellHeight = 60;

  // Cells keep this width and share what is left of the row as equal gaps.
  void setCellWidth(double width);
  void setCursorVisible(bool visible);
  bool isCursorVisible() const { return m_cursorVisible; }
  QRectF cellRect(int index) const;

 signals:
  void tapped();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void paintCell(QPainter& painter, int index) const;

  int m_length;
  double m_cellWidth = 50;
  bool m_cursorVisible = true;
};
