#pragma once

#include <optional>

#include <QWidget>

class QVBoxLayout;

// Holds one content widget centred across its width, at most a given width
// wide, inside insets. The content always gets the full width it may have, so
// wrapped texts in it take the height that width needs.
class CentredColumn : public QWidget {
  Q_OBJECT
 public:
  explicit CentredColumn(QWidget* content, QWidget* parent = nullptr);

  void setInsets(int horizontal, int vertical);
  void setMaximumContentWidth(std::optional<int> width);
  QWidget* content() const { return m_content; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void placeContent();

  QWidget* m_content;
  QVBoxLayout* m_layout;
  int m_insetX = 16;
  int m_insetY = 16;
  std::optional<int> m_maximumWidth;
};
