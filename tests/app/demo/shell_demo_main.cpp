// quendal-shell-demo: the desktop shell with two plain screens, so that the tests under Xvfb and
// of the command line try the window, the pen, the keys, the About box (Alt+/), sound and the
// one-copy rule apart from the game's own screens.
#include "app/desktop_main.h"
#include "tests/app/demo/demo_screens.h"

int main(int argc, char** argv) {
    using namespace quendal::app;
    demo::RegisterDemoResources();
    ScreenFactory screens;
    screens.table = [](quendal::platform::Platform&) { return demo::CreateDemoTable(); };
    screens.menu = demo::CreateDemoMenu;
    return RunDesktopProgram(argc, argv, screens);
}
