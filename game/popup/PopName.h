#pragma once

namespace game {

/// The rename dialog, opened by a press on the game screen's name field.
///
/// The dialog arrives with the other dialogs; until then a press opens nothing.
class PopName final {
public:
    PopName() = delete;

    static void create();
};

} // namespace game
