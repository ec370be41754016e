#pragma once

#include "runtime/services/InstalledApps.h"

#include <memory>

namespace rt {

class Scheduler;

/// The desktop has no phone apps installed; a test may say otherwise. Answers on the next
/// scheduler pass; an answer due when the scheduler is gone is dropped.
class DesktopInstalledApps final : public InstalledApps {
public:
    explicit DesktopInstalledApps(std::weak_ptr<Scheduler> scheduler) : scheduler_(std::move(scheduler)) {}

    void query(Answer answer) override;
    void setInstalled(std::vector<std::string> packages) { installed_ = std::move(packages); }
    int queries() const { return queries_; }

private:
    std::weak_ptr<Scheduler> scheduler_;
    std::vector<std::string> installed_;
    int queries_ = 0;
};

} // namespace rt
