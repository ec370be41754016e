#pragma once

#include <memory>

namespace game {

/// The store-purchase catalogue. Until its wrapper is built the store is not set up and sells
/// nothing.
class InAppUtil final {
public:
    static std::shared_ptr<InAppUtil> getInstance();
    void init();
};

} // namespace game
