#pragma once

#include <memory>
#include <string_view>

namespace rt {

class DisplayObject;
class DisplayObjectContainer;

/// Finds a descendant by a dotted path of instance names, "btns.btn_shop": each name is looked
/// up with getChildByName in the container the previous one named. Null when a name is missing,
/// a step before the last is not a container, or the path is empty or has an empty step.
/// Automation scripts and tests reach named instances this way.
std::shared_ptr<DisplayObject> findByPath(const DisplayObjectContainer& from, std::string_view path);

} // namespace rt
