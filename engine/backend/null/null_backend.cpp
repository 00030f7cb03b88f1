/*
 * Replaces the devices with records in memory: draws go into per-frame lists, sounds into a play
 * log and a voice table, and HTTP requests into a pending list. The virtual clock drives the timed
 * parts: each advance is passed to the HTTP table it is linked to, which finishes requests that
 * have come due, while voices end by comparing engine time with their start. The renderer expects
 * BeginFrame, draws, then EndFrame; only after EndFrame do the last* lists show that frame.
 */
#include "engine/backend/null/null_backend.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"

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

// The wrap width is ignored, so the result is one line high: "abcd" at size 20 measures 40 x 20.
Vec2 NullRenderer::MeasureText(const TextStyleSpec& style, std::string_view text, float) {
    // A fixed advance of half the font size per byte: enough for layout tests.
    return {static_cast<float>(text.size()) * style.fontSize * 0.5f, static_cast<float>(style.fontSize)};
}

void NullRenderer::EndFrame() {
    ++framesDrawn;
    if (!recording) return;
    // Swapping keeps the storage of both lists for reuse; BeginFrame clears the older contents
    // that land in the working lists.
    lastSprites.swap(sprites);
    lastTextures.swap(textures);
    lastTexts.swap(texts);
}

bool NullRenderer::SaveScreenshot(const std::string& pngPath) {
    screenshots.push_back(pngPath);
    return true;
}

bool NullRenderer::CanDrawText(std::string_view text) {
    if (missingGlyphs.empty()) return true;
    for (size_t i = 0; i < text.size();) {
        // Enough UTF-8 for the test's own texts: a lead byte and its continuation bytes.
        const auto lead = static_cast<unsigned char>(text[i++]);
        const int extra = lead >= 0xf0 ? 3 : lead >= 0xe0 ? 2 : lead >= 0xc0 ? 1 : 0;
        // The mask drops the length bits of the lead byte: for 0xC3 0xA9 it leaves 3, and (3 << 6)
        // | 0x29 gives 0xE9.
        char32_t c = extra ? lead & (0x3f >> extra) : lead;
        for (int k = 0; k < extra && i < text.size(); ++k) c = (c << 6) | (static_cast<unsigned char>(text[i++]) & 0x3f);
        if (std::find(missingGlyphs.begin(), missingGlyphs.end(), c) != missingGlyphs.end()) return false;
    }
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

// The id is compared only after the address matches, and it comes from the live clip `c`, so the
// recorded pointer is never followed.
bool NullAudio::Played::Of(const AudioClip* c) const { return clip == c && (!c || clipId == c->id); }

uint32_t NullAudio::Play(const AudioClip* clip, float volume, bool loop) {
    const uint32_t clipId = clip ? clip->id : 0;
    played.push_back({clip, volume, loop, clipId});
    // Ids start at 1 because 0 means no voice to callers. A null clip gets a voice too, with
    // length 0.
    const uint32_t id = next_++;
    // A one-shot of known length ends that long after its start, on the engine's clock; a loop,
    // or a clip of unknown length, plays until it is stopped.
    voices[id] = Voice{clip, volume, loop, Time::time(), false, false, clip ? clip->length : 0};
    return id;
}

void NullAudio::Pause(uint32_t voice) {
    if (auto it = voices.find(voice); it != voices.end()) it->second.paused = true;
}
void NullAudio::Resume(uint32_t voice) {
    if (auto it = voices.find(voice); it != voices.end()) it->second.paused = false;
}
void NullAudio::Stop(uint32_t voice) {
    // The entry stays in the map, marked as stopped, so tests can still inspect it.
    if (auto it = voices.find(voice); it != voices.end()) it->second.stopped = true;
}
bool NullAudio::IsPlaying(uint32_t voice) const {
    auto it = voices.find(voice);
    if (it == voices.end() || it->second.stopped) return false;
    const Voice& v = it->second;
    return v.loop || v.length <= 0 || Time::time() < v.startedAt + v.length;
}
void NullAudio::SetVolume(uint32_t voice, float volume) {
    if (auto it = voices.find(voice); it != voices.end()) it->second.volume = volume;
}

int NullAudio::CountPlayed(const AudioClip* clip) const {
    int n = 0;
    for (const auto& p : played)
        if (p.Of(clip)) ++n;
    return n;
}

void NullPlatform::SetResolution(int width, int height, bool full) {
    fullScreen = full;
    if (renderer) renderer->SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
}

std::shared_ptr<HttpRequest> NullHttp::Get(const std::string& url, double timeoutSeconds) {
    requests.push_back(url);
    auto request = std::make_shared<HttpRequest>(url);
    // The query is cut off for the lookup only; `requests` keeps the whole address. Without a '?',
    // find gives npos and substr takes everything.
    const auto it = answers_.find(url.substr(0, url.find('?')));
    Answer answer = it != answers_.end() ? it->second : Answer{404, "", 0, ""};
    Pending p{request, now_ + answer.delaySeconds, answer.error, answer.status, std::move(answer.body)};
    // A time-out of zero or less means no limit. With a delay of 10 and a limit of 5, the request
    // ends at now_ + 5 and reports 5000 milliseconds, replacing any error the answer had.
    if (timeoutSeconds > 0 && answer.delaySeconds > timeoutSeconds) {
        p.dueAt = now_ + timeoutSeconds;
        p.error = "timed out after " + std::to_string(static_cast<int>(timeoutSeconds * 1000)) + " milliseconds";
    }
    // The first matching case wins: a transfer error clears the status, while an oversized body or
    // an HTTP error keeps it. Each of them loses its body below.
    if (!p.error.empty()) p.status = 0;
    else if (p.body.size() > Http::MAX_BODY_BYTES) p.error = "the response is larger than " + std::to_string(Http::MAX_BODY_BYTES) + " bytes";
    else if (p.status >= 400) p.error = "HTTP " + std::to_string(p.status);
    if (!p.error.empty()) p.body.clear();
    // Even an answer without delay waits here, so the caller holds the request before AdvanceTo
    // finishes it.
    pending_.push_back(std::move(p));
    return request;
}

void NullHttp::AbortAll() {
    for (auto& p : pending_) p.request->Finish("the request was aborted", 0, {});
    pending_.clear();
}

void NullHttp::AdvanceTo(double now) {
    now_ = now;
    // Finish in the order asked; a finished request leaves the list.
    size_t kept = 0;
    // Unfinished requests slide down over finished ones. With due times 1, 3, 1 and now = 2,
    // entries 0 and 2 finish, entry 1 moves to slot 0, and the erase drops the rest. The index
    // check avoids moving an entry onto itself.
    for (size_t i = 0; i < pending_.size(); ++i) {
        Pending& p = pending_[i];
        if (p.dueAt <= now) p.request->Finish(std::move(p.error), p.status, std::move(p.body));
        else if (kept++ != i) pending_[kept - 1] = std::move(p);
    }
    pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(kept), pending_.end());
}

void VirtualClock::WaitForInputOrUntil(double wakeAt) {
    if (!sleeps) {
        WaitForNextFrame();
        return;
    }
    ++sleepCount;
    double until = wakeAt;
    if (inputAt >= 0 && inputAt < until) until = inputAt;
    if (!std::isfinite(until)) until = now_ + step_;  // nothing ahead: as if a frame went by
    // At least one step passes, even if the wake time is already behind, so time cannot stall or
    // run backwards. At now_ = 5 with wakeAt 8 and inputAt 6, the clock advances by 1.
    Advance(std::max(step_, until - now_));
}

}  // namespace bs
