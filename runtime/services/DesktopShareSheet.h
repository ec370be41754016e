#pragma once

#include "runtime/services/ShareSheet.h"

#include <filesystem>
#include <memory>

namespace rt {

class Scheduler;

/// The share sheet on the desktop: writes the text (share-N.txt) and the picture
/// (share-N.png) into a folder, then reports COMPLETE and CLOSED on the next scheduler pass, or
/// FAILED and CLOSED when the files cannot be written. Earlier shares are never overwritten.
class DesktopShareSheet final : public ShareSheet {
public:
    DesktopShareSheet(std::filesystem::path folder, std::weak_ptr<Scheduler> scheduler);

    bool isSupported() const override { return true; }
    void share(const std::string& text, const std::shared_ptr<const BitmapData>& picture) override;

    const std::filesystem::path& folder() const { return folder_; }
    /// The text file of the last share; empty before the first.
    const std::filesystem::path& lastShare() const { return lastShare_; }

private:
    bool write(const std::string& text, const BitmapData* picture);
    void report(std::initializer_list<const char*> types);

    std::filesystem::path folder_;
    std::weak_ptr<Scheduler> scheduler_;
    std::filesystem::path lastShare_;
    int next_ = 1;
};

} // namespace rt
