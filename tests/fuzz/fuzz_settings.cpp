// libFuzzer entry point: any text as a settings file, then every typed read of every setting.
#include "runtime/Log.h"
#include "runtime/Settings.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto quiet = rt::Log::setSink([](rt::LogLevel, std::string_view) {});
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    rt::Settings settings;
    settings.loadText(text, "fuzz");
    settings.applyOverride(text);
    for (const auto& name : settings.names()) {
        settings.getString(name);
        settings.getInt(name);
        settings.getDouble(name);
        settings.getBool(name);
        settings.value(name).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    settings.describe();
    return 0;
}
