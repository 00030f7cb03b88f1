/*
 * Turns asset and template names into loaded objects and keeps them in one registry.
 * AssetRegistry::Get answers from the cache, then from the set of earlier failures, and only then
 * runs the loader registered for the kind; the built-in loaders read sizes and lengths, not pixels
 * or sound samples. GetTemplate takes a similar path through ContentLoader, with a guard against
 * templates that refer to themselves. The content root is read at each load, so set it before the
 * first request; what is cached already stays as it was.
 */
#include "engine/core/asset.h"

#include <algorithm>
#include <filesystem>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/content_loader.h"
#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/core/number_range.h"
#include "engine/core/scene_object.h"

namespace bs {

namespace fs = std::filesystem;

// The first match wins when names repeat. The index counts loaded sprites, not manifest entries:
// LoadSprites skips entries that are not strings.
int SpriteCollection::Find(const std::string& spriteName) const {
    for (size_t i = 0; i < sprites.size(); ++i)
        if (sprites[i].name == spriteName) return static_cast<int>(i);
    return -1;
}

// Searches only the first 4096 bytes, so the size must stand there. A viewBox wins over width and
// height: "0 0 200 100" gives 200 by 100. On false the outputs may have been written already, so
// callers set their own fallback.
bool ReadSvgSize(const std::string& path, float& width, float& height) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string head(4096, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(in.gcount()));
    static const std::regex viewBox(R"re(viewBox\s*=\s*["']\s*([-\d.eE]+)[\s,]+([-\d.eE]+)[\s,]+([-\d.eE]+)[\s,]+([-\d.eE]+))re");
    // The leading \s keeps stroke-width from matching. A unit after the number is ignored, so
    // "120px" gives 120.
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

// Owns the loaded assets and templates. Pointers handed out stay valid while the containers grow,
// because each object sits behind its own unique_ptr.
struct Registry {
    std::string root = "content";
    std::map<std::string, AssetRegistry::Loader> loaders;
    std::map<std::pair<std::string, std::string>, std::unique_ptr<Asset>> assets;
    std::set<std::pair<std::string, std::string>> failed;  // reported once
    std::vector<std::unique_ptr<SceneObject>> templateObjects;
    // Root objects only, not owned: they point at objects held by templateObjects.
    std::map<std::string, SceneObject*> templates;
    std::set<std::string> templatesFailed;
    // Names whose file is being read right now; meeting one again means a cycle.
    std::set<std::string> templatesLoading;
    // Starts at 1, so 0 stays the mark of an unregistered asset. Clear does not reset it, so
    // backend caches keyed by id do not mix old assets with new ones.
    uint32_t nextId = 1;
};

Registry& R() {
    // Built on first use, so a kind registered during static initialisation finds it ready.
    static Registry r;
    return r;
}

// Names come from content and saved files and are joined to the content folder; an absolute
// name or a ".." would leave it.
// Whether a file is there. Names come from content, so the error_code form: a name too long
// for the file system is simply not there, instead of an exception that ends the run.
bool IsThere(const fs::path& p) {
    std::error_code ec;
    return fs::exists(p, ec);
}

// Judges the text of the name, part by part: "gui/a..b" passes, "gui/../b" does not.
bool StaysInContent(const std::string& name) {
    const fs::path p(name);
    if (name.empty() || p.has_root_path()) return false;
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

std::unique_ptr<Asset> LoadTexture(const std::string& name) {
    auto t = std::make_unique<Texture>();
    // The SVG wins when both files exist.
    for (const char* ext : {".svg", ".png"}) {
        const fs::path p = fs::path(R().root) / "textures" / (name + ext);
        if (!IsThere(p)) continue;
        t->path = p.string();
        if (std::string(ext) == ".svg") {
            float w = 0, h = 0;
            if (!ReadSvgSize(t->path, w, h)) {
                Log::Error(t->path + ": the SVG has no viewBox or size; it is drawn as a placeholder");
                t->placeholder = true;
                w = h = 64;
            }
            // An SVG can claim any size; the texture's pixel size is an int.
            if (const std::string note = FitToInt(w, t->width) + FitToInt(h, t->height); !note.empty())
                Log::Warning(t->path + ": size: " + note);
        } else {
            // PNG: width and height sit at fixed offsets of the IHDR chunk.
            std::ifstream in(t->path, std::ios::binary);
            unsigned char b[24] = {};
            in.read(reinterpret_cast<char*>(b), 24);
            // The numbers are big-endian: bytes 0, 0, 2, 128 give 2 * 256 + 128 = 640.
            t->width = (b[16] << 24) | (b[17] << 16) | (b[18] << 8) | b[19];
            t->height = (b[20] << 24) | (b[21] << 16) | (b[22] << 8) | b[23];
        }
        return t;
    }
    return nullptr;
}

std::unique_ptr<Asset> LoadSprites(const std::string& name) {
    const fs::path dir = fs::path(R().root) / "sprites" / name;
    const fs::path manifest = dir / "manifest.json";
    std::ifstream in(manifest);
    if (!in) return nullptr;
    auto c = std::make_unique<SpriteCollection>();
    c->path = dir.string();
    nlohmann::json j;
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    if (const std::string problem = ParseJsonText(text, j); !problem.empty()) {
        Log::Error(manifest.string() + ": " + problem);
        // A broken manifest still yields a collection, which Get caches, so the error is logged
        // once. nullptr is kept for a manifest that cannot be opened.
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
        // The sizes below are divided by this, so a zero or negative value is passed over and 100
        // stays.
        if (read > 0) unitsPerWorld = read;
    }
    if (!j.contains("sprites") || !j["sprites"].is_array()) {
        Log::Error(manifest.string() + ": field 'sprites': expected an array of sprite names");
        return c;
    }
    for (const auto& s : j["sprites"]) {
        if (!s.is_string()) {
            Log::Error(manifest.string() + ": field 'sprites': every entry must be a sprite name");
            continue;
        }
        Sprite sprite;
        sprite.name = s.get<std::string>();
        sprite.path = (dir / (sprite.name + ".svg")).string();
        float w = 0, h = 0;
        if (!ReadSvgSize(sprite.path, w, h)) {
            Log::Error(sprite.path + ": sprite '" + sprite.name + "' of collection '" + name +
                       "' is missing or has no viewBox; it is drawn as a placeholder");
            // Makes the placeholder 1 by 1 world unit. The entry is kept, so Find still returns an
            // index for it.
            w = h = unitsPerWorld;
        }
        // 250 by 100 SVG units at 100 per world unit become 2.5 by 1.
        sprite.size = {w / unitsPerWorld, h / unitsPerWorld};
        c->sprites.push_back(std::move(sprite));
    }
    return c;
}

// The length of an Ogg Vorbis or Ogg Opus file without decoding it: the sample rate from the
// first page's identification header (Opus counts at 48 kHz, after a pre-skip), the sample count
// from the granule position of the last page. 0 when the file is not what it should be (the
// clip then plays whole, not streamed).
float OggSeconds(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string head(4096, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(in.gcount()));
    const size_t id = head.find("\x01vorbis");
    const size_t opus = head.find("OpusHead");
    if (head.rfind("OggS", 0) != 0) return 0;
    // These two checks keep the header reads below inside head. Opus has 8 bytes of signature, 1
    // of version and 1 of channels before the pre-skip, hence opus + 10; Vorbis has 7, 4 and 1
    // before the rate, hence id + 12.
    if (id == std::string::npos && (opus == std::string::npos || opus + 12 > head.size())) return 0;
    if (id != std::string::npos && id + 16 > head.size()) return 0;
    auto le = [](const std::string& b, size_t at, int bytes) {
        uint64_t v = 0;
        // Goes from the highest byte down: 128, 187, 0, 0 gives 187 * 256 + 128 = 48000. The cast
        // stops a signed char from spreading its sign over v.
        for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
        return v;
    };
    const bool isOpus = id == std::string::npos;
    const uint64_t rate = isOpus ? 48000 : le(head, id + 12, 4);
    const uint64_t preSkip = isOpus ? le(head, opus + 10, 2) : 0;
    // Reading a file under 4096 bytes has set the fail state, and the seeks and the read below
    // would do nothing without this.
    in.clear();
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // An Ogg page takes at most 65307 bytes, so the tail of a file that ends with a page holds
    // that page's start.
    const std::streamoff tailSize = std::min<std::streamoff>(size, 65536);
    std::string tail(static_cast<size_t>(tailSize), '\0');
    in.seekg(size - tailSize);
    in.read(tail.data(), tailSize);
    const size_t last = tail.rfind("OggS");
    // The granule position starts 6 bytes into the page and is 8 bytes long, hence 14.
    if (rate == 0 || last == std::string::npos || last + 14 > tail.size()) return 0;
    const uint64_t granule = le(tail, last + 6, 8);
    // Also keeps the unsigned subtraction below from wrapping.
    if (granule <= preSkip) return 0;
    // Opus with granule 480312 and pre-skip 312: 480000 / 48000 = 10 seconds.
    return static_cast<float>(static_cast<double>(granule - preSkip) / static_cast<double>(rate));
}

std::unique_ptr<Asset> LoadAudio(const std::string& name) {
    for (const char* ext : {".wav", ".ogg", ".opus"}) {
        const fs::path p = fs::path(R().root) / "sounds" / (name + ext);
        if (!IsThere(p)) continue;
        auto clip = std::make_unique<AudioClip>();
        clip->path = p.string();
        if (std::string(ext) == ".wav") {
            // Length from the canonical header: byte rate at 28, data size at 40.
            std::ifstream in(clip->path, std::ios::binary);
            unsigned char b[44] = {};
            in.read(reinterpret_cast<char*>(b), 44);
            const uint32_t byteRate = b[28] | (b[29] << 8) | (b[30] << 16) | (static_cast<uint32_t>(b[31]) << 24);
            const uint32_t dataSize = b[40] | (b[41] << 8) | (b[42] << 16) | (static_cast<uint32_t>(b[43]) << 24);
            // 352800 bytes at 176400 per second are 2 seconds. A zero rate, as from a file cut
            // short before that field, leaves the length at 0.
            if (byteRate) clip->length = static_cast<float>(dataSize) / static_cast<float>(byteRate);
        } else {
            // The codec is told from the header, not from the extension.
            clip->length = OggSeconds(clip->path);
        }
        return clip;
    }
    return nullptr;
}

struct DefaultKinds {
    DefaultKinds() {
        R().loaders[Texture::kKind] = LoadTexture;
        R().loaders[SpriteCollection::kKind] = LoadSprites;
        R().loaders[AudioClip::kKind] = LoadAudio;
    }
};

void EnsureDefaultKinds() {
    // The constructor runs on the first call only, so later calls do not undo a replaced loader.
    static DefaultKinds kinds;
}

}  // namespace

namespace AssetRegistry {

void SetContentRoot(const std::string& root) { R().root = root; }
const std::string& ContentRoot() { return R().root; }

void RegisterKind(const std::string& kind, Loader loader) {
    // The defaults go in first; otherwise they would later overwrite a loader registered here for
    // a built-in kind.
    EnsureDefaultKinds();
    R().loaders[kind] = std::move(loader);
}

// The registry owns the result. The pointer holds until Clear, or until Add replaces the same kind
// and name.
Asset* Get(const std::string& kind, const std::string& name, bool reportMissing) {
    EnsureDefaultKinds();
    auto key = std::make_pair(kind, name);
    auto it = R().assets.find(key);
    if (it != R().assets.end()) return it->second.get();
    // A failure sticks until Clear, even if the file or the loader turns up later.
    if (R().failed.count(key)) return nullptr;
    auto loader = R().loaders.find(kind);
    std::unique_ptr<Asset> asset;
    if (loader != R().loaders.end() && StaysInContent(name)) asset = loader->second(name);
    if (!asset) {
        R().failed.insert(key);
        if (reportMissing) Log::Error("The " + kind + " asset '" + name + "' is missing under " + R().root);
        return nullptr;
    }
    // Set after the loader has run, so a loader need not fill them and cannot read them.
    asset->name = name;
    asset->id = R().nextId++;
    Asset* raw = asset.get();
    R().assets[key] = std::move(asset);
    return raw;
}

// The asset must not be null and must carry its name already, as that is part of its key. An
// existing entry is replaced and destroyed. This also works for a name that failed before, since
// Get looks at assets first.
Asset* Add(const std::string& kind, std::unique_ptr<Asset> asset) {
    asset->id = R().nextId++;
    Asset* raw = asset.get();
    R().assets[{kind, asset->name}] = std::move(asset);
    return raw;
}

// Loads nothing: a file that is there but cannot be parsed counts as existing.
bool TemplateExists(const std::string& name) {
    return R().templates.count(name) || (StaysInContent(name) && IsThere(fs::path(R().root) / "templates" / (name + ".json")));
}

SceneObject* GetTemplate(const std::string& name, bool reportMissing) {
    auto it = R().templates.find(name);
    if (it != R().templates.end()) return it->second;
    if (R().templatesFailed.count(name)) return nullptr;
    // Stricter than for assets: ".." is refused anywhere, so "a..b" is no template name.
    if (!StaysInContent(name) || name.find("..") != std::string::npos) {
        if (reportMissing) Log::Error("Template '" + name + "' is not a valid template name");
        return nullptr;
    }
    // If loading A asks for B and B asks for A, the inner call ends here. A is not marked as
    // failed, so its outer load can still succeed.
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
    for (auto& o : loaded.objects)
        if (!o->Parent()) {
            root = o.get();
            break;
        }
    // The children must live as long as the root. Moving a unique_ptr leaves its object in place,
    // so root stays valid.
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

// Only roots match; a child inside a template gives an empty name.
std::string TemplateNameOf(const SceneObject* object) {
    for (const auto& [name, root] : R().templates)
        if (root == object) return name;
    return "";
}

// Asset and template pointers handed out earlier dangle after this. The loaders and the content
// root are kept.
void Clear() {
    R().assets.clear();
    R().failed.clear();
    R().templates.clear();
    R().templatesFailed.clear();
    R().templateObjects.clear();
}

}  // namespace AssetRegistry
}  // namespace bs
