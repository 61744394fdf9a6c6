// Entry point of the keyboard simulation window.
#include "frontend/keyboard_simulation_window.h"
#include "frontend/main_window.h"

namespace zan {

void MainWindow::openKeyboardSimulationWindow() {
    if (simulationWindow) return;
    auto* window = new KeyboardSimulationWindow(*this);
    simulationWindow = window;
    placeToolWindow(*window);
    window->show();
}

}  // namespace zan
