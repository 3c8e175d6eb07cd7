#pragma once

#include <QAccessibleWidget>
#include <QHash>

class RowStackView;

// What a screen reader finds in a RowStackView: a list whose items are its
// rows, each named by the row's accessible text (or its display text), at the
// place the last layout gave it. Qt gives only its own item views such an
// interface; RowStackView::RowStackView installs this one for its class.
class RowStackAccessible : public QAccessibleWidget {
 public:
  explicit RowStackAccessible(RowStackView* view);
  ~RowStackAccessible() override;

  // The factory QAccessible asks for each class of a widget it reads.
  static QAccessibleInterface* create(const QString& className, QObject* object);

  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;

  // The rows' interfaces go when rows come, go or change order; a reader
  // asks again.
  void forgetRows();

 private:
  RowStackView* view() const;

  mutable QHash<int, QAccessible::Id> m_rows;
};
