// libFuzzer entry point: any bytes as the upgrade level store, read into levels and written
// back; a fresh start must read back the same levels.
#include "game/upgrade/UpgradeData.h"
#include "game/upgrade/UpgradeRecord.h"
#include "tests/fuzz/FuzzStoreFile.h"

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const FuzzStoreFile input(data, size);
    const auto store = input.open();
    game::UpgradeData levels;
    std::vector<std::int32_t> lv20;
    // Any revision: the store may be ahead of it, behind it or without one.
    const std::uint64_t recordRevision = size > 0 ? data[0] % 4 : 0;
    game::UpgradeRecord::read(*store, levels, lv20, recordRevision);
    const auto written = game::UpgradeRecord::toJson(levels, lv20);
    if (!game::UpgradeRecord::write(*store, written, recordRevision + 1, written, recordRevision))
        std::abort();
    game::UpgradeData again;
    std::vector<std::int32_t> lv20Again;
    game::UpgradeRecord::read(*input.open(), again, lv20Again, recordRevision + 1);
    if (game::UpgradeRecord::toJson(again, lv20Again) != written)
        std::abort();
    return 0;
}
