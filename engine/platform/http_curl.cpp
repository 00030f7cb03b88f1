// HTTP GET over libcurl (opened by the first request's worker), one short-lived worker thread
// per request. The game asks for a file or two per run, so a pool would only add code; the
// worker owns its easy handle from start to end and hands the result over through the
// request's done flag.
#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

#include "engine/platform/curl_library.h"
#include "engine/platform/http.h"

namespace bs::Http {

namespace {

struct Workers {
    std::mutex mutex;
    std::condition_variable ended;
    int running = 0;
    // Bumped by AbortAll: a worker started under an older value stops its transfer.
    std::atomic<unsigned> abortGeneration{0};
    // The transfers waiting on the network right now. Abort wakes each out of its wait at once;
    // curl's progress callback alone would be seen only about once a second while nothing
    // arrives, and quitting would wait that long.
    std::set<CURLM*> waiting;

    void Abort() {
        std::unique_lock lock(mutex);
        abortGeneration.fetch_add(1);
        for (CURLM* multi : waiting) Curl().multi_wakeup(multi);
        ended.wait(lock, [&] { return running == 0; });
    }
    // A transfer still running at exit must not outlive the library state it uses.
    ~Workers() { Abort(); }
};

// The process', not the run's: a quit aborts the transfers without waiting for the network, so
// a transfer's thread may outlive the run that started it.
Workers& TheWorkers() {
    static Workers workers;
    return workers;
}

bool HasWebScheme(const std::string& url) {
    auto startsWith = [&](const char* prefix) {
        const size_t n = std::char_traits<char>::length(prefix);
        if (url.size() < n) return false;
        for (size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

struct Transfer {
    std::string body;
    bool tooLarge = false;
    unsigned generation = 0;
};

size_t OnData(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (t.body.size() + n > MAX_BODY_BYTES) {
        t.tooLarge = true;
        return 0;  // curl ends the transfer with a write error
    }
    t.body.append(data, n);
    return n;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto& t = *static_cast<Transfer*>(user);
    return TheWorkers().abortGeneration.load() != t.generation ? 1 : 0;
}

// curl_easy_perform, but waiting in a multi handle that Abort can wake.
CURLcode Perform(CURL* curl, unsigned generation) {
    CURLM* multi = Curl().multi_init();
    if (!multi) return CURLE_OUT_OF_MEMORY;
    Curl().multi_add_handle(multi, curl);
    Workers& w = TheWorkers();
    auto aborted = [&] { return w.abortGeneration.load() != generation; };
    {
        std::lock_guard lock(w.mutex);
        w.waiting.insert(multi);
    }
    CURLcode code = CURLE_OK;
    for (int stillRunning = 1; stillRunning;) {
        if (aborted()) {
            code = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        if (Curl().multi_perform(multi, &stillRunning) != CURLM_OK) {
            code = CURLE_FAILED_INIT;
            break;
        }
        if (!stillRunning) {
            int left = 0;
            for (CURLMsg* m = Curl().multi_info_read(multi, &left); m; m = Curl().multi_info_read(multi, &left))
                if (m->msg == CURLMSG_DONE) code = m->data.result;
            break;
        }
        Curl().multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    {
        std::lock_guard lock(w.mutex);
        w.waiting.erase(multi);
    }
    Curl().multi_remove_handle(multi, curl);
    Curl().multi_cleanup(multi);
    return code;
}

void Run(const std::shared_ptr<HttpRequest>& request, double timeoutSeconds, unsigned generation) {
    Transfer t;
    t.generation = generation;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    if (const std::string& unavailable = Curl().error; !unavailable.empty()) {
        request->Finish(unavailable, 0, {});
        return;
    }
    CURL* curl = Curl().easy_init();
    if (!curl) {
        request->Finish("the HTTP library could not start a transfer", 0, {});
        return;
    }
    Curl().easy_setopt(curl, CURLOPT_URL, request->Url().c_str());
    Curl().easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    Curl().easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    Curl().easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    Curl().easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    Curl().easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // signals and threads don't mix
    if (timeoutSeconds > 0) {
        const long ms = std::max(1L, static_cast<long>(timeoutSeconds * 1000.0));
        Curl().easy_setopt(curl, CURLOPT_TIMEOUT_MS, ms);
    }
    Curl().easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnData);
    Curl().easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    Curl().easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    Curl().easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    Curl().easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    Curl().easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);

    const CURLcode code = Perform(curl, generation);
    long status = 0;
    Curl().easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    Curl().easy_cleanup(curl);

    std::string error;
    if (t.tooLarge) {
        error = "the response is larger than " + std::to_string(MAX_BODY_BYTES) + " bytes";
    } else if (code == CURLE_ABORTED_BY_CALLBACK) {
        error = "the request was aborted";
    } else if (code != CURLE_OK) {
        error = errorBuffer[0] ? errorBuffer : Curl().easy_strerror(code);
    } else if (status >= 400) {
        error = "HTTP " + std::to_string(status);
    }
    if (!error.empty()) t.body.clear();
    request->Finish(std::move(error), static_cast<int>(status), std::move(t.body));
}

}  // namespace

std::shared_ptr<HttpRequest> Get(const std::string& url, double timeoutSeconds) {
    auto request = std::make_shared<HttpRequest>(url);
    if (!HasWebScheme(url)) {
        request->Finish("only http and https addresses are fetched, not '" + url + "'", 0, {});
        return request;
    }
    Workers& w = TheWorkers();
    const unsigned generation = w.abortGeneration.load();
    {
        std::lock_guard lock(w.mutex);
        ++w.running;
    }
    std::thread([request, timeoutSeconds, generation] {
        Run(request, timeoutSeconds, generation);
        Workers& w = TheWorkers();
        std::lock_guard lock(w.mutex);
        --w.running;
        w.ended.notify_all();
    }).detach();
    return request;
}

int InFlight() {
    Workers& w = TheWorkers();
    std::lock_guard lock(w.mutex);
    return w.running;
}

void AbortAll() { TheWorkers().Abort(); }

}  // namespace bs::Http
