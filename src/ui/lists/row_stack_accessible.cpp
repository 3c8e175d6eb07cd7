/*
 * Presents a RowStackView to assistive tools as a list with one child interface per row. Children
 * are made when first asked for, registered with QAccessible and remembered by id under their row
 * number. The view calls forgetRows when its rows change, since those numbers would then point at
 * the wrong rows. Places and hits are converted between the viewport's coordinates and the
 * screen's.
 */
#include "lists/row_stack_accessible.h"

#include <QPersistentModelIndex>
#include <QPointer>

#include "lists/row_stack_view.h"

namespace {

// One row as a list item with no children. It holds the view weakly and the row by a persistent
// index, so after either is gone isValid() turns false and the queries give empty answers.
class RowStackItemAccessible : public QAccessibleInterface {
 public:
  RowStackItemAccessible(RowStackView* view, const QModelIndex& index) : m_view(view), m_index(index) {}

  bool isValid() const override { return m_view && m_index.isValid(); }
  // A row is no QObject; tools reach it through its parent's interface.
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_view.data()); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessible::Role role() const override { return QAccessible::ListItem; }
  void setText(QAccessible::Text, const QString&) override {}

  QString text(QAccessible::Text kind) const override {
    if (kind != QAccessible::Name || !isValid()) return {};
    const QString spoken = m_index.data(Qt::AccessibleTextRole).toString();
    // Rows without accessible text of their own are read by what they display.
    return spoken.isEmpty() ? m_index.data(Qt::DisplayRole).toString() : spoken;
  }

  QRect rect() const override {
    if (!isValid()) return {};
    const QRect shown = m_view->visualRect(m_index);
    // visualRect is relative to the viewport, while accessibility wants screen coordinates.
    return QRect(m_view->viewport()->mapToGlobal(shown.topLeft()), shown.size());
  }

  QAccessible::State state() const override {
    QAccessible::State state;
    if (!isValid()) return state;
    state.selectable = true;
    state.selected = m_view->selectionModel() && m_view->selectionModel()->isSelected(m_index);
    state.focusable = true;
    state.focused = m_view->hasFocus() && m_view->currentIndex() == m_index;
    // A row scrolled out of view is still a child, marked invisible. One not laid out yet has an
    // empty rectangle and counts as invisible too.
    state.invisible = !m_view->viewport()->rect().intersects(m_view->visualRect(m_index));
    return state;
  }

  int row() const { return m_index.row(); }

 private:
  QPointer<RowStackView> m_view;
  QPersistentModelIndex m_index;
};

}  // namespace

RowStackAccessible::RowStackAccessible(RowStackView* view) : QAccessibleWidget(view, QAccessible::List) {}

// The registered rows belong to QAccessible's cache, so they are deleted through it.
RowStackAccessible::~RowStackAccessible() { forgetRows(); }

QAccessibleInterface* RowStackAccessible::create(const QString& className, QObject* object) {
  // Qt tries a widget's class names from the most derived upwards, so a subclass of RowStackView
  // is served when the walk reaches this name.
  if (className != QLatin1String(RowStackView::staticMetaObject.className())) return nullptr;
  auto* view = qobject_cast<RowStackView*>(object);
  return view ? new RowStackAccessible(view) : nullptr;
}

RowStackView* RowStackAccessible::view() const { return static_cast<RowStackView*>(widget()); }

int RowStackAccessible::childCount() const {
  return view()->model() ? view()->model()->rowCount(view()->rootIndex()) : 0;
}

QAccessibleInterface* RowStackAccessible::child(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  const auto kept = m_rows.constFind(index);
  // The id is kept rather than a pointer, and QAccessible looks the interface up by it.
  if (kept != m_rows.constEnd()) return QAccessible::accessibleInterface(*kept);
  auto* row = new RowStackItemAccessible(view(), view()->model()->index(index, 0, view()->rootIndex()));
  m_rows.insert(index, QAccessible::registerAccessibleInterface(row));
  return row;
}

int RowStackAccessible::indexOfChild(const QAccessibleInterface* child) const {
  const auto* row = dynamic_cast<const RowStackItemAccessible*>(child);
  // The row comes from the persistent index, so it is the present one even if the model has
  // shifted it.
  return row && row->isValid() ? row->row() : -1;
}

QAccessibleInterface* RowStackAccessible::childAt(int x, int y) const {
  const QModelIndex index = view()->indexAt(view()->viewport()->mapFromGlobal(QPoint(x, y)));
  return index.isValid() ? child(index.row()) : nullptr;
}

void RowStackAccessible::forgetRows() {
  for (const QAccessible::Id id : std::as_const(m_rows)) QAccessible::deleteAccessibleInterface(id);
  m_rows.clear();
}
