#include "game/CustomWindow.h"

namespace game {

void CustomWindow::open() {
    setVisible(true);
}

void CustomWindow::close() {
    setVisible(false);
}

} // namespace game
