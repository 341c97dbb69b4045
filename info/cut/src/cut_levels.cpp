// The levels of the profile chain: made continuous after loading, and kept consistent with the slopes and the fixed
// levels after one edit.
#include <algorithm>
#include <cmath>
#include <vector>

#include "contract/contract.h"
#include "cut/cut_item_array.h"

namespace {

constexpr double kBreakTolerance = 0.0001;

struct Anchor {
  int index = 0;
  bool found = false;
};

}  // namespace

// Downstream from `from` to `to`: each item starts where the one before ends. With a slope, every non-bend item other
// than `except` takes it first.
void CutItemArray::PropagateDown(int from, int to, const double* slope, int except) {
  for (int j = std::max(from, 1); j <= to && j < Count(); ++j) {
    CutItem& item = *At(j);
    if (slope != nullptr && item.bend == 0 && j != except) item.slope = *slope;
    item.startLevel = At(j - 1)->endLevel;
    item.endLevel = item.startLevel - item.HeightDrop();
  }
}

// Upstream from `from` down to `to`: each item ends where the one after starts.
void CutItemArray::PropagateUp(int from, int to, const double* slope) {
  for (int j = std::min(from, Count() - 2); j >= to && j >= 0; --j) {
    CutItem& item = *At(j);
    if (slope != nullptr && item.bend == 0) item.slope = *slope;
    item.endLevel = At(j + 1)->startLevel;
    item.startLevel = item.endLevel + item.HeightDrop();
  }
}

void CutItemArray::NoteFall(double fall, int first, int last) {
  if (fall < -kBreakTolerance && !forcedRise_) forcedRise_ = Stretch{first, last};
}

int CutItemArray::ComputeLevels(int index, LevelEdit edit, int whole) {
  forcedRise_.reset();
  auto broken = [&](int i) { return std::fabs(At(i - 1)->endLevel - At(i)->startLevel) > kBreakTolerance; };
  auto anyBreak = [&] {
    for (int i = 1; i < Count(); ++i) {
      if (broken(i)) return true;
    }
    return false;
  };
  if (whole == 1) {
    // Fixed levels decide the whole chain, whether it is broken or not: a continuous chain whose items do not fall by
    // their slopes from one fixed level to the next is not settled either.
    if (FitToFixedLevels()) return 0;
    if (anyBreak()) {
      for (int i = 0; i < Count(); ++i) {
        const CutItem& item = *At(i);
        if (item.heightsGiven && (item.fixedLow || item.fixedHigh)) {
          ComputeOne(i, LevelEdit::kEndLevel);
          ComputeOne(i, LevelEdit::kStartLevel);
        }
      }
      if (anyBreak()) {
        for (int i = 0; i < Count(); ++i) {
          if (At(i)->heightsGiven) {
            ComputeOne(i, LevelEdit::kEndLevel);
            ComputeOne(i, LevelEdit::kStartLevel);
          }
        }
      }
      for (int i = 1; i < Count(); ++i) {
        if (!broken(i)) continue;
        At(i)->startLevel = At(i - 1)->endLevel;
        ComputeOne(i - 1, LevelEdit::kEndLevel);
        ComputeOne(i, LevelEdit::kStartLevel);
      }
    } else {
      bool given = false;
      for (int i = 0; i < Count(); ++i) given = given || At(i)->heightsGiven;
      if (!given) ComputeOne(0, LevelEdit::kStartLevel);
    }
    return 0;
  }
  if (Count() < 2) return 0;
  if (index < 0 || index >= Count()) return 3;
  const bool known = edit == LevelEdit::kStartLevel || edit == LevelEdit::kEndLevel || edit == LevelEdit::kSlope;
  return ComputeOne(index, known ? edit : LevelEdit::kStartLevel);
}

