// quendal-shell-demo: the desktop shell with two plain screens, for trying the window, the
// pen, the keys, the About box (Alt+/), sound and the one-copy rule before the game exists.
#include "app/demo/demo_screens.h"
#include "app/desktop_main.h"

int main(int argc, char** argv) {
    using namespace quendal::app;
    demo::RegisterDemoResources();
    ScreenFactory screens;
    screens.table = [](quendal::platform::Platform&) { return demo::CreateDemoTable(); };
    screens.menu = demo::CreateDemoMenu;
    return RunDesktopProgram(argc, argv, screens);
}
