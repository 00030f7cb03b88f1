#include "engine/platform/platform.h"

#include <cassert>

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
