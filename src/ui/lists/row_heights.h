#pragma once

#include <optional>

#include <QList>
#include <QObject>
#include <QSize>

class QAbstractItemModel;

// The heights of a list's rows kept by row, so that laying the list out asks
// each row for a look-up rather than for its inputs. It follows the model's
// row notifications: inserted rows come in unknown, removed and moved rows
// take their heights along, and a changed row or a reset forgets. Heights hold
// for one context (the width, the window's size, the text scale, the theme),
// the one the list is laid out in: a look-up or a height in another is passed
// over until the list is laid out in that one.
class RowHeights : public QObject {
  Q_OBJECT

 public:
  struct Context {
    int width = 0;
    QSize window;
    double textScale = 1;
    bool dark = false;
    bool operator==(const Context&) const = default;
  };
  struct Kept {
    int height = 0;
    bool measured = false;  // else an estimate
  };

  explicit RowHeights(QObject* parent = nullptr);

  // Follows the rows of `model` from now on, knowing none of them yet.
  void follow(const QAbstractItemModel* model);
  // A layout of the list in `context` begins: what was kept for another is
  // forgotten, and so is everything should a notification have been missed.
  void layOutIn(const Context& context);
  // Asked for every row at each layout, so kept inline.
  std::optional<Kept> find(int row, const Context& context) const {
    if (row < 0 || row >= m_entries.size() || context != m_context) return std::nullopt;
    const Entry& entry = m_entries[row];
    if (entry.height == kUnknown) return std::nullopt;
    return Kept{entry.height, entry.measured};
  }
  void keep(int row, const Context& context, Kept kept);
  // Forgets every row, as when something all rows show has changed.
  void forget();

 private:
  // What a row holds while its height is not known.
  static constexpr int kUnknown = -1;
  struct Entry {
    int height = kUnknown;
    bool measured = false;
  };
  int modelRows() const;
  bool inStep() const;
  void inserted(int first, int last);
  void removed(int first, int last);
  void moved(int first, int last, int destination);
  void changed(int first, int last);

  const QAbstractItemModel* m_model = nullptr;
  QList<Entry> m_entries;
  Context m_context;
};
