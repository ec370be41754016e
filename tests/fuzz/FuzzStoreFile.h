#pragma once

#include "runtime/LocalStore.h"
#include "runtime/Log.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

/// Fuzz input as a store file, alone in a folder of this process, opened the way the game
/// opens its stores: the file reading and its limits are fuzzed too.
class FuzzStoreFile final {
public:
    FuzzStoreFile(const std::uint8_t* data, std::size_t size) {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(folder(), ec))
            std::filesystem::remove_all(entry.path(), ec);
        std::ofstream(file(), std::ios::binary)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    /// The store as a fresh start reads it.
    std::unique_ptr<rt::LocalStore> open() const { return std::make_unique<rt::LocalStore>("fuzz", file()); }

private:
    /// Made on first use, removed with everything in it when the process ends.
    struct Folder {
        std::filesystem::path path;
        Folder() {
            rt::Log::setSink([](rt::LogLevel, std::string_view) {});
            // In memory where there is such a folder: every write syncs the file.
            std::error_code ec;
            const auto base = std::filesystem::is_directory("/dev/shm", ec)
                                  ? std::filesystem::path("/dev/shm")
                                  : std::filesystem::temp_directory_path();
            std::string pattern = (base / "fuzz-store-XXXXXX").string();
            if (!::mkdtemp(pattern.data()))
                std::abort();
            path = pattern;
        }
        ~Folder() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    };
    static const std::filesystem::path& folder() {
        static const Folder made;
        return made.path;
    }
    static std::filesystem::path file() { return folder() / "fuzz.store"; }
};
