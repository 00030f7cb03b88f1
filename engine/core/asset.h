// Shared assets: textures, sprite collections, audio clips, skins and fonts, all referenced by
// name and resolved through one registry. Assets live for the whole run; backends keep their
// own caches (rasterised sizes, decoded sound) keyed by the asset's id.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace bs {

class SceneObject;

struct Asset {
    virtual ~Asset() = default;
    std::string name;  // as referenced from content files, e.g. "gui/btn_play"
    std::string path;  // file on disk; empty for assets made in memory
    uint32_t id = 0;   // unique per run, for backend caches
    bool placeholder = false;  // the file was missing or broken; drawn as a visible placeholder
};

// A picture drawn stretched over a screen rectangle (GUI textures, backgrounds).
struct Texture : Asset {
    static constexpr const char* kKind = "texture";
    int width = 0, height = 0;  // natural size (SVG viewBox or PNG pixels)
};

struct Sprite {
    std::string name;
    std::string path;
    Vec2 size;  // world units at scale 1
};

// A named group of sprites with a small manifest.
struct SpriteCollection : Asset {
    static constexpr const char* kKind = "sprites";
    std::vector<Sprite> sprites;
    int Find(const std::string& spriteName) const;  // -1 when absent
};

struct AudioClip : Asset {
    static constexpr const char* kKind = "audio";
    // Longer than any sound or spoken phrase of the game (music loops are streamed, and take
    // the same bound): a clip beyond it is refused when loaded.
    static constexpr float kMaxSeconds = 600;
    // What a clip decoded whole may last (a sound, a phrase; a looping one longer than a few
    // seconds is streamed instead).
    static constexpr float kMaxDecodedSeconds = 60;
    float length = 0;  // seconds; 0 when the header doesn't tell
    // The file was no clip to play (not a plain file, too large, too long): said once when
    // loaded, and the clip plays nothing.
    bool refused = false;
};

namespace AssetRegistry {
// Where content/ lives: scenes, templates, textures, sprites, sounds, fonts, languages.
void SetContentRoot(const std::string& root);
const std::string& ContentRoot();

// The asset of that kind and name, loaded on first request. A missing or broken asset logs one
// error naming it and yields nullptr (the loader may return a placeholder instead).
Asset* Get(const std::string& kind, const std::string& name, bool reportMissing = true);
template <class T>
T* Get(const std::string& name, bool reportMissing = true) {
    return static_cast<T*>(Get(T::kKind, name, reportMissing));
}
// A kind's loader and assets made in memory join through engine/core/asset_adding.h.

// Templates: stored scene objects from content/templates/NAME.json, loaded once, never in a
// scene, never receiving callbacks. nullptr (with one error line) when there is none.
SceneObject* GetTemplate(const std::string& name, bool reportMissing = true);
bool TemplateExists(const std::string& name);
// The template's name if `object` is the root of a loaded template, else empty.
std::string TemplateNameOf(const SceneObject* object);

// Forgets every loaded asset and template (tests).
void Clear();
}  // namespace AssetRegistry

// Size of an SVG from its viewBox (or width/height); false if the file can't be read.
bool ReadSvgSize(const std::string& path, float& width, float& height, std::string* problem = nullptr);

}  // namespace bs
