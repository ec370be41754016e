/*
 * Walks a dotted name path down the tree, one child lookup per step.
 */
#include "runtime/DisplayPath.h"

#include "runtime/DisplayObjectContainer.h"

namespace rt {

std::shared_ptr<DisplayObject> findByPath(const DisplayObjectContainer& from, std::string_view path) {
    const DisplayObjectContainer* container = &from;
    std::shared_ptr<DisplayObject> found;
    while (true) {
        const auto dot = path.find('.');
        const std::string_view step = path.substr(0, dot);
        // `container` is null when the previous step named a non-container. A trailing dot, as in
        // "a.", leaves an empty step and also fails.
        if (step.empty() || !container)
            return nullptr;
        found = container->getChildByName(step);
        if (!found)
            return nullptr;
        if (dot == std::string_view::npos)
            return found;
        path.remove_prefix(dot + 1);
        container = dynamic_cast<const DisplayObjectContainer*>(found.get());
    }
}

} // namespace rt
