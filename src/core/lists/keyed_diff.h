#pragma once

#include <algorithm>
#include <utility>

#include <QHash>
#include <QList>

// The steps that turn one list of keyed rows into another, so a model can
// report removals, moves and insertions instead of a reset and views keep their
// selection and scroll position. Rows are matched by key; a key that occurs
// several times is matched by its occurrence (the second "a" before with the
// second "a" after).
//
// The steps are applied in this order: every removal (old indices, last range
// first, so earlier indices stay valid), then every move (indices of the list
// as it stands after the previous step), then every insertion (new indices,
// first range first). Afterwards the rows stand in the new order.
//
// The usual changes of a chat (rows added or dropped at one place, both ends
// kept) are found from the common ends without hashing; otherwise the plan
// takes linear time plus the moves, which are kept to the fewest by leaving
// the longest run of rows that is already in order where it is.
template <typename Key>
struct KeyedDiff {
  struct Range {
    int first = 0;
    int count = 0;
    bool operator==(const Range&) const = default;
  };
  struct Move {
    int from = 0;
    int to = 0;  // the row's index once moved
    bool operator==(const Move&) const = default;
  };

  QList<Range> removals;
  QList<Move> moves;
  QList<Range> insertions;
  // Rows of the old list that are still there.
  int kept = 0;

  bool isEmpty() const { return removals.isEmpty() && moves.isEmpty() && insertions.isEmpty(); }

  static KeyedDiff plan(const QList<Key>& before, const QList<Key>& after) {
    KeyedDiff diff;
    const int oldCount = int(before.size());
    const int newCount = int(after.size());
    int prefix = 0;
    while (prefix < oldCount && prefix < newCount && before[prefix] == after[prefix]) ++prefix;
    int suffix = 0;
    while (suffix < oldCount - prefix && suffix < newCount - prefix &&
           before[oldCount - 1 - suffix] == after[newCount - 1 - suffix])
      ++suffix;
    if (prefix + suffix == oldCount || prefix + suffix == newCount) {
      if (prefix + suffix < oldCount) diff.removals.append({prefix, oldCount - prefix - suffix});
      if (prefix + suffix < newCount) diff.insertions.append({prefix, newCount - prefix - suffix});
      diff.kept = prefix + suffix;
      return diff;
    }

    // Where each row of the new list is, by key and occurrence.
    QHash<std::pair<Key, int>, int> newIndex;
    newIndex.reserve(newCount);
    {
      QHash<Key, int> seen;
      for (int i = 0; i < newCount; ++i) newIndex.insert({after[i], seen[after[i]]++}, i);
    }
    QList<int> targetOf(oldCount, -1);
    QList<bool> matched(newCount, false);
    {
      QHash<Key, int> seen;
      for (int i = 0; i < oldCount; ++i) {
        const auto found = newIndex.constFind({before[i], seen[before[i]]++});
        if (found == newIndex.cend()) continue;
        targetOf[i] = *found;
        matched[*found] = true;
      }
    }

    for (int i = oldCount - 1; i >= 0;) {
      if (targetOf[i] >= 0) {
        --i;
        continue;
      }
      int first = i;
      while (first > 0 && targetOf[first - 1] < 0) --first;
      diff.removals.append({first, i - first + 1});
      i = first - 1;
    }

    // The kept rows in their old order, each named by its rank in the new order.
    QList<int> rankOfTarget(newCount, -1);
    int kept = 0;
    for (int i = 0; i < newCount; ++i)
      if (matched[i]) rankOfTarget[i] = kept++;
    QList<int> ranks;
    ranks.reserve(kept);
    for (int i = 0; i < oldCount; ++i)
      if (targetOf[i] >= 0) ranks.append(rankOfTarget[targetOf[i]]);
    diff.kept = kept;
    diff.moves = movesToSort(ranks);

    for (int i = 0; i < newCount;) {
      if (matched[i]) {
        ++i;
        continue;
      }
      int last = i;
      while (last + 1 < newCount && !matched[last + 1]) ++last;
      diff.insertions.append({i, last - i + 1});
      i = last + 1;
    }
    return diff;
  }

 private:
  // Moves that sort `ranks` (a permutation of 0..n-1): the longest increasing
  // run stays, every other rank is put right behind the rank before it.
  static QList<Move> movesToSort(QList<int> ranks) {
    const int n = int(ranks.size());
    QList<Move> moves;
    if (n < 2) return moves;
    // Longest increasing subsequence by patience sorting, with back links.
    QList<int> tails;  // index into ranks of the smallest tail of each length
    QList<int> previous(n, -1);
    for (int i = 0; i < n; ++i) {
      const auto place = std::lower_bound(tails.begin(), tails.end(), ranks[i],
                                          [&](int index, int rank) { return ranks[index] < rank; });
      if (place != tails.begin()) previous[i] = *(place - 1);
      if (place == tails.end())
        tails.append(i);
      else
        *place = i;
    }
    if (tails.size() == n) return moves;
    QList<bool> stays(n, false);
    for (int i = tails.back(); i >= 0; i = previous[i]) stays[ranks[i]] = true;

    for (int rank = 0; rank < n; ++rank) {
      if (stays[rank]) continue;
      const int from = int(ranks.indexOf(rank));
      int to = 0;
      if (rank > 0) {
        const int behind = int(ranks.indexOf(rank - 1));
        to = behind < from ? behind + 1 : behind;
      }
      if (to != from) {
        ranks.move(from, to);
        moves.append({from, to});
      }
    }
    return moves;
  }
};
