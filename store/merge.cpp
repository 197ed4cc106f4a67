// Another writer's changes kept, setting by setting.
#include "store/merge.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "store/diff.h"
#include "store/settings.h"

namespace yako {

namespace {

using Bytes = std::vector<uint8_t>;

struct Range {
  size_t offset, length;
};

// Whether two images hold the same bytes in a range; a byte past the end of
// one image and not of the other differs.
bool same(const Bytes& a, const Bytes& b, Range r) {
  const size_t end = r.offset + r.length;
  const size_t a_end = std::clamp(a.size(), r.offset, end);
  const size_t b_end = std::clamp(b.size(), r.offset, end);
  if (a_end != b_end) return false;
  return a_end == r.offset || std::memcmp(a.data() + r.offset, b.data() + r.offset, a_end - r.offset) == 0;
}

// The settings (past 4095: the bytes) in which `after` differs from
// `before`, within the bytes `after` has.
std::vector<Range> changed_settings(const Bytes& before, const Bytes& after) {
  std::vector<Range> ranges;
  for (size_t at = 0; at < after.size();) {
    const Setting* s = SettingAt(static_cast<long>(at));
    const size_t end = s ? static_cast<size_t>(s->offset + s->length) : at + 1;
    const Range r{at, std::max<size_t>(1, std::min(end, after.size()) - at)};
    if (!same(before, after, r)) ranges.push_back(r);
    at += r.length;
  }
  return ranges;
}

}  // namespace

CfgEdit MergeChanges(const Bytes& start, const Bytes& ours, const Bytes& now) {
  CfgEdit e;
  // Nobody else wrote since the read: our bytes are the merge.
  if (now == start && ours.size() >= now.size()) {
    e.bytes = ours;
    return e;
  }
  e.merged = true;
  e.bytes = now;
  if (e.bytes.size() < ours.size()) e.bytes.resize(ours.size());
  Bytes theirs_with_ours = now;
  theirs_with_ours.resize(e.bytes.size());
  bool conflict = false;
  for (const Range& r : changed_settings(start, ours)) {
    const auto from = ours.begin() + static_cast<long>(r.offset);
    if (!same(now, start, r) && !same(now, ours, r)) {
      conflict = true;
      std::copy_n(from, r.length, theirs_with_ours.begin() + static_cast<long>(r.offset));
    }
    std::copy_n(from, r.length, e.bytes.begin() + static_cast<long>(r.offset));
  }
  if (conflict) e.conflicts = DiffLines(now, theirs_with_ours);
  return e;
}

CfgEdit LayOnto(const Bytes& start, const Bytes& ours, const CfgFound& found) {
  CfgEdit e;
  if (!found.readable || found.bytes.size() < start.size()) {
    e.bytes = ours;
    e.keep_aside = true;
    e.refusal = found.readable ? "it became shorter since it was read (" + std::to_string(start.size()) +
                                     " bytes, now " + std::to_string(found.bytes.size()) + ")"
                               : "it can no longer be read (" + found.error + ")";
    return e;
  }
  return MergeChanges(start, ours, found.bytes);
}

}  // namespace yako
