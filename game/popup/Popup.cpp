#include "game/popup/Popup.h"

#include "game/framework/Framework.h"
#include "game/gpu/GpuMain.h"

#include <algorithm>

namespace game {

namespace {
// The stack is the run's, so the next run starts with no window open.
struct WindowsOfRun {
    std::vector<Popup*> windows;
};

std::vector<Popup*>& stack() {
    return Framework::current().slot<WindowsOfRun>().windows;
}
} // namespace

Popup::Popup() {
    if (auto gpu = GpuMain::getInst())
        gpu->clickLock();
    stack().push_back(this);
}

// A window dropped without remove() (its opener let go of it) must not stay on the stack.
Popup::~Popup() {
    leaveStack();
}

std::size_t Popup::getLength() {
    return stack().size();
}

void Popup::close() {
    if (stack().empty())
        return;
    Popup* top = stack().back();
    if (!top->lock_close)
        top->remove();
}

const std::vector<Popup*>& Popup::ar_pop() {
    return stack();
}

void Popup::remove() {
    // Keep the window alive while it leaves: its parent may hold the last reference.
    auto self = weak_from_this().lock();
    if (auto* p = parent())
        p->removeChild(this);
    leaveStack();
}

void Popup::leaveStack() {
    auto& windows = stack();
    auto it = std::find(windows.begin(), windows.end(), this);
    if (it == windows.end())
        return;
    windows.erase(it);
    if (auto gpu = GpuMain::getInst())
        gpu->clickUnlock();
}

} // namespace game
