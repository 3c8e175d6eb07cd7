#pragma once

#include <QList>
#include <QWidget>

#include "records/advance_search_model.h"

class AppIcon;
class SearchHitDelegate;
class ProgressRing;
class QLabel;
class QListView;
class QStackedLayout;
class QStandardItemModel;
class RowPictureCache;

// The chat list's body in search mode: a progress ring and "Searching...",
// the hits (one painted row each, in the answer's order), the hint for an
// empty field, or "No users found".
class SearchResultsView : public QWidget {
  Q_OBJECT
 public:
  enum class State { Searching, Hits, Hint, NoHits };

  explicit SearchResultsView(QWidget* parent = nullptr);

  void show(State state, const QList<AdvanceSearchModel>& hits);
  void applyLayout(int windowWidth);

  State state() const { return m_state; }
  QListView* hitList() const { return m_list; }
  QLabel* heading() const { return m_heading; }
  QLabel* hint() const { return m_hint; }
  // The row of each hit as drawn: its name, its second line, its initial.
  QStringList shownNames() const;

 signals:
  void hitActivated(int index);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  State m_state = State::Hint;
  QStackedLayout* m_pages;
  QWidget* m_message;
  ProgressRing* m_ring;
  AppIcon* m_icon;
  QLabel* m_heading;
  QLabel* m_hint;
  QListView* m_list;
  QStandardItemModel* m_hits;
  SearchHitDelegate* m_delegate;
  RowPictureCache* m_pictures;
};
