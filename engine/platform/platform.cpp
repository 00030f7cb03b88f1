#include "engine/platform/platform.h"

#include <cassert>
#include <cctype>
#include <cstring>

#include "engine/core/log.h"

namespace bs {

namespace {
IPlatform* current = nullptr;
int screenWidth = 480, screenHeight = 320;
}  // namespace

namespace Platform {
IPlatform& Get() {
    assert(current && "no platform backend is set");
    return *current;
}
void Set(IPlatform* platform) { current = platform; }
bool IsDesktop() {
    if (!current) return false;
    const auto p = current->GetPlatform();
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
int Width() { return screenWidth; }
int Height() { return screenHeight; }
void SetSize(int width, int height) {
    screenWidth = width;
    screenHeight = height;
}
float ReferenceScale(int width, int height) {
    const float longer = static_cast<float>(width > height ? width : height);
    const float shorter = static_cast<float>(width > height ? height : width);
    if (shorter <= 0) return 1;
    return longer / shorter > 1.5f ? shorter / 320.0f : longer / 480.0f;
}
}  // namespace Screen

}  // namespace bs
