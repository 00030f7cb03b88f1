#include "engine/platform/platform.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cstring>

#include "engine/core/log.h"
#include "engine/core/run_context.h"

namespace bs {

namespace {
struct PlatformState {
    IPlatform* current = nullptr;
    int screenWidth = 480, screenHeight = 320;
};
PlatformState& P() { return RunLocal<PlatformState>(RunSlot::Platform); }
std::vector<Screen::SizeChangedFn>& SizeListeners() {
    static std::vector<Screen::SizeChangedFn> listeners;
    return listeners;
}
}  // namespace

namespace Platform {
IPlatform& Get() {
    assert(P().current && "no platform backend is set");
    return *P().current;
}
void Set(IPlatform* platform) { P().current = platform; }
bool IsDesktop() {
    if (!P().current) return false;
    const auto p = P().current->GetPlatform();
    return p == RuntimePlatform::LinuxPlayer || p == RuntimePlatform::WindowsPlayer || p == RuntimePlatform::OSXPlayer;
}
bool IsOpenableAddress(const std::string& url) {
    for (const char* scheme : {"https:", "http:", "mailto:"}) {
        const size_t n = std::strlen(scheme);
        if (url.size() <= n) continue;
        bool same = true;
        for (size_t i = 0; i < n && same; ++i) same = std::tolower(static_cast<unsigned char>(url[i])) == scheme[i];
        if (same) return true;
    }
    return false;
}
bool OpenAddress(const std::string& url) {
    if (!IsOpenableAddress(url)) {
        Log::Warning("The address '" + url + "' is not opened: only https:, http: and mailto: addresses are");
        return false;
    }
    return Get().OpenURL(url);
}
}  // namespace Platform

namespace Screen {
int Width() { return P().screenWidth; }
int Height() { return P().screenHeight; }
void SetSize(int width, int height) {
    P().screenWidth = width;
    P().screenHeight = height;
}
bool JoinSizeChanged(const char* owner, SizeChangedFn onSizeChanged) {
    (void)owner;  // named where it joins, for the reader
    if (onSizeChanged) SizeListeners().push_back(onSizeChanged);
    return true;
}
void NotifySizeChanged() {
    for (SizeChangedFn fn : SizeListeners()) fn();
}
float ReferenceScale(int width, int height) {
    // The whole 480 x 320 reference screen fits the window: its height governs on screens wider
    // than 3:2, its width on squarer ones and on every portrait window, where a reference screen
    // turned on its side would reach past both edges.
    if (width <= 0 || height <= 0) return 1;
    const float byWidth = static_cast<float>(width) / 480.0f, byHeight = static_cast<float>(height) / 320.0f;
    const float fitsReference = byWidth < byHeight ? byWidth : byHeight;
    if (height <= width) return fitsReference;
    // A phone held upright narrower than the reference (320 x 480) would get units smaller than
    // a pixel, and every caption and button with them below what a child can read and hit.
    // There the unit stays at one pixel as far as the reference turned upright (320 x 480)
    // fits; it is the upright menus' unit there too. Wider upright screens keep their units.
    const float uprightFits = std::min({static_cast<float>(width) / 320.0f, static_cast<float>(height) / 480.0f, 1.0f});
    return std::max(fitsReference, uprightFits);
}
}  // namespace Screen

}  // namespace bs
