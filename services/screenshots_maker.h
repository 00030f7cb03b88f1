// Store screenshots: in a screenshot build the P key saves the screen as a PNG in the data folder,
// named by language, screen size and local time. In every other build the component removes its
// scene object at creation, so a scene may carry it at no cost.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

#include "framework/checked_behaviour.h"

class ScreenshotsMaker : public CheckedBehaviour {
    BS_COMPONENT(ScreenshotsMaker, CheckedBehaviour)
public:
    // Factor on the screen resolution for the capture. The renderers capture at screen size
    // only, so another value is reported once and the capture is made at screen size.
    int superSize = 1;

    void Update() override;

    // folder "/" language "_" width "_" height "_" year month day hour minute second ".png", the
    // date parts in decimal without leading zeros.
    static std::string FileName(const std::string& folder, std::string_view language, int width, int height,
                                const std::tm& localTime);
    // The name a capture at `localTime` gets: FileName, or, when that name is already taken by a
    // capture of this run or a file on disk, the same with "_2", "_3", ... before ".png", so a
    // second capture within one second does not replace the first.
    static std::string NextFileName(const std::tm& localTime);

    // A test forces the screenshot build's behaviour into a normal build, for the rest of its run.
    static void ForceForTests(bool force);
    static bool IsActiveInThisBuild();

protected:
    void OnAwake() override;

private:
    bool reportedSuperSize = false;
};
