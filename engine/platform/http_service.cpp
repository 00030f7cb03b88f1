// Which HTTP service the run uses. The libcurl functions stay free functions so that the real
// path needs no object; this adapter puts them behind the interface.
#include "engine/platform/http.h"

#include "engine/core/run_context.h"

namespace bs::Http {

namespace {

class CurlHttp final : public IHttp {
public:
    std::shared_ptr<HttpRequest> Get(const std::string& url, double timeoutSeconds) override {
        return Http::Get(url, timeoutSeconds);
    }
    int InFlight() const override { return Http::InFlight(); }
    void AbortAll() override { Http::AbortAll(); }
};

struct Chosen {
    IHttp* service = nullptr;
};
IHttp*& Current() { return RunLocal<Chosen>(RunSlot::Http).service; }

}  // namespace

IHttp& Service() {
    static CurlHttp curl;
    IHttp* set = Current();
    return set ? *set : curl;
}

void SetService(IHttp* service) { Current() = service; }

}  // namespace bs::Http
