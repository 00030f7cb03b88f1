// HTTP in the browser build: off. The only request the game makes is the remote configuration,
// which no screen needs; a request ends at once with this error, the caller logs it once and
// goes on with what it has. A fetch() transfer can take this file's place when a screen needs one.
#include "engine/platform/http.h"

namespace bs::Http {

std::shared_ptr<HttpRequest> Get(const std::string& url, double) {
    auto request = std::make_shared<HttpRequest>(url);
    request->Finish("HTTP is off in the browser build", 0, {});
    return request;
}

int InFlight() { return 0; }

void AbortAll() {}

}  // namespace bs::Http
