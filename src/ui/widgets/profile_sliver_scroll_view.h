#pragma once

#include <QWidget>

class QScrollArea;
class QVBoxLayout;
class CommonProfileSliverAppBar;
class CommonSliverState;

// A profile-like page's one scrolling list: the collapsing header first, the
// list-state switch under it, then any sections of the page's own. The
// header stays pinned at the top and shrinks with the scroll offset from its
// expanded height to its bar; the switch's spinner and empty notice fill
// what the expanded header and the page's sections leave of the view, so
// that a page with nothing more to show has nothing to scroll.
class ProfileSliverScrollView : public QWidget {
  Q_OBJECT
 public:
  explicit ProfileSliverScrollView(QWidget* parent = nullptr);

  CommonProfileSliverAppBar* header() const { return m_header; }
  CommonSliverState* state() const { return m_state; }
  QScrollArea* scrollArea() const { return m_scroll; }
  // Adds a section below the switch; the view takes it.
  void addSection(QWidget* section);
  // Scrolls so that `offset` pixels of the list are above the view's top.
  void scrollTo(int offset);
  int scrollOffset() const;
  // The header's height now.
  int headerHeight() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void relayout();
  void followScroll();

  QScrollArea* m_scroll;
  QWidget* m_content;
  QVBoxLayout* m_sections;
  QWidget* m_headerSpace;
  CommonSliverState* m_state;
  CommonProfileSliverAppBar* m_header;
};
