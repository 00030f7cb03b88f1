// Keeps the daily play time, kept across scene changes for the whole run: every frame it tells
// the play time store whether the frame counts (a menu or a round on screen, the window
// visible, no grown-up's dialog up), draws Sprout with a little clock over the screen in the
// last minutes of a limited day, and when the time is up sends a child who is not in the middle
// of a round to the rest screen. A round in play finishes first: the round framework sends the
// child to rest after its win, instead of a new round.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/core/scene_load.h"
#include "framework/checked_behaviour.h"
#include "framework/screen_time.h"

class ScreenTimeKeeper : public CheckedBehaviour {
    BS_COMPONENT(ScreenTimeKeeper, CheckedBehaviour)
public:
    static constexpr const char* REST_SCENE = "TimeToRest";
    // The clock's pictures, from a full five minutes left down to the last one.
    static constexpr int CLOCK_PICTURES = 5;

    // Makes the run's keeper if there is none yet.
    static void Ensure();
    static ScreenTimeKeeper* Instance();
    // What a scene is, for the counting rule.
    static ScreenTime::Showing ShowingOf(const std::string& sceneName);

    void Update() override;
    void OnGUI() override;

    // A screen with a place of its own for the clock says where, for its scene, in its layout
    // (the start screen: beside Sprout). Others get a free corner of their kind of screen.
    static void PlaceClock(const std::string& sceneName, const bs::Rect& rect);
    // Where the clock stands on this screen size, and which picture it shows (0 for none).
    bs::Rect ClockRect() const;
    int ClockPicture() const;

private:
    bs::SceneLoad restLoad;
    std::string restLoadFrom;  // the scene that asked for the rest screen
    int shownPicture = 0;
    float shownSince = 0;
};
