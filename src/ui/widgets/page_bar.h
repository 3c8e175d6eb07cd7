#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QToolButton;

// A page's app bar: the back arrow and the title, with actions on the right.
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

 private:
  QToolButton* m_back;
  QLabel* m_title;
  QHBoxLayout* m_row;
};
