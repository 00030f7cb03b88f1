#include "engine/backend/null/null_backend.h"

namespace bs {

void NullRenderer::BeginFrame(Color clear) {
    clearColor = clear;
    sprites.clear();
    textures.clear();
    texts.clear();
}

void NullRenderer::DrawSprite(const SpriteDrawCmd& cmd) {
    if (recording) sprites.push_back(cmd);
}

void NullRenderer::DrawTexture(const TextureDrawCmd& cmd) {
    if (recording) textures.push_back(cmd);
}

void NullRenderer::DrawRect(const Rect&, Color) {}

void NullRenderer::DrawText(const TextDrawCmd& cmd) {
    if (recording) texts.push_back({std::string(cmd.text), cmd.rect, cmd.style.fontSize});
}

Vec2 NullRenderer::MeasureText(const TextStyleSpec& style, std::string_view text, float) {
    // A fixed advance of half the font size per byte: enough for layout tests.
    return {static_cast<float>(text.size()) * style.fontSize * 0.5f, static_cast<float>(style.fontSize)};
}

void NullRenderer::EndFrame() {
    ++framesDrawn;
    if (!recording) return;
    lastSprites.swap(sprites);
    lastTextures.swap(textures);
    lastTexts.swap(texts);
}

bool NullRenderer::SaveScreenshot(const std::string& pngPath) {
    screenshots.push_back(pngPath);
    return true;
}

bool NullRenderer::DrewText(std::string_view fragment) const {
    for (const auto& t : lastTexts)
        if (t.text.find(fragment) != std::string::npos) return true;
    return false;
}

void NullInput::Poll(std::vector<InputEvent>& out) {
    out.insert(out.end(), queued_.begin(), queued_.end());
    queued_.clear();
}

uint32_t NullAudio::Play(const AudioClip* clip, float volume, bool loop) {
    played.push_back({clip, volume, loop});
    const uint32_t id = next_++;
    // Every voice counts as playing until it is stopped: the null clock has no sound to finish.
    voices[id] = Voice{clip};
    return id;
}

void NullAudio::Pause(uint32_t voice) {
    if (auto it = voices.find(voice); it != voices.end()) it->second.paused = true;
}
void NullAudio::Resume(uint32_t voice) {
    if (auto it = voices.find(voice); it != voices.end()) it->second.paused = false;
}
void NullAudio::Stop(uint32_t voice) {
    if (auto it = voices.find(voice); it != voices.end()) it->second.stopped = true;
}
bool NullAudio::IsPlaying(uint32_t voice) const {
    auto it = voices.find(voice);
    return it != voices.end() && !it->second.stopped;
}
void NullAudio::SetVolume(uint32_t, float) {}

int NullAudio::CountPlayed(const AudioClip* clip) const {
    int n = 0;
    for (const auto& p : played)
        if (p.clip == clip) ++n;
    return n;
}

void NullPlatform::SetResolution(int width, int height, bool full) {
    fullScreen = full;
    if (renderer) renderer->SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
}

}  // namespace bs