// The loaded chain made continuous around its fixed levels: each fixed level is kept, the items between two of them
// share the one slope that leads from the first to the second, and the items before the first (after the last)
// follow it upstream (downstream) with their own slopes. A stretch that is continuous and meets its fixed levels
// already, each item falling by its slope, keeps its levels and slopes. False when no level is fixed.
bool CutItemArray::FitToFixedLevels() {
  const int n = Count();
  struct FixedJoint {
    int joint;  // 0 .. n: the start of item `joint`, n the end of the last item
    double level;
  };
  std::vector<FixedJoint> fixed;
  for (int i = 0; i < n; ++i) {
    if (At(i)->fixedLow) fixed.push_back({i, At(i)->startLevel});
    if (At(i)->fixedHigh) fixed.push_back({i + 1, At(i)->endLevel});
  }
  if (fixed.empty()) return false;
  // One level for each joint: the first named (a joint is marked on both of its items alike).
  std::stable_sort(fixed.begin(), fixed.end(), [](const FixedJoint& x, const FixedJoint& y) { return x.joint < y.joint; });
  fixed.erase(std::unique(fixed.begin(), fixed.end(),
                          [](const FixedJoint& x, const FixedJoint& y) { return x.joint == y.joint; }),
              fixed.end());

  auto near = [](double x, double y) { return std::fabs(x - y) <= kBreakTolerance; };
  // Whether items first .. last (inclusive) meet each other, each falling by its slope, starting at `from` and
  // ending at `to` where given.
  auto settled = [&](int first, int last, const double* from, const double* to) {
    if (first > last) return true;
    if (from != nullptr && !near(At(first)->startLevel, *from)) return false;
    if (to != nullptr && !near(At(last)->endLevel, *to)) return false;
    for (int j = first; j <= last; ++j) {
      const CutItem& item = *At(j);
      if (j > first && !near(At(j - 1)->endLevel, item.startLevel)) return false;
      if (!near(item.startLevel - item.endLevel, item.HeightDrop())) return false;
    }
    return true;
  };

  // Between two fixed levels: one common slope.
  for (std::size_t k = 0; k + 1 < fixed.size(); ++k) {
    const FixedJoint& high = fixed[k];
    const FixedJoint& low = fixed[k + 1];
    const int first = high.joint;
    const int last = low.joint - 1;
    // What the items other than bends fall between the two levels: below zero they have to rise.
    const double fall = high.level - low.level - SumBendDrops(first, last);
    NoteFall(fall, first, last);
    if (settled(first, last, &high.level, &low.level)) continue;
    const double length = SumStraightLengths(first, last);
    bool ok = false;
    const double slope = length != 0.0 ? SlopePercent(length, fall, ok) : 0.0;
    double level = high.level;
    for (int j = first; j <= last; ++j) {
      CutItem& item = *At(j);
      if (ok && item.bend == 0) item.slope = slope;
      item.startLevel = level;
      item.endLevel = level = item.startLevel - item.HeightDrop();
    }
    At(last)->endLevel = low.level;  // exactly, whatever the rounding of the slopes
  }
  // Upstream of the first fixed level and downstream of the last: the items' own slopes.
  const FixedJoint& top = fixed.front();
  if (!settled(0, top.joint - 1, nullptr, &top.level)) {
    for (int j = top.joint - 1; j >= 0; --j) {
      CutItem& item = *At(j);
      item.endLevel = j + 1 == top.joint ? top.level : At(j + 1)->startLevel;
      item.startLevel = item.endLevel + item.HeightDrop();
    }
  }
  const FixedJoint& bottom = fixed.back();
  if (!settled(bottom.joint, n - 1, &bottom.level, nullptr)) {
    for (int j = bottom.joint; j < n; ++j) {
      CutItem& item = *At(j);
      item.startLevel = j == bottom.joint ? bottom.level : At(j - 1)->endLevel;
      item.endLevel = item.startLevel - item.HeightDrop();
    }
  }
  return true;
}

