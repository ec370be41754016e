// libFuzzer entry point: any bytes as the save record's store, read into a record and written
// back; a fresh start must read back exactly what was written.
#include "game/SaveRecord.h"
#include "tests/fuzz/FuzzStoreFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const FuzzStoreFile input(data, size);
    const auto store = input.open();
    const auto written = game::SaveRecord::fromJson(store->data()["data"]).toJson();
    store->data()["data"] = written;
    if (!store->flush())
        std::abort();
    if (game::SaveRecord::fromJson(input.open()->data()["data"]).toJson() != written)
        std::abort();
    return 0;
}
