/*
 * Stands in for a real window without showing anything: Open takes over the requested size and
 * succeeds, and Present does nothing.
 */
#include "engine/platform/Window.h"

namespace Tolq::Engine {

namespace {
class NullWindow final : public Window {
public:
    bool Open(const WindowConfig& config, std::string*) override {
        info_.width = config.width;
        info_.height = config.height;
        info_.driver = "null";
        open_ = true;
        return true;
    }
    const WindowInfo& Info() const override { return info_; }
    // Stays true from Open until Close, so no event from outside ends the run.
    bool PumpEvents() override { return open_; }
    void Present() override {}
    void Close() override { open_ = false; }
    const char* Name() const override { return "null"; }

private:
    WindowInfo info_;
    bool open_ = false;
};
}  // namespace

std::unique_ptr<Window> CreateNullWindow() {
    return std::make_unique<NullWindow>();
}

}  // namespace Tolq::Engine
