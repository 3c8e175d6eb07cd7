#pragma once

// What the list benchmarks share: jumps to random places that are the same
// for every arm of a program, the paint after each jump, timed and counted
// (bench/instructions.sh -f '*Measured*'), the last picture kept for a look,
// and the process's resident memory.
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>

#include <QAbstractItemView>
#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QScrollBar>
#include <QSize>

#include "bench_iterations.h"

namespace list_jumps {

using Clock = std::chrono::steady_clock;

// Lets queued signals reach the models and the views lay out what came.
inline void deliver() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

inline double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Places in a list as fractions of its scroll range, the same for every arm given the same seed.
class Jumps {
 public:
  explicit Jumps(unsigned seed) : m_random(seed) {}
  double next() { return m_spread(m_random); }

 private:
  std::mt19937 m_random;
  std::uniform_real_distribution<double> m_spread{0.0, 1.0};
};

[[gnu::noinline]] inline void jumpAndPaintMeasured(QAbstractItemView& view, double where, QImage& target) {
  QScrollBar* bar = view.verticalScrollBar();
  bar->setValue(int(where * bar->maximum()));
  view.render(&target);
}

// With the environment variable `folderVariable` naming a folder, `picture`
// is saved there as NAME.png, to see that the arms paint what they should.
inline void keepPicture(const QImage& picture, const char* folderVariable, const char* name) {
  const QByteArray folder = qgetenv(folderVariable);
  if (!folder.isEmpty()) picture.save(QString::fromLocal8Bit(folder + '/' + name + ".png"));
}

// How many rows of `view` its viewport shows, whole or in part.
inline int rowsInSight(const QAbstractItemView& view) {
  const QRect sight = view.viewport()->rect();
  int rows = 0;
  for (QModelIndex index = view.indexAt(sight.topLeft()); index.isValid() && view.visualRect(index).intersects(sight);
       index = index.siblingAtRow(index.row() + 1))
    ++rows;
  return rows;
}

// Each iteration a jump and a paint of `view` into a picture of `size`; returns the last one.
// Its counters say how many rows a paint drew on average and the time per row
// drawn, so that arms whose rows differ in height compare like with like.
inline QImage runJumps(benchmark::State& state, QAbstractItemView& view, QSize size, unsigned seed) {
  QImage target(size, QImage::Format_ARGB32_Premultiplied);
  view.render(&target);  // whatever layout is still pending is not a jump's work
  Jumps jumps(seed);
  double seconds = 0;
  qint64 rows = 0;
  for (auto _ : state) {
    const double where = jumps.next();
    {
      const CountedScope counted;
      const Clock::time_point start = Clock::now();
      jumpAndPaintMeasured(view, where, target);
      const double taken = secondsSince(start);
      state.SetIterationTime(taken);
      seconds += taken;
    }
    rows += rowsInSight(view);
  }
  if (rows > 0) {
    state.counters["rows_per_paint"] = double(rows) / double(state.iterations());
    state.counters["us_per_row"] = seconds * 1e6 / double(rows);
  }
  return target;
}

// VmRSS of this process in KiB, -1 when it cannot be read.
inline qint64 residentKib() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
  return -1;
}

}  // namespace list_jumps
