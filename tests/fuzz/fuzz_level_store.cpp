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
    game::UpgradeRecord::read(*store, levels, lv20);
    if (!game::UpgradeRecord::write(*store, levels, lv20))
        std::abort();
    game::UpgradeData again;
    std::vector<std::int32_t> lv20Again;
    game::UpgradeRecord::read(*input.open(), again, lv20Again);
    if (game::UpgradeRecord::toJson(again, lv20Again) != game::UpgradeRecord::toJson(levels, lv20))
        std::abort();
    return 0;
}
