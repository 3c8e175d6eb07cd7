#pragma once

#include <QAbstractItemModel>
#include <QObject>
#include <QString>
#include <QStringList>

// Writes down every structural notification of a model as a short text
// ("insert 0-199", "remove 3-3", "move 2->0", "change 5-5", "reset"), so a test
// can compare the whole sequence a change produced.
class ModelSignals {
 public:
  explicit ModelSignals(QAbstractItemModel& model) {
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, &m_context,
                     [this](const QModelIndex&, int first, int last) { add("insert", first, last); });
    QObject::connect(&model, &QAbstractItemModel::rowsRemoved, &m_context,
                     [this](const QModelIndex&, int first, int last) { add("remove", first, last); });
    QObject::connect(&model, &QAbstractItemModel::rowsMoved, &m_context,
                     [this](const QModelIndex&, int first, int last, const QModelIndex&, int destination) {
                       // The row's final index, as a reader thinks of a move.
                       const int to = destination > first ? destination - 1 : destination;
                       steps.append(first == last ? QStringLiteral("move %1->%2").arg(first).arg(to)
                                                  : QStringLiteral("move %1-%2->%3").arg(first).arg(last).arg(to));
                     });
    QObject::connect(&model, &QAbstractItemModel::dataChanged, &m_context,
                     [this](const QModelIndex& from, const QModelIndex& to) { add("change", from.row(), to.row()); });
    QObject::connect(&model, &QAbstractItemModel::modelReset, &m_context,
                     [this] { steps.append(QStringLiteral("reset")); });
  }

  QStringList take() {
    QStringList taken = steps;
    steps.clear();
    return taken;
  }

  QStringList steps;

 private:
  void add(const char* kind, int first, int last) {
    steps.append(QStringLiteral("%1 %2-%3").arg(QLatin1String(kind)).arg(first).arg(last));
  }

  QObject m_context;
};
