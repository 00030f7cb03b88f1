/*
 * Starts a real engine run on the null backends for each test, steps it frame by frame and removes
 * the test's folder afterwards. Input helpers queue an event on the null input and run a frame, so
 * that the loop sees it.
 */
#include "tests/support/engine_fixture.h"

#include <filesystem>

#include <unistd.h>

#include "engine/core/scene.h"

// The tests are there to catch misuse too: a build with them keeps its assertions.
#ifdef NDEBUG
#error "the tests are built without assertions (NDEBUG): see the top CMakeLists.txt"
#endif

namespace bs {

std::string TestContentRoot() { return BRAINSPROUTS_TEST_CONTENT; }

// Call it only inside a running test: outside one, current_test_info() is null.
std::string FreshTestFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string folder = (std::filesystem::temp_directory_path() / "brainsprouts-tests" /
                                (std::string(info->test_suite_name()) + "." + info->name() + "." + std::to_string(::getpid())))
                                   .string();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder, ec);
    return folder;
}

void EngineTest::SetUp() {
    tempDir_ = FreshTestFolder();
    null.platform.dataPath = tempDir_;
    runOptions_ = {};
    runOptions_.contentRoot = TestContentRoot();
    runOptions_.seed = 12345;
    runOptions_.backends = null.Get();
    // Comes after the defaults, so a subclass can replace any of them, and before Start, which
    // reads them.
    ChooseRunOptions(runOptions_);
    std::string error;
    ASSERT_TRUE(run.Start(runOptions_, error)) << error;
}

void EngineTest::TearDown() {
    // The run stops before its folder is deleted.
    run.Stop();
    std::error_code ec;
    std::filesystem::remove_all(tempDir_, ec);
}

void EngineTest::RunFrames(int count) {
    for (int i = 0; i < count; ++i) {
        run.Frame();
        run.WaitForNextFrame();
    }
}

void EngineTest::RunSeconds(double seconds) {
    // Rounds to the nearest frame: 0.25 s gives 15.
    const int frames = static_cast<int>(seconds * 60.0 + 0.5);
    RunFrames(frames);
}

bool EngineTest::LoadScene(const std::string& name) { return SceneManager::LoadScene(name); }

void EngineTest::Tap(Vec2 pixel) {
    null.input.MouseMove(pixel);
    null.input.MouseDown(pixel);
    // The frame between press and release lets the loop see them apart.
    RunFrames(1);
    null.input.MouseUp(pixel);
    RunFrames(1);
}

// Sends no release.
void EngineTest::PressKey(Key key) {
    null.input.KeyDown(key);
    RunFrames(1);
}

}  // namespace bs
