// Backends of a build without SDL: everything runs, nothing is shown or heard.
#include "app/backends.h"
#include "engine/backend/null/null_backend.h"

namespace bs {

namespace {
class NullAppBackends final : public AppBackends {
public:
    explicit NullAppBackends(const Options& o, const std::string& dataDir) {
        if (o.width > 0) nulls_.renderer.SetScreenSize({static_cast<float>(o.width), static_cast<float>(o.height)});
        nulls_.platform.dataPath = dataDir;
    }
    Backends Get() override { return nulls_.Get(); }

private:
    NullBackends nulls_;
};
}  // namespace

std::unique_ptr<AppBackends> CreateBackends(const Options& options, const std::string& dataDir, std::string&) {
    return std::make_unique<NullAppBackends>(options, dataDir);
}

}  // namespace bs
