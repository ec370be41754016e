#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace rt::gpu {

class Bundle;

/// Turns a bundle archive (a zip of "bundle.json" and the atlas pictures, docs/bundles.md) into
/// a Bundle, at once. BundleLoader runs it on a later turn of the loop.
///
/// Archives are checked before anything is built: entry sizes, picture sizes, frame numbers,
/// references and cycles between symbols. Nothing is ever written to disk, so entry names
/// cannot reach outside the archive.
class BundleReader final {
public:
    BundleReader() = delete;

    /// The format this reader understands ("format" and "version" of bundle.json).
    static constexpr const char* FORMAT = "timeline-bundle";
    static constexpr int VERSION = 1;
    /// An entry larger than this (uncompressed) is refused rather than inflated.
    static constexpr std::uint64_t MAX_ENTRY_BYTES = 64ull * 1024 * 1024;

    /// Null, with `error` saying why, for a file that is no readable bundle.
    static std::shared_ptr<Bundle> readFile(const std::filesystem::path& archive, std::string& error);
    static std::shared_ptr<Bundle> readBytes(std::string_view archive, std::string& error);
};

} // namespace rt::gpu
