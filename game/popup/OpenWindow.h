#pragma once

#include "game/framework/Framework.h"
#include "game/utils/LinkageManager.h"

#include <memory>

namespace game {

/// Makes the window of `linkage` as a `Window` and puts it on top of the main stage's root.
/// `name`, when given, names it there, so that scripts and tools find it. Null when the library
/// has no such window or the run has no root yet.
template <typename Window>
std::shared_ptr<Window> openWindow(const char* linkage, const char* name = nullptr) {
    auto& run = Framework::current();
    auto window = std::dynamic_pointer_cast<Window>(LinkageManager::getDisplayObject(linkage));
    if (!window || !run.root)
        return nullptr;
    if (name)
        window->setName(name);
    run.root->addChild(window);
    return window;
}

} // namespace game
