// quendal-shell-demo: the desktop shell with two plain screens, so that the tests under Xvfb and
// of the command line try the window, the pen, the keys, the About box (Alt+/), sound and the
// one-copy rule apart from the game's own screens.
#include "app/desktop_main.h"
#include "tests/app/demo/demo_screens.h"

int main(int argc, char** argv) {
    using namespace quendal::app;
    DesktopOptions options;
    quendal::CommandLine line;
    line.program = "quendal-shell-demo";
    line.options = DesktopOptionTable(options);
    if (const int code = ParseDesktopCommandLine(line, options, argc, argv); code >= 0) {
        return code;
    }
    demo::RegisterDemoResources();
    ScreenFactory screens;
    screens.table = [&options](quendal::platform::Platform&) {
        return demo::CreateDemoTable(options.session);
    };
    screens.menu = demo::CreateDemoMenu;
    return RunDesktopProgram(options, screens);
}
