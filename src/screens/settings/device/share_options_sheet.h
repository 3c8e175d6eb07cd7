#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QWidget>

class Navigator;
class QPushButton;

// The two ways of sharing the device information on a panel along the
// bottom edge, with rounded top corners and a drag handle: "Share as
// Screenshot" and "Share as Text". Choosing one closes the sheet; a press
// beside the panel (or Esc) closes it without a choice.
class ShareOptionsSheet : public QWidget {
  Q_OBJECT
 public:
  enum class Choice { Screenshot, Text };

  explicit ShareOptionsSheet(QWidget* parent = nullptr);

  // Shows the sheet on `navigator`; the way chosen, or none when it was closed otherwise.
  static QCoro::Task<std::optional<Choice>> choose(Navigator* navigator);

  QPushButton* screenshotButton() const { return m_screenshot; }
  QPushButton* textButton() const { return m_text; }
  QRect panelRect() const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void closeWith(std::optional<Choice> choice);

  QWidget* m_panel;
  QPushButton* m_screenshot;
  QPushButton* m_text;
};
