// The game's parts of a run's context (engine/core/run_context.h): each piece of the game that
// keeps state from one call to the next has a slot here, and a new run makes it afresh.
#pragma once

#include "engine/core/run_context.h"

enum class GameSlot : int {
    SceneObjectsPool = bs::kFirstGameSlot,
    MenuText,
    SingletonTemplates,
    Screenshots,
    MoveGuide,
    GrownStyles,
    GuiScale,
    AudioSettings,
    Kiosk,
    StartScreen,
    VoicePlayer,
    GuiUtils,
    ConfigLoader,
    Popup,
    LevelNudge,
    Profiles,
    ParentalGate,
    UserSatisfactionSurvey,
    WebLinks,
    LocalizedVoiceover,
    Cutscene,
    Game,
    ScenesNavigation,
    PersistentMusicPlayer,
    SwitchScanning,
    ScreenTime,
    Progress,
    ScreenTimeStore,
};

template <class T>
T& GameLocal(GameSlot slot) {
    return bs::RunLocal<T>(static_cast<int>(slot));
}