int CutItemArray::ComputeOne(int a, LevelEdit edit) {
  const int last = Count() - 1;
  if (Count() < 2) return 0;
  QOR_EXPECTS(a >= 0 && a <= last);
  auto lowOf = [&](int n) {
    for (int i = std::min(n, last); i >= 0; --i) {
      if (At(i)->fixedLow) return Anchor{i, true};
    }
    return Anchor{0, false};
  };
  auto highOf = [&](int n) {
    for (int i = std::max(n, 0); i <= last; ++i) {
      if (At(i)->fixedHigh) return Anchor{i, true};
    }
    return Anchor{last, false};
  };
  auto slopeOver = [&](double length, double h, double& s) {
    bool ok = false;
    s = SlopePercent(length, h, ok);
    return ok;
  };
  CutItem& item = *At(a);
  auto start = [&](int i) -> double& { return At(i)->startLevel; };
  auto end = [&](int i) -> double& { return At(i)->endLevel; };
  auto drop = [&](int i) { return At(i)->HeightDrop(); };
  const int previous = a == 0 ? a : a - 1;
  const int next = a == last ? a : a + 1;

  if (edit == LevelEdit::kSlope) {
    const double s = item.slope;
    const Anchor low = lowOf(a);
    const Anchor high = highOf(a);
    if (!high.found) {
      end(a) = start(a) - drop(a);
      PropagateDown(a + 1, last, &s, -1);
      return 0;
    }
    if (!low.found) {
      start(a) = end(a) + drop(a);
      PropagateUp(a - 1, 0, &s);
      return 0;
    }
    double s2 = 0.0;
    if (low.index == a && high.index != a && a != last) {
      const double length = SumStraightLengths(a + 1, high.index);
      const double fall = (start(a) - drop(a)) - end(high.index) - SumBendDrops(a + 1, high.index);
      if (length != 0.0 && slopeOver(length, fall, s2)) {
        NoteFall(fall, a + 1, high.index);
        end(a) = start(a) - drop(a);
        PropagateDown(a + 1, high.index, &s2, -1);
        return 0;
      }
    } else if (high.index == a && low.index != a && a != 0) {
      const double length = SumStraightLengths(low.index, a - 1);
      const double fall = start(low.index) - (end(a) + drop(a)) - SumBendDrops(low.index, a);
      if (length != 0.0 && slopeOver(length, fall, s2)) {
        NoteFall(fall, low.index, a - 1);
        start(a) = end(a) + drop(a);
        PropagateUp(a - 1, low.index, &s2);
        return 0;
      }
    } else if (low.index < a && a < high.index) {
      const double length = SumStraightLengths(low.index, high.index) - SumStraightLengths(a, a);
      const double fall = start(low.index) - end(high.index) - drop(a) - SumBendDrops(low.index, high.index);
      if (length != 0.0 && slopeOver(length, fall, s2)) {
        NoteFall(fall, low.index, high.index);
        CutItem& first = *At(low.index);
        if (first.bend == 0) first.slope = s2;
        end(low.index) = start(low.index) - drop(low.index);
        PropagateDown(low.index + 1, high.index, &s2, a);
        return 0;
      }
    }
    end(a) = start(a) - drop(a);
    PropagateDown(a + 1, last, nullptr, -1);
    return 0;
  }

  Anchor low;
  Anchor high;
  if (edit == LevelEdit::kStartLevel) {
    low = lowOf(previous);
    high = item.fixedLow ? highOf(next) : highOf(previous);
  } else {
    low = item.fixedHigh ? lowOf(previous) : lowOf(next);
    high = highOf(next);
  }
  bool fixedAround = false;
  for (int i = 0; i <= std::min(a + 1, last); ++i) fixedAround = fixedAround || At(i)->fixedLow;
  for (int i = a + 1; i <= last; ++i) fixedAround = fixedAround || At(i)->fixedHigh;
  if (!fixedAround) {
    if (edit == LevelEdit::kStartLevel) {
      end(a) = start(a) - drop(a);
    } else {
      start(a) = end(a) + drop(a);
    }
    PropagateUp(a - 1, 0, nullptr);
    PropagateDown(a + 1, last, nullptr, -1);
    return 0;
  }

  // The edited item itself: a fixed other end keeps its level through the item's slope.
  double s = 0.0;
  if (edit == LevelEdit::kStartLevel) {
    if (item.fixedHigh && item.bend == 0) {
      if (slopeOver(item.length, start(a) - end(a), s)) item.slope = s;
      NoteFall(start(a) - end(a), a, a);
    } else {
      end(a) = start(a) - drop(a);
    }
  } else {
    if (item.fixedLow && item.bend == 0) {
      if (slopeOver(item.length, start(a) - end(a), s)) item.slope = s;
      NoteFall(start(a) - end(a), a, a);
    } else {
      start(a) = end(a) + drop(a);
    }
  }
  const double edited = edit == LevelEdit::kStartLevel ? start(a) : end(a);
  // Upstream of the edit one common slope up to the fixed low level: the low anchor's start, or its end when that is
  // fixed too (an item fixed at both ends keeps its own slope, and the run begins after it). The item next to the
  // fixed level takes part, so that the fixed level stays where it is.
  if (low.found) {
    const int k = edit == LevelEdit::kStartLevel ? a - 1 : a;
    int first = low.index;
    double level = start(low.index);
    if (At(low.index)->fixedHigh && low.index < k) {
      first = low.index + 1;
      level = end(low.index);
    }
    const double length = k >= first ? SumStraightLengths(first, k) : 0.0;
    const double fall = k >= first ? level - edited - SumBendDrops(first, k) : 0.0;
    if (length != 0.0 && slopeOver(length, fall, s)) {
      NoteFall(fall, first, k);
      for (int j = k; j >= first; --j) {
        if (At(j)->bend == 0) At(j)->slope = s;
      }
      // The edited item's slope changed with the others: its start follows, keeping its end as edited.
      if (edit == LevelEdit::kEndLevel) start(a) = end(a) + drop(a);
    }
  }
  // Downstream of the edit one common slope down to the fixed high level: the high anchor's end, or its start when
  // that is fixed too (the anchor then keeps its own slope, and the run ends before it).
  if (high.found) {
    const int k = edit == LevelEdit::kStartLevel ? a : a + 1;
    int runEnd = high.index;
    double level = end(high.index);
    if (At(high.index)->fixedLow && high.index > k) {
      runEnd = high.index - 1;
      level = start(high.index);
    }
    const double length = k <= runEnd ? SumStraightLengths(k, runEnd) : 0.0;
    const double fall = k <= runEnd ? edited - level - SumBendDrops(k, runEnd) : 0.0;
    if (length != 0.0 && slopeOver(length, fall, s)) {
      NoteFall(fall, k, runEnd);
      for (int j = k; j <= runEnd; ++j) {
        if (At(j)->bend == 0) At(j)->slope = s;
      }
      if (edit == LevelEdit::kStartLevel) end(a) = start(a) - drop(a);
    }
  }
  PropagateUp(a - 1, low.index, nullptr);
  PropagateDown(a + 1, high.index, nullptr, -1);
  return 0;
}
