#include "services/config_loader.h"

#include <cstdlib>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/run_state.h"
#include "engine/platform/http.h"
#include "engine/platform/platform.h"
#include "framework/game_slots.h"

#ifndef BRAINSPROUTS_CONFIG_WEBSITE
#define BRAINSPROUTS_CONFIG_WEBSITE "https://brainsprouts.example/apps/"
#endif

const char* const ConfigLoader::CONFIG_WEBSITE = BRAINSPROUTS_CONFIG_WEBSITE;

namespace {
[[maybe_unused]] const bool joinedRunState = bs::RunState::Join("ConfigLoader", &ConfigLoader::ResetForTests);
}  // namespace

// The download's routine lives on an object of its own that is kept across scene changes: on a
// screen's component it would die with the screen, and the requests queued meanwhile would
// never hear back.
class ConfigLoaderHost : public bs::Component {
    BS_COMPONENT(ConfigLoaderHost, bs::Component)
};
BS_REGISTER_COMPONENT(ConfigLoaderHost);
void ConfigLoaderHost::DescribeFields(bs::TypeBuilder<ConfigLoaderHost>&) {}

struct ConfigLoader::State {
    bool isLoading = false;
    bool hasLoaded = false;
    bool isRaising = false;
    std::string configText;
    std::string configWebsiteOverride;
    std::vector<Entry> onConfigLoaded;
    std::vector<Entry> onConfigLoadFailed;
    uint32_t lastHandlerId = 0;
    bs::Ref<ConfigLoaderHost> host;
    double requestTimeoutSeconds = 15.0;
};
ConfigLoader::State& ConfigLoader::Kept() { return GameLocal<State>(GameSlot::ConfigLoader); }
bool ConfigLoader::IsLoading() { return Kept().isLoading; }
bool ConfigLoader::HasLoaded() { return Kept().hasLoaded; }
const std::string& ConfigLoader::ConfigText() { return Kept().configText; }
double ConfigLoader::RequestTimeoutSeconds() { return Kept().requestTimeoutSeconds; }
void ConfigLoader::SetRequestTimeoutSeconds(double seconds) { Kept().requestTimeoutSeconds = seconds; }

