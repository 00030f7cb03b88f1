/*
 * Turns asset names from content files into loaded objects and keeps them in one registry, so a
 * file is read at most once until the registry is cleared. A request goes through the cache, then
 * the set of names that failed before, then the loader registered for its kind. The loaders only
 * measure pictures and sounds; pixels and samples are not decoded here. A file that is absent
 * yields nullptr, while one that is there but unusable mostly becomes a placeholder or a silent
 * clip, so its users carry on. Templates follow a similar path with their own tables, plus a guard
 * against loading themselves.
 */
#include "engine/core/asset.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <cstdint>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <stdexcept>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "engine/core/asset_adding.h"
#include "engine/core/bounded_file.h"
#include "engine/core/clip_length.h"
#include "engine/core/content_loader.h"
#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/core/number_range.h"
#include "engine/core/run_context.h"
#include "engine/core/scene_object.h"

namespace bs {

namespace fs = std::filesystem;

// Searches in manifest order, so of two sprites with the same name the first is found.
int SpriteCollection::Find(const std::string& spriteName) const {
    for (size_t i = 0; i < sprites.size(); ++i)
        if (sprites[i].name == spriteName) return static_cast<int>(i);
    return -1;
}

// The viewBox decides when there is one; width and height count only without it, and only both
// together. A viewBox of zero or negative size ends in false without trying them. Either output
// may already be overwritten when false is returned, so callers set their own fallback size
// afterwards.
bool ReadSvgSize(const std::string& path, float& width, float& height, std::string* problem) {
    std::string head;
    uint64_t bytes = 0;
    // Only the head of the file is searched, so the size has to stand near its start; `bytes` is
    // the length of the whole file and is held against the cap.
    const FileRead read = ReadFileHead(path, 4096, head, bytes);
    if (read && bytes > FileCap::kPicture) {
        if (problem) *problem = "it is " + std::to_string(bytes) + " bytes long, more than the " + std::to_string(FileCap::kPicture) + " allowed";
        return false;
    }
    if (!read) {
        if (problem) *problem = read.problem;
        return false;
    }
    // Set ahead of the parsing so that each failure below, a thrown one included, leaves with a
    // reason. It stays set on success too: only the return value tells whether there was a
    // problem.
    if (problem) *problem = "the SVG has no viewBox or size";
    // Groups 3 and 4 are the width and height, after the origin: "0 0 200 50" gives 200 by 50.
    static const std::regex viewBox(R"re(viewBox\s*=\s*["']\s*([-\d.eE]+)[\s,]+([-\d.eE]+)[\s,]+([-\d.eE]+)[\s,]+([-\d.eE]+))re");
    // The leading \s keeps "stroke-width" from matching as a width. Digits are taken up to the
    // first other character, so "64px" reads as 64.
    static const std::regex w(R"re(\swidth\s*=\s*["']\s*([\d.]+))re"), h(R"re(\sheight\s*=\s*["']\s*([\d.]+))re");
    // The patterns also let through things like "." or "1e99" that are no float.
    try {
        std::smatch m;
        if (std::regex_search(head, m, viewBox)) {
            width = std::stof(m[3].str());
            height = std::stof(m[4].str());
            return width > 0 && height > 0;
        }
        std::smatch mw, mh;
        if (std::regex_search(head, mw, w) && std::regex_search(head, mh, h)) {
            width = std::stof(mw[1].str());
            height = std::stof(mh[1].str());
            return width > 0 && height > 0;
        }
    } catch (const std::logic_error&) {  // invalid_argument, out_of_range
    }
    return false;
}

namespace {

// The state behind all AssetRegistry functions. `assets` and `templateObjects` own what they hold;
// `templates` only points into `templateObjects`, so the two have to be emptied together.
struct Registry {
    std::string root = "content";
    std::map<std::string, AssetRegistry::Loader> loaders;
    std::map<std::pair<std::string, std::string>, std::unique_ptr<Asset>> assets;
    std::set<std::pair<std::string, std::string>> failed;  // reported once
    // Every object of each loaded template file, children included, not just the roots.
    std::vector<std::unique_ptr<SceneObject>> templateObjects;
    std::map<std::string, SceneObject*> templates;
    std::set<std::string> templatesFailed;
    // Names whose file is being read at this moment, to catch a template that asks for itself.
    std::set<std::string> templatesLoading;
    // Starts at 1, so the default id of 0 marks an asset that has not joined the registry.
    uint32_t nextId = 1;
    Registry();  // with the engine's own kinds
};

Registry& R() { return RunLocal<Registry>(RunSlot::Assets); }

// Names come from content and saved files and are joined to the content folder; an absolute
// name or a ".." would leave it.
// Whether a file is there. Names come from content, so the error_code form: a name too long
// for the file system is simply not there, instead of an exception that ends the run.
// A link to nothing is there too: its reader names it, rather than the asset going missing.
bool IsThere(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// Compares whole path components: "gui/../x" is refused, while "a..b" passes.
bool StaysInContent(const std::string& name) {
    const fs::path p(name);
    if (name.empty() || p.has_root_path()) return false;
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

// An .svg wins over a .png of the same name. The first file found settles it: if it is broken, the
// result is a 64 by 64 placeholder and the other extension is not tried.
std::unique_ptr<Asset> LoadTexture(const std::string& name) {
    auto t = std::make_unique<Texture>();
    for (const char* ext : {".svg", ".png"}) {
        const fs::path p = fs::path(R().root) / "textures" / (name + ext);
        if (!IsThere(p)) continue;
        t->path = p.string();
        if (std::string(ext) == ".svg") {
            float w = 0, h = 0;
            if (std::string problem; !ReadSvgSize(t->path, w, h, &problem)) {
                Log::Error(t->path + ": " + problem + "; it is drawn as a placeholder");
                t->placeholder = true;
                w = h = 64;
            }
            // An SVG can claim any size; the texture's pixel size is an int.
            if (const std::string note = FitToInt(w, t->width) + FitToInt(h, t->height); !note.empty())
                Log::Warning(t->path + ": size: " + note);
        } else {
            // PNG: width and height sit at fixed offsets of the IHDR chunk.
            std::string head;
            uint64_t bytes = 0;
            if (const FileRead read = ReadFileHead(t->path, 24, head, bytes); !read || bytes > FileCap::kPicture) {
                Log::Error(t->path + ": " + (read ? "it is too large for a picture" : read.problem) + "; it is drawn as a placeholder");
                t->placeholder = true;
                t->width = t->height = 64;
                return t;
            }
            // Zero-filled, so a file that ends early reads as zeros in the missing bytes. The
            // numbers are big-endian: bytes 0, 0, 2, 128 make 2 * 256 + 128 = 640.
            unsigned char b[24] = {};
            std::memcpy(b, head.data(), head.size());
            t->width = (b[16] << 24) | (b[17] << 16) | (b[18] << 8) | b[19];
            t->height = (b[20] << 24) | (b[21] << 16) | (b[22] << 8) | b[23];
        }
        return t;
    }
    return nullptr;
}

// A missing manifest gives nullptr, which Get reports as a missing asset. One that can't be read
// or parsed gives an empty placeholder collection instead, which is then cached, so its error is
// logged only once.
std::unique_ptr<Asset> LoadSprites(const std::string& name) {
    const fs::path dir = fs::path(R().root) / "sprites" / name;
    const fs::path manifest = dir / "manifest.json";
    std::string text;
    const FileRead read = ReadBoundedFile(manifest.string(), FileCap::kContent, text);
    if (read.Missing()) return nullptr;
    auto c = std::make_unique<SpriteCollection>();
    c->path = dir.string();
    if (!read) {
        Log::Error(manifest.string() + ": " + read.problem + "; the collection's sprites are placeholders");
        c->placeholder = true;
        return c;
    }
    nlohmann::json j;
    if (const std::string problem = ParseJsonText(text, j); !problem.empty()) {
        Log::Error(manifest.string() + ": " + problem);
        c->placeholder = true;
        return c;
    }
    if (!j.is_object()) {
        Log::Error(manifest.string() + ": expected an object with \"sprites\"");
        c->placeholder = true;
        return c;
    }
    float unitsPerWorld = 100;
    if (j.contains("unitsPerWorld") && j["unitsPerWorld"].is_number()) {
        float read = 0;
        if (const std::string note = FitToFloat(j["unitsPerWorld"].get<double>(), read); !note.empty())
            Log::Warning(manifest.string() + ": field 'unitsPerWorld': " + note);
        // Zero or a negative value keeps the default of 100, since sizes are divided by this
        // below.
        if (read > 0) unitsPerWorld = read;
    }
    if (!j.contains("sprites") || !j["sprites"].is_array()) {
        Log::Error(manifest.string() + ": field 'sprites': expected an array of sprite names");
        return c;
    }
    for (const auto& s : j["sprites"]) {
        if (!s.is_string()) {
            Log::Error(manifest.string() + ": field 'sprites': every entry must be a sprite name");
            // A skipped entry leaves no gap, so the indices Find returns may differ from positions
            // in the manifest's array.
            continue;
        }
        Sprite sprite;
        sprite.name = s.get<std::string>();
        sprite.path = (dir / (sprite.name + ".svg")).string();
        float w = 0, h = 0;
        if (std::string problem; !ReadSvgSize(sprite.path, w, h, &problem)) {
            Log::Error(sprite.path + ": sprite '" + sprite.name + "' of collection '" + name + "': " + problem +
                       "; it is drawn as a placeholder");
            // Comes out as exactly 1 by 1 world units after the division below. A real picture of
            // 200 by 50 at 100 units per world becomes 2 by 0.5.
            w = h = unitsPerWorld;
        }
        sprite.size = {w / unitsPerWorld, h / unitsPerWorld};
        c->sprites.push_back(std::move(sprite));
    }
    return c;
}

// `bytes` bytes from `offset` of the open file `fd` (fewer at its end).
std::string ReadAt(int fd, uint64_t offset, size_t bytes) {
    std::string out(bytes, '\0');
    size_t got = 0;
    // One pread may return less than asked for, so it is repeated until the count is reached. An
    // interrupted call is tried again; the end of the file or another error stops the loop, and
    // the string is cut to what arrived.
    while (got < bytes) {
        const ssize_t n = ::pread(fd, out.data() + got, bytes - got, static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    out.resize(got);
    return out;
}

// The clip's length from its header (and, for Ogg, its last page), or why it is turned away:
// anything larger or longer than a game's sound is damage or a mistake, and the mixer would
// decode all of it into memory.
std::string MeasureClip(AudioClip& clip, bool isWav) {
    FileRead why;
    uint64_t bytes = 0;
    // The size and both reads come from this one descriptor, so they describe the same file even
    // if the path is replaced meanwhile.
    const int fd = OpenRegularFile(clip.path, FileCap::kSoundClip, why, Links::Follow, &bytes);
    if (fd < 0) return why.problem;
    const std::string head = ReadAt(fd, 0, FileCap::kSoundHeader);
    if (isWav) {
        clip.length = WavSeconds(head, bytes);
    } else {
        // Capped at the file's size, because `bytes - tailBytes` is unsigned and would wrap round
        // for a short file. Such a file is read from offset 0, so its tail is the whole of it.
        const size_t tailBytes = static_cast<size_t>(std::min<uint64_t>(bytes, FileCap::kSoundHeader));
        clip.length = OggSeconds(head, ReadAt(fd, bytes - tailBytes, tailBytes));
    }
    ::close(fd);
    // Exactly 600 s still passes, and so does an unknown length, which is 0. A refused clip keeps
    // its measured length here; LoadAudio sets it back to 0.
    if (clip.length > AudioClip::kMaxSeconds)
        return "it plays " + std::to_string(static_cast<long long>(clip.length)) + " s, more than the " +
               std::to_string(static_cast<int>(AudioClip::kMaxSeconds)) + " s a clip may";
    return "";
}

// The extensions are tried in this order and the first file present is used, even when it turns
// out to be refused.
std::unique_ptr<Asset> LoadAudio(const std::string& name) {
    for (const char* ext : {".wav", ".ogg", ".opus"}) {
        const fs::path p = fs::path(R().root) / "sounds" / (name + ext);
        if (!IsThere(p)) continue;
        auto clip = std::make_unique<AudioClip>();
        clip->path = p.string();
        if (const std::string problem = MeasureClip(*clip, std::string(ext) == ".wav"); !problem.empty()) {
            // Kept as a clip that plays nothing: its users go on as with any other, silently.
            Log::Error(clip->path + ": " + problem + "; it is not played");
            clip->refused = true;
            clip->length = 0;
        }
        return clip;
    }
    return nullptr;
}

Registry::Registry() {
    loaders[Texture::kKind] = LoadTexture;
    loaders[SpriteCollection::kKind] = LoadSprites;
    loaders[AudioClip::kKind] = LoadAudio;
}

}  // namespace

namespace AssetRegistry {

// Affects later loads only: assets already loaded, and names already marked as failed, stay as
// they are until Clear.
void SetContentRoot(const std::string& root) { R().root = root; }
const std::string& ContentRoot() { return R().root; }

// Replaces an earlier loader of the same kind. A name requested before its kind was registered is
// already in `failed` and stays nullptr, so kinds have to be registered before their first use.
void RegisterKind(const std::string& kind, Loader loader) {
    R().loaders[kind] = std::move(loader);
}

// A failure is remembered even when `reportMissing` is false, so a later call that does want the
// report gets nullptr without a log line.
Asset* Get(const std::string& kind, const std::string& name, bool reportMissing) {
    auto key = std::make_pair(kind, name);
    auto it = R().assets.find(key);
    if (it != R().assets.end()) return it->second.get();
    if (R().failed.count(key)) return nullptr;
    auto loader = R().loaders.find(kind);
    std::unique_ptr<Asset> asset;
    // An unknown kind and a name that would leave the content folder end up the same way as a
    // missing file.
    if (loader != R().loaders.end() && StaysInContent(name)) asset = loader->second(name);
    if (!asset) {
        R().failed.insert(key);
        if (reportMissing) Log::Error("The " + kind + " asset '" + name + "' is missing under " + R().root);
        return nullptr;
    }
    // Name and id are filled in here for every kind, so a loader need not set them.
    asset->name = name;
    asset->id = R().nextId++;
    Asset* raw = asset.get();
    R().assets[key] = std::move(asset);
    return raw;
}

// The asset must not be null and must carry its name already. One of the same kind and name is
// replaced and destroyed, so pointers to it dangle; the new id keeps caches from confusing the
// two. An earlier failure of the name does no harm, as Get looks in `assets` first.
Asset* Add(const std::string& kind, std::unique_ptr<Asset> asset) {
    asset->id = R().nextId++;
    Asset* raw = asset.get();
    R().assets[{kind, asset->name}] = std::move(asset);
    return raw;
}

// Loads nothing: a file that is there but broken still counts as existing.
bool TemplateExists(const std::string& name) {
    return R().templates.count(name) || (StaysInContent(name) && IsThere(fs::path(R().root) / "templates" / (name + ".json")));
}

SceneObject* GetTemplate(const std::string& name, bool reportMissing) {
    auto it = R().templates.find(name);
    if (it != R().templates.end()) return it->second;
    if (R().templatesFailed.count(name)) return nullptr;
    // Stricter than StaysInContent alone: ".." is refused anywhere in the name, so "a..b" is no
    // template name. Such names are not remembered as failed, and the error comes with each
    // reporting request.
    if (!StaysInContent(name) || name.find("..") != std::string::npos) {
        if (reportMissing) Log::Error("Template '" + name + "' is not a valid template name");
        return nullptr;
    }
    // Reached when loading a template leads, directly or through others, to a request for the same
    // name. The inner request gets nullptr, which ends the recursion.
    if (R().templatesLoading.count(name)) {
        Log::Error("Template '" + name + "' refers to itself");
        return nullptr;
    }
    const fs::path path = fs::path(R().root) / "templates" / (name + ".json");
    if (!IsThere(path)) {
        R().templatesFailed.insert(name);
        if (reportMissing) Log::Error("Template '" + name + "' is missing: " + path.string());
        return nullptr;
    }
    R().templatesLoading.insert(name);
    LoadedObjects loaded = ContentLoader::LoadFile(path.string(), ObjectHome::Template);
    R().templatesLoading.erase(name);
    SceneObject* root = nullptr;
    // The first object without a parent becomes the template's root; later parentless ones are
    // kept but can't be reached by name.
    for (auto& o : loaded.objects)
        if (!o->Parent()) {
            root = o.get();
            break;
        }
    // Moving the owners leaves the objects where they are, so `root` stays valid.
    for (auto& o : loaded.objects) R().templateObjects.push_back(std::move(o));
    if (!root) {
        R().templatesFailed.insert(name);
        // A file that could not be read at all has had its error line already.
        if (loaded.ok) Log::Error("Template '" + name + "' holds no object: " + path.string());
        return nullptr;
    }
    R().templates[name] = root;
    return root;
}

// Compares addresses, so a child of a template, or a copy of its root, gives an empty name.
std::string TemplateNameOf(const SceneObject* object) {
    for (const auto& [name, root] : R().templates)
        if (root == object) return name;
    return "";
}

// Every Asset and template pointer handed out before is invalid afterwards. The content root, the
// loaders and `nextId` are kept, so an asset loaded again gets a new id and can't meet a cache
// entry made for the old one.
void Clear() {
    R().assets.clear();
    R().failed.clear();
    R().templates.clear();
    R().templatesFailed.clear();
    R().templateObjects.clear();
}

}  // namespace AssetRegistry
}  // namespace bs
