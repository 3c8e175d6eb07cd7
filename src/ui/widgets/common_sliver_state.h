#pragma once

#include <QWidget>

class QStackedLayout;

// The three-way switch under the collapsing profile header: a spinner while
// the page loads, an empty notice ("No data found"), or the page's content.
// Loading wins over empty. The spinner and the notice fill the height the
// page gives them (the space left under the header); the content keeps its own.
class CommonSliverState : public QWidget {
  Q_OBJECT
 public:
  enum class Shown { Loading, Empty, Content };

  explicit CommonSliverState(QWidget* parent = nullptr);

  void setState(bool isLoading, bool isEmpty);
  // The content; the switch takes it.
  void setChild(QWidget* child);
  // The height the spinner and the empty notice fill.
  void setFillHeight(int height);

  Shown shown() const { return m_shown; }
  QWidget* child() const { return m_child; }

 private:
  void apply();

  QStackedLayout* m_stack;
  QWidget* m_loading;
  QWidget* m_empty;
  QWidget* m_child = nullptr;
  Shown m_shown = Shown::Content;
  int m_fillHeight = 0;
};
