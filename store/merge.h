// Another writer's changes kept: the editor's changes since its read laid,
// setting by setting, onto the file as another writer has left it meanwhile.
// Works on bytes alone; the save (store/save.h) gives it the file as found.
#pragma once
#include <cstdint>
#include <vector>

#include "store/save.h"

namespace yako {

// Our changes from `start` (the bytes read) to `ours` laid onto `now`: where
// nobody else wrote, our bytes; otherwise `now` with every setting (past
// 4095: every byte) we changed taken from ours. Where the other writer
// changed a setting too, ours wins and `conflicts` has the DiffLines from
// their values to ours.
CfgEdit MergeChanges(const std::vector<uint8_t>& start, const std::vector<uint8_t>& ours,
                     const std::vector<uint8_t>& now);

// The editor's edit: its changes since `start` (the bytes it read) laid onto
// the file as found, so that another writer's changes to other settings
// survive; where both changed a setting, ours. A file that was removed,
// became unreadable or shorter meanwhile is not written: kept aside.
CfgEdit LayOnto(const std::vector<uint8_t>& start, const std::vector<uint8_t>& ours, const CfgFound& found);

}  // namespace yako
