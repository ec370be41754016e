#pragma once

#include <map>
#include <string>

namespace game {

/// The wrapper of a second analytics service that this game reports nothing to: the story
/// frames still name their moments to it, and it keeps them to itself. Every usage event goes
/// to FirebaseManager.
class FlurryManager final {
public:
    FlurryManager() = delete;

    /// A moment of the story ("firstEnding", "ending-home"); sends nothing.
    static void action(const std::string& name, const std::map<std::string, std::string>& params = {});
};

} // namespace game