namespace {

// Text is what the file must be; a picture or an archive served by mistake counts as a failure.
bool IsUtf8Text(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c == 0) return false;
        // The lead byte gives the number of bytes to follow, the first bits of the code point and
        // the smallest code point that needs this length. For C3 A9, extra is 1 and cp starts at
        // 3; the next byte makes it 3 * 64 + 0x29 = 0xE9, which is not below min 0x80 and passes.
        size_t extra = 0;
        unsigned min = 0, cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1, min = 0x80, cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, min = 0x800, cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, min = 0x10000, cp = c & 0x07;
        } else {
            return false;
        }
        if (i + extra >= s.size()) return false;
        for (size_t k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Refuses what fits the bit pattern but is not valid UTF-8: overlong forms (C1 BF gives
        // 0x7F, below 0x80), values past the Unicode range and surrogate halves.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

}  // namespace

// Ends the download when the request is done. If the routine goes before that (the engine shut
// down under it), the next request starts the download again, so queued callbacks still come.
struct ConfigLoaderRoutine {
    struct Guard {
        bool finished = false;
        ~Guard() {
            if (!finished) ConfigLoader::Kept().isLoading = false;
        }
    };

    static bs::Routine LoadAsync() {
        Guard guard;
        const std::string address = ConfigLoader::ConfigAddress();
        bs::Log::Info("Loading config from " + address);
        const auto request = bs::Http::Service().Get(address, ConfigLoader::RequestTimeoutSeconds());
        while (!request->Done()) co_await bs::NextFrame{};
        guard.finished = true;
        ConfigLoader::Finish(request->Error(), request->Body());
    }
};

std::string ConfigLoader::ConfigWebsite() {
    if (!Kept().configWebsiteOverride.empty()) return Kept().configWebsiteOverride;
    if (const char* env = std::getenv("BRAINSPROUTS_CONFIG_URL"); env && *env) return env;
    return CONFIG_WEBSITE;
}

void ConfigLoader::SetConfigWebsite(const std::string& base) { Kept().configWebsiteOverride = base; }

std::string ConfigLoader::ConfigAddress() {
    // The parts are joined as they are, so the base has to end in its own slash.
    return ConfigWebsite() + bs::Platform::Get().ApplicationIdentifier() + ".txt?attredirects=0&d=1";
}

ConfigLoader::HandlerId ConfigLoader::AddOnConfigLoaded(Handler handler) {
    Kept().onConfigLoaded.push_back({++Kept().lastHandlerId, std::move(handler)});
    return {Kept().lastHandlerId};
}

ConfigLoader::HandlerId ConfigLoader::AddOnConfigLoadFailed(Handler handler) {
    Kept().onConfigLoadFailed.push_back({++Kept().lastHandlerId, std::move(handler)});
    return {Kept().lastHandlerId};
}

void ConfigLoader::RemoveOnConfigLoaded(HandlerId id) {
    for (auto& e : Kept().onConfigLoaded)
        if (e.id == id.id && id.id != 0) e.id = 0;
}

void ConfigLoader::RemoveOnConfigLoadFailed(HandlerId id) {
    for (auto& e : Kept().onConfigLoadFailed)
        if (e.id == id.id && id.id != 0) e.id = 0;
}

void ConfigLoader::Raise(std::vector<Entry>& handlers) {
    Kept().isRaising = true;
    // By index and by copy: a handler may add handlers, which can move the vector.
    for (size_t i = 0; i < handlers.size(); ++i) {
        if (handlers[i].id == 0) continue;
        const Handler h = handlers[i].handler;
        h();
    }
    Kept().isRaising = false;
    std::erase_if(handlers, [](const Entry& e) { return e.id == 0; });
}

void ConfigLoader::Load() {
    if (Kept().hasLoaded || Kept().isLoading) return;
    Kept().isLoading = true;
    if (!Kept().host) {
        bs::SceneObject* object = bs::CreateSceneObject("ConfigLoader");
        Kept().host = object->AddComponent<ConfigLoaderHost>();
        bs::DontDestroyOnLoad(object);
    }
    Kept().host->StartRoutine(ConfigLoaderRoutine::LoadAsync());
}

void ConfigLoader::Finish(const std::string& error, const std::string& body) {
    if (error.empty() && IsUtf8Text(body)) {
        Kept().configText = body;
        bs::Log::Info("Config file contents:\n==>\n" + Kept().configText + "\n<==\n");
        Raise(Kept().onConfigLoaded);
    } else {
        bs::Log::Error("Error .. " + (error.empty() ? std::string("the response is not UTF-8 text") : error));
        Raise(Kept().onConfigLoadFailed);
    }
    Kept().hasLoaded = true;
}

void ConfigLoader::GetValueForKeyAsync(const std::string& key, const std::string& defaultValue, Callback callbackOnDone) {
    // While the end of the download is being announced the text is final: answering at once
    // keeps a request made from inside a callback from waiting for a notification that has
    // already gone out.
    if (Kept().hasLoaded || Kept().isRaising) {
        callbackOnDone(ParseValueOfKey(key, defaultValue));
        return;
    }
    AddOnConfigLoaded([key, defaultValue, callbackOnDone] { callbackOnDone(ParseValueOfKey(key, defaultValue)); });
    AddOnConfigLoadFailed([defaultValue, callbackOnDone] { callbackOnDone(defaultValue); });
    if (!Kept().isLoading) Load();
}

std::string ConfigLoader::ParseValueOfKey(const std::string& key, const std::string& defaultValue) {
    if (Kept().configText.empty()) {
        bs::Log::Warning("Using default value for key '" + key + "': '" + defaultValue +
                         "' because config file is empty or failed to load");
        return defaultValue;
    }
    std::string value, failure;
    if (TryParseValueOfKey(key, value, failure)) return value;
    bs::Log::Error(failure);
    return defaultValue;
}

bool ConfigLoader::TryParseValueOfKey(const std::string& key, std::string& value, std::string& failure) {
    const size_t at = Kept().configText.find(key);
    if (at == std::string::npos) {
        failure = "Key " + key + " not found in config";
        return false;
    }
    const size_t open = Kept().configText.find('"', at + key.size());
    if (open == std::string::npos) {
        failure = "Value is missing for key " + key + " in config";
        return false;
    }
    const size_t close = Kept().configText.find('"', open + 1);
    if (close == std::string::npos) {
        failure = "Value is corrupt for key " + key + " in config";
        return false;
    }
    if (close == open + 1) {
        failure = "Value is empty for key " + key + " in config";
        return false;
    }
    value = Kept().configText.substr(open + 1, close - open - 1);
    bs::Log::Info("Key \"" + key + "\", Value \"" + value + "\"");
    return true;
}

void ConfigLoader::ResetForTests() {
    if (auto* h = Kept().host.get()) h->StopAllRoutines();
    Kept().host.Reset();
    Kept().isLoading = Kept().hasLoaded = Kept().isRaising = false;
    Kept().configText.clear();
    Kept().configWebsiteOverride.clear();
    Kept().onConfigLoaded.clear();
    Kept().onConfigLoadFailed.clear();
    Kept().requestTimeoutSeconds = State{}.requestTimeoutSeconds;
}
