/*
 * Runs an immediate-mode dialog in which the row number decides where a press goes: the first
 * three rows to a sound channel, the last to switch scanning. Layout turns the dialog frame into
 * rectangles; each Draw pass paints from them, reads the presses and hands changes straight to the
 * settings classes. No setting is cached here, so the next pass shows whatever those classes then
 * report. Layout has to run before the first Draw, because until then the rectangles are empty.
 */
#include "menus/parents_settings.h"

#include <cstdio>

#include "engine/core/asset.h"
#include "engine/imgui/gui.h"
#include "framework/assets.h"
#include "framework/audio_utils.h"
#include "framework/my_audio_settings.h"
#include "framework/persistent_music_player.h"
#include "gui/gui_utils.h"
#include "gui/popup.h"
#include "gui/switch_scanning.h"

using namespace bs;

namespace {
using Channel = MyAudioSettings::Channel;
// The one row without a sound channel, and the last index below ROWS: a row added to the dialog
// means looking again at this number and at ChannelOf.
constexpr int kScanRow = 3;

// Every row but 0 and 1 gives Voice, the scanning row too, so callers must deal with kScanRow
// before they ask for a channel.
Channel ChannelOf(int row) { return row == 0 ? Channel::Sound : row == 1 ? Channel::Music : Channel::Voice; }

bool IsRowOn(int row) { return row == kScanRow ? SwitchScanning::IsOn() : MyAudioSettings::IsOn(ChannelOf(row)); }

void PlayClick(AudioSource* audio) {
    Assets* assets = Assets::Instance();
    AudioUtils::PlaySound(audio, assets ? assets->audioButtonPress : nullptr);
}

// The music switch pauses and resumes the music at once, as the start screen's does.
void SetRowOn(int row, bool on) {
    // Has to return before the channel code: ChannelOf(3) is Voice, so falling through would
    // switch the voice along with scanning.
    if (row == kScanRow) {
        SwitchScanning::SetOn(on);
        return;
    }
    MyAudioSettings::SetOn(ChannelOf(row), on);
    if (ChannelOf(row) == Channel::Music) {
        if (on) PersistentMusicPlayer::Resume();
        else PersistentMusicPlayer::Pause();
    }
}
}  // namespace

void ParentsSettings::Layout(float unit) {
    // Sizes are shares of the frame's height: the rows start at 0.14, 0.345, 0.55 and 0.755 of it
    // and the last ends at 0.925, so a fifth row would not fit without smaller shares.
    const Rect d = Popup::RectBg();
    const float rowHeight = d.height * 0.17f;
    const float gap = d.height * 0.035f;
    const float top = d.y + d.height * 0.14f;
    const float button = rowHeight;
    for (size_t i = 0; i < ROWS; ++i) {
        const float y = top + static_cast<float>(i) * (rowHeight + gap);
        const float left = d.x + d.width * 0.12f;
        rectSwitch[i] = {left, y, button, button};
        rectLower[i] = {left + button * 1.5f, y, button, button};
        rectHigher[i] = {d.x + d.width * 0.88f - button, y, button, button};
        // The level takes what the buttons leave. In a frame 800 wide and 600 high a button is
        // 102, the lower one ends at 351 and the higher one starts at 602; with 30.6 kept free on
        // each side the level is 189.8 wide.
        const float levelLeft = rectLower[i].xMax() + button * 0.3f;
        rectLevel[i] = {levelLeft, y + button * 0.3f, rectHigher[i].x - button * 0.3f - levelLeft, button * 0.4f};
    }
    rectClose = {d.x, d.y, 40 * unit, 40 * unit};
}

void ParentsSettings::Draw(AudioSource* audio) {
    if (!open) return;
    Assets* assets = Assets::Instance();
    GUI::DrawTexture(Popup::RectFullScreen(), assets ? assets->texShadeEven50 : nullptr);
    Popup::DrawDialogBg();
    for (int row = 0; row < ROWS; ++row) DrawRow(row, audio);
    if (GUIUtils::DrawButton(rectClose, nullptr, CustomStyle::BTN_CLOSE)) {
        PlayClick(audio);
        open = false;
    }
}

