#pragma once

#include "runtime/ListenerHandle.h"
#include "runtime/MovieClip.h"

#include <memory>

namespace game {

class CustomData;

/// The pet's name in the game font (library clip with the text field `tf`). It writes the name
/// on its first showing and again at every change of a part; a rename alone announces nothing,
/// so a label already shown keeps the old name until a part changes.
class CName final : public rt::MovieClip {
protected:
    void symbolReady() override;

private:
    void update();

    std::weak_ptr<CustomData> followed_;
    rt::ListenerHandle changeListener_;
};

} // namespace game
