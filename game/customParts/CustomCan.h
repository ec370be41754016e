#pragma once

#include "runtime/MovieClip.h"

namespace game {

class CustomData;

/// The card of one can ("Res_customCan"): the pet's head as the can was made, on a plain or a
/// premium can, with the pet's name. Its head shows the looks it is given, not the live ones.
class CustomCan final : public rt::MovieClip {
public:
    static constexpr const char* LINKAGE = "Res_customCan";

    /// Shows the can of `data`: its head, its kind (premium when `good` is set) and its name.
    void load(const CustomData& data);

protected:
    void symbolReady() override;
};

} // namespace game