void ParentsSettings::DrawRow(int row, AudioSource* audio) {
    const size_t i = static_cast<size_t>(row);
    // Read before the buttons: after a press, the rest of this pass still draws the old state and
    // the next pass draws the new one.
    const bool on = IsRowOn(row);
    // The switch: the row's own picture, crossed out (the sound ones) or faded (the voice and
    // scanning, whose pictures have no crossed form) when off.
    if (row == 0 || row == 1) {
        const CustomStyle style = row == 0 ? (on ? CustomStyle::BTN_SOUND_ON : CustomStyle::BTN_SOUND_OFF)
                                           : (on ? CustomStyle::BTN_MUSIC_ON : CustomStyle::BTN_MUSIC_OFF);
        if (GUIUtils::DrawButton(rectSwitch[i], nullptr, style)) {
            if (!on || row == 1) PlayClick(audio);
            SetRowOn(row, !on);
        }
    } else {
        if (GUIUtils::DrawButton(rectSwitch[i], nullptr, CustomStyle::BTN_1_1)) {
            PlayClick(audio);
            SetRowOn(row, !on);
        }
        const Rect& r = rectSwitch[i];
        const Rect icon{r.x + r.width * 0.14f, r.y + r.height * 0.12f, r.width * 0.72f, r.height * 0.72f};
        GUI::SetColor({1, 1, 1, on ? 1.0f : 0.35f});
        GUI::DrawTexture(icon, AssetRegistry::Get<Texture>(row == kScanRow ? "gui/icon_scan" : "gui/icon_voice"));
        // Back to white before the cross, or it would be drawn as faint as the picture it marks.
        GUI::SetColor(Color::White());
        if (!on) GUI::DrawTexture({r.x + r.width * 0.5f, r.y + r.height * 0.5f, r.width * 0.5f, r.height * 0.5f},
                                  AssetRegistry::Get<Texture>("gui/btn_close"));
    }
    // Lower and higher: the volume by tenths, the scanning step by quarter seconds.
    int delta = 0;
    if (GUIUtils::DrawButton(rectLower[i], nullptr, CustomStyle::BTN_PREV)) delta = -1;
    if (GUIUtils::DrawButton(rectHigher[i], nullptr, CustomStyle::BTN_NEXT)) delta = 1;
    // The arrows work whether the row is on or off. The sum is not clamped here: a volume of 50
    // becomes 60 or 40, and 100 with a step up is passed on as 110.
    if (delta != 0) {
        PlayClick(audio);
        if (row == kScanRow) SwitchScanning::SetIntervalMs(SwitchScanning::IntervalMs() + delta * SwitchScanning::INTERVAL_STEP_MS);
        else MyAudioSettings::SetVolumePercent(ChannelOf(row), MyAudioSettings::VolumePercent(ChannelOf(row)) + delta * VOLUME_STEP);
    }
    DrawLevel(row);
}

void ParentsSettings::DrawLevel(int row) {
    const size_t i = static_cast<size_t>(row);
    const Rect& r = rectLevel[i];
    if (row == kScanRow) {
        // The step in seconds: numbers read in every language.
        char text[16];
        // Two decimals first, then needless zeros are cut: 1000 ms gives "1.00 s" and then "1 s",
        // 1500 gives "1.5 s", and 1250 stays "1.25 s".
        std::snprintf(text, sizeof text, "%.2f s", SwitchScanning::IntervalMs() / 1000.0);
        intervalText = text;
        const size_t dot = intervalText.find('.');
        if (intervalText.compare(dot, 3, ".00") == 0) intervalText.erase(dot, 3);
        else if (intervalText[dot + 2] == '0') intervalText.erase(dot + 2, 1);
        GUIUtils::DrawHeaderWhite({r.x, r.y - r.height * 0.75f, r.width, r.height * 2.5f}, intervalText);
        return;
    }
    GUI::DrawTexture(r, AssetRegistry::Get<Texture>("gui/label_bg"), NineSlice{20, 20, 20, 20});
    const float level = MyAudioSettings::Volume(ChannelOf(row));
    if (level > 0) {
        // The bar grows from the left inside an even border: a 200 by 40 box at level 0.5 has an
        // inset of 6 and a bar 94 wide.
        const float inset = r.height * 0.15f;
        GUI::DrawTexture({r.x + inset, r.y + inset, (r.width - 2 * inset) * level, r.height - 2 * inset}, AssetRegistry::Get<Texture>("gui/chart_bar"));
    }
}
