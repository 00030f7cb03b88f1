// HTTP GET in the background. Get returns at once with a request handle; the transfer runs on a
// worker thread inside the platform layer and the handle turns done when it has ended, so game
// code polls Done() (a timed routine awaits it) and never waits on the network in a frame.
// Only http and https addresses are fetched; a body above MAX_BODY_BYTES is an error.
// Game code asks the service (Http::Service()), which is libcurl unless the engine's backends
// bring another one (the null backend answers from a table on the virtual clock).
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>

namespace bs {

class HttpRequest {
public:
    explicit HttpRequest(std::string url) : url_(std::move(url)) {}

    const std::string& Url() const { return url_; }
    // True once the transfer has ended, well or badly. The fields below are only meaningful
    // after that; until then they are the worker's.
    bool Done() const { return done_.load(std::memory_order_acquire); }
    // Empty on success. A refused connection, a time-out, a bad address, an HTTP status of 400 or
    // above and an oversized body all fill it.
    const std::string& Error() const { return error_; }
    // The HTTP status of the last response, 0 when none came.
    int Status() const { return status_; }
    // The response body as received (bytes; not necessarily text).
    const std::string& Body() const { return body_; }

    // For the backend that runs the transfer: fill the fields, then Finish.
    void Finish(std::string error, int status, std::string body) {
        error_ = std::move(error);
        status_ = status;
        body_ = std::move(body);
        done_.store(true, std::memory_order_release);
    }

private:
    std::string url_;
    std::string error_;
    int status_ = 0;
    std::string body_;
    std::atomic<bool> done_{false};
};

// What the game needs of the network.
class IHttp {
public:
    virtual ~IHttp() = default;
    virtual std::shared_ptr<HttpRequest> Get(const std::string& url, double timeoutSeconds) = 0;
    virtual int InFlight() const = 0;
    virtual void AbortAll() = 0;
};

namespace Http {

constexpr size_t MAX_BODY_BYTES = 1024 * 1024;

// The service of this run: the one set, or the libcurl transfer below.
IHttp& Service();
void SetService(IHttp* service);  // nullptr: libcurl

// ---- The libcurl transfer ----

// Starts a GET of `url` and returns at once. `timeoutSeconds` bounds the whole transfer
// (connecting included); 0 or less means no bound. An address that is not http or https gives a
// request that is already done, with the error filled.
std::shared_ptr<HttpRequest> Get(const std::string& url, double timeoutSeconds);

// Transfers that have not ended yet.
int InFlight();

// Aborts every transfer in flight and waits for the workers to end (their requests finish with
// an error). Runs by itself at exit.
void AbortAll();

}  // namespace Http

}  // namespace bs
