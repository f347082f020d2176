// F4's walk over the Song with its one level of repeat, as a list of what sounds.
#include "editor/playorder.h"

#include <algorithm>

namespace qv {

namespace {

// The walk of F4. RepeatStart is the index of the last RepeatBegin passed, first - 1 for
// the start of the walk, -1 once the repeat has been taken. The RepeatBegin test comes
// before the RepeatEnd test in each step, and the entry reached by a jump is played without
// either; a RepeatBegin that is the last entry ends the walk unplayed.
std::vector<PlayOrderEntry> Walk(const Song& song, int first, bool& endedOnRepeatBegin) {
  std::vector<PlayOrderEntry> order;
  endedOnRepeatBegin = false;
  const int count = song.Count;
  int i = std::max(first, 1);
  int repeatStart = i - 1;
  while (i <= count) {
    if (song.Dur[i] == 0) {
      repeatStart = i;
      ++i;
      if (i > count) {
        endedOnRepeatBegin = true;
        break;
      }
    }
    if (song.Dur[i] == 1 && repeatStart != -1) {
      i = repeatStart + 1;
      repeatStart = -1;
    }
    order.push_back({i, song.Freq[i], Round(song.Dur[i] * song.TempoFactor)});
    ++i;
  }
  return order;
}

}  // namespace

std::vector<PlayOrderEntry> PlayOrder(const Song& song, int first) {
  bool endedOnRepeatBegin = false;
  return Walk(song, first, endedOnRepeatBegin);
}

bool PlayOrderEndsOnRepeatBegin(const Song& song, int first) {
  bool endedOnRepeatBegin = false;
  Walk(song, first, endedOnRepeatBegin);
  return endedOnRepeatBegin;
}

}  // namespace qv
