// The shell with a table screen that owns a real match (the shell demo's): a save that fails at
// any of its calls ends the program with the reason shown and exit code 3, never as a success.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "app/app.h"
#include "common/utf8.h"
#include "platform/headless.h"
#include "progress/atomic_file.h"
#include "progress/paths.h"
#include "tests/app/demo/demo_screens.h"

namespace quendal::app {
namespace {

struct FailCall {
    FileCall call;
    static int Hook(FileCall c, void* self) {
        return c == static_cast<FailCall*>(self)->call ? EIO : 0;
    }
};

struct Outcome {
    int code = 0;
    std::wstring boxes;
    std::string errors;
};

// One run of the shell: a new game at the Card Room, then the window's close button.
Outcome RunShell(const std::filesystem::path& dataDir) {
    const Session session = SessionIn(dataDir);
    auto owned = std::make_unique<platform::HeadlessBackend>();
    platform::HeadlessBackend* backend = owned.get();
    platform::Platform platform(std::move(owned));
    std::string error;
    // The menu's New game band, then close.
    EXPECT_TRUE(backend->AddScript("tap 120 100\nwait 10\nclose\n", error)) << error;
    ScreenFactory screens{[&](platform::Platform&) { return demo::CreateDemoTable(session); },
                          demo::CreateDemoMenu};
    Outcome out;
    ::testing::internal::CaptureStderr();
    {
        App app(platform, screens, ShellOptions{});
        out.code = app.Run();
    }
    out.errors = ::testing::internal::GetCapturedStderr();
    for (const std::wstring& box : backend->MessageBoxLog()) out.boxes += box;
    return out;
}

TEST(ShellStore, ASaveFailingAtAnyCallEndsWithItsReasonAndCode3) {
    std::string pattern = (std::filesystem::temp_directory_path() / "quendal-store-XXXXXX");
    ASSERT_TRUE(mkdtemp(pattern.data()));
    const std::filesystem::path dir = pattern;

    const Outcome fine = RunShell(dir);
    EXPECT_EQ(fine.code, 0);
    EXPECT_EQ(fine.boxes, L"");
    EXPECT_EQ(fine.errors, "");
    ASSERT_TRUE(std::filesystem::exists(dir / "Quendal.sav"));

    for (int c = 0; c < kFileCallCount; ++c) {
        SCOPED_TRACE(c);
        FailCall fault{static_cast<FileCall>(c)};
        SetFileFaultHook(&FailCall::Hook, &fault);
        const Outcome failed = RunShell(dir);
        SetFileFaultHook(nullptr, nullptr);
        EXPECT_EQ(failed.code, kExitNotSaved);
        const std::string game = "The game could not be saved in '" +
                                 (dir / "Quendal.sav").string() +
                                 "': the disk reported an input/output error.";
        EXPECT_NE(failed.errors.find(game), std::string::npos) << failed.errors;
        EXPECT_NE(failed.boxes.find(L"Quendal: "), std::wstring::npos);
        EXPECT_NE(failed.boxes.find(FromUtf8(game)), std::wstring::npos);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace quendal::app
