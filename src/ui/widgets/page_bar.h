#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QToolButton;

// The app bar of a page: a back arrow and a title, with optional actions on the right.
class PageBar : public QWidget {
  Q_OBJECT
 public:
  explicit PageBar(const QString& title = {}, QWidget* parent = nullptr);
  void setTitle(const QString& title);
  QLabel* titleLabel() const { return m_title; }
  QToolButton* backButton() const { return m_back; }
  void setBackVisible(bool visible);
  void addTrailing(QWidget* widget);
  void setColours(const QColor& background, const QColor& foreground);

 signals:
  void backClicked();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QToolButton* m_back;
  QLabel* m_title;
  QHBoxLayout* m_row;
  QColor m_background = Qt::white;
  QColor m_foreground = Qt::black;
};
