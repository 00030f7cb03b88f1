// The remote configuration: one small key-value text fetched from the maker's web site once per
// run, and answers for single keys. Every request gets exactly one callback with one text: the
// value from the file, or the caller's default when the fetch failed, the file is empty or the
// key is missing. The transfer runs inside the platform; a timed routine awaits it, so callbacks
// always run on the main thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/function.h"

class ConfigLoader {
public:
    using Handler = std::function<void()>;
    using Callback = std::function<void(const std::string&)>;
    struct HandlerId {
        uint32_t id = 0;
    };

    // The build's base address (CMake cache setting BRAINSPROUTS_CONFIG_WEBSITE). The file's
    // address is the base, the application identifier and ".txt?attredirects=0&d=1".
    static const char* const CONFIG_WEBSITE;
    // The base a run uses: SetConfigWebsite's (the --config-url flag), else the environment
    // variable BRAINSPROUTS_CONFIG_URL, else CONFIG_WEBSITE.
    static std::string ConfigWebsite();
    static void SetConfigWebsite(const std::string& base);
    static std::string ConfigAddress();

    // The transfer gives up after this long (15 s unless set for the run) and counts as failed,
    // so the defaults arrive.
    static double RequestTimeoutSeconds();
    static void SetRequestTimeoutSeconds(double seconds);

    // Raised once, when the download ended well or badly; handlers run in the order added, the
    // same handler added twice runs twice.
    static HandlerId AddOnConfigLoaded(Handler handler);
    static HandlerId AddOnConfigLoadFailed(Handler handler);
    static void RemoveOnConfigLoaded(HandlerId id);
    static void RemoveOnConfigLoadFailed(HandlerId id);

    // Starts the download unless it runs or ran. Returns at once.
    static void Load();
    // Exactly one call of `callbackOnDone`: before returning when the download has ended,
    // otherwise when it ends (requests are answered in the order made).
    static void GetValueForKeyAsync(const std::string& key, const std::string& defaultValue, Callback callbackOnDone);
    // The value of `key` in the fetched text, or `defaultValue` (with a warning or error line).
    static std::string ParseValueOfKey(const std::string& key, const std::string& defaultValue);
    // The value of `key` in the fetched text; false with the reason in `failure` when the key,
    // its opening or closing quote or a non-empty value is missing.
    static bool TryParseValueOfKey(const std::string& key, std::string& value, std::string& failure);

    static bool IsLoading();
    static bool HasLoaded();
    static const std::string& ConfigText();

    // Ends the download with the transfer's result: an empty `error` and a UTF-8 body count as
    // loaded, anything else as failed. The download routine calls it; fuzzing hands results in.
    static void Finish(const std::string& error, const std::string& body);

    // Back to the state at program start (tests run many loads in one process).
    static void ResetForTests();

private:
    friend struct ConfigLoaderRoutine;
    struct Entry {
        uint32_t id;
        Handler handler;
    };
    static void Raise(std::vector<Entry>& handlers);

    // What the loader keeps from one call to the next, in the run's context.
    struct State;
    static State& Kept();
};
