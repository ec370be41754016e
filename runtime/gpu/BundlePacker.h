#pragma once

#include <filesystem>
#include <string>

namespace rt::gpu {

/// Builds a bundle archive from its text source (docs/bundles.md): the art is drawn from the
/// vector symbols of classic library files, packed into atlas pictures, and written with the
/// timeline description into a zip. The tool `bundlepacker` runs it at build time.
///
/// The archive is written under a temporary name beside its destination and renamed into
/// place, so a failed pack never leaves a broken archive behind.
class BundlePacker final {
public:
    BundlePacker() = delete;

    /// Largest side of an atlas picture; images that do not fit are refused.
    static constexpr int MAX_ATLAS_SIDE = 4096;

    /// Returns false, with `error` saying why, when the source cannot be read or packed.
    static bool pack(const std::filesystem::path& source, const std::filesystem::path& archive,
                     std::string& error);
};

} // namespace rt::gpu
