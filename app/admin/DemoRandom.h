#pragma once

#include <QtGlobal>
#include <initializer_list>
#include <vector>

/// A small pseudo-random sequence (SplitMix64) with its own arithmetic, so that a seed gives the same demo
/// school on every compiler and platform (the standard distributions may differ between libraries).
class TDemoRandom {
 public:
  explicit TDemoRandom(quint64 seed) : state(seed) {}

  quint64 Next() {
    quint64 z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  /// 0 … n−1.
  int Below(int n) { return n <= 1 ? 0 : int(Next() % quint64(n)); }
  /// low … high, both included.
  int Between(int low, int high) { return low + Below(high - low + 1); }
  bool Percent(int percent) { return Below(100) < percent; }
  /// An index chosen with the given relative weights.
  int Weighted(std::initializer_list<int> weights) {
    int total = 0;
    for (int w : weights) total += w;
    int drawn = Below(total);
    int index = 0;
    for (int w : weights) {
      if (drawn < w) return index;
      drawn -= w;
      ++index;
    }
    return index - 1;
  }
  template <typename T>
  const T &Pick(const std::vector<T> &items) {
    return items[size_t(Below(int(items.size())))];
  }

 private:
  quint64 state;
};
