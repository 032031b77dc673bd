/*
 * Measures frames by difference: FrameBegin notes the clocks and the thread's allocation count,
 * and FrameEnd reads them again, takes away what the ScriptBegin/ScriptEnd pair between them
 * gathered, and stores one record. UpdateOverlay averages the newest records for the screen, and
 * Write turns the stored ones into JSON along with start-up times and memory. The CPU clock and
 * the allocation counter are per thread and nothing here is locked, so one thread must make the
 * calls, in that order.
 */
#include "app/Stats.h"

#include "app/alloc/CountingNew.h"

#include <unistd.h>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Profile.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace TolqApp {

namespace Profile = Tolq::Engine::Profile;
using namespace Tolq::Engine;

namespace {
// 16384 frames, about four and a half minutes at 60 frames a second, between two growths of the
// list.
constexpr std::size_t kReserveStep = 1 << 14;
constexpr std::size_t kOverlayFrames = 15;  // the overlay shows their mean

// When the process started, on Profile::Seconds()'s clock: the kernel's start time (in clock
// ticks since boot, so 10 ms steps) moved from the boot clock to the monotonic one.
double ProcessStartSeconds() {
    std::ifstream in("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The search is for the last ')' because the name may hold that character too.
    const auto close = stat.rfind(')');  // the command name may hold spaces
    // With no readable /proc the present moment stands in for the start, which makes mainMs come
    // out near zero.
    if (close == std::string::npos) return Profile::Seconds();
    unsigned long long startTicks = 0;
    // The name is field 2 and each space after it opens the next field, so the 20th space leads to
    // field 22, the start time in ticks.
    int field = 2;
    for (std::size_t i = close + 1; i < stat.size() && field < 22; ++i)
        if (stat[i] == ' ') {
            ++field;
            if (field == 22) startTicks = std::strtoull(stat.c_str() + i + 1, nullptr, 10);
        }
    // Only the process's age is taken from the boot clock, so the two clocks' different origins
    // cancel out. With 100 ticks a second, a start at tick 5000 and a boot clock of 50.2 s give an
    // age of 0.2 s. A negative age counts as zero, so the start never lies after now.
    timespec boot{};
    clock_gettime(CLOCK_BOOTTIME, &boot);
    const double bootNow = static_cast<double>(boot.tv_sec) + boot.tv_nsec * 1e-9;
    const double sinceStart = bootNow - static_cast<double>(startTicks) / sysconf(_SC_CLK_TCK);
    return Profile::Seconds() - (sinceStart > 0 ? sinceStart : 0);
}

double Ms(double seconds) {
    return seconds * 1000.0;
}

// The process's memory from the kernel (Linux; zeros elsewhere), in MB: the peak and current
// resident set, and the resident pages of the GL driver's libraries (Mesa's drivers and the LLVM
// they compile shaders with, the GL dispatch libraries), which are the platform's, not ours.
struct Memory {
    double peakRss = 0, rss = 0, glLibraries = 0;
};
// Matches anywhere in the path, so "/dri/" takes in each library in a folder of that name.
bool IsGlLibrary(const std::string& path) {
    for (const char* part : {"/dri/", "libLLVM", "libgallium", "libGLX", "libEGL", "libGLES",
                             "libglapi", "libGLdispatch", "libGL.so", "libdrm", "libelf", "libz3"})
        if (path.find(part) != std::string::npos) return true;
    return false;
}
Memory ReadMemory() {
    Memory m;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        // The kernel gives these in kB, so 204800 becomes 200 MB.
        if (line.rfind("VmHWM:", 0) == 0) m.peakRss = std::strtod(line.c_str() + 6, nullptr) / 1024;
        if (line.rfind("VmRSS:", 0) == 0) m.rss = std::strtod(line.c_str() + 6, nullptr) / 1024;
    }
    std::ifstream smaps("/proc/self/smaps");
    bool gl = false;
    for (std::string line; std::getline(smaps, line);) {
        // A mapping's heading starts with its address range, whose '-' comes after at most 16 hex
        // digits. Attribute lines such as "AnonHugePages:" also start with a hex digit but have no
        // '-', so find gives npos and they fall through to the Rss test.
        if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) &&
            line.find('-') < 17) {
            const auto slash = line.find('/');
            // Holds for the attribute lines up to the next heading; a mapping with no path, such
            // as the heap, turns it off.
            gl = slash != std::string::npos && IsGlLibrary(line.substr(slash));
        } else if (gl && line.rfind("Rss:", 0) == 0) {
            m.glLibraries += std::strtod(line.c_str() + 4, nullptr) / 1024;
        }
    }
    return m;
}
}  // namespace

// Room for the overlay's 15 frames is taken here, so FrameEnd's push needs no allocation while
// only those are kept.
Stats::Stats() : processStart_(ProcessStartSeconds()), mainStart_(Profile::Seconds()) {
    frames_.reserve(kOverlayFrames);
}

// Call before the first frame: Write uses the first content frame's number as an index into the
// list, which holds only if no frame has been dropped.
void Stats::KeepAllFrames() {
    keepAll_ = true;
    frames_.reserve(kReserveStep);
}

// Goes into the engine's own phase list, which FrameEnd copies once, at the first content frame; a
// phase added later is not in the report.
void Stats::AddStartupPhase(const char* name, double seconds) {
    Profile::Add(name, seconds);
}

void Stats::FrameBegin() {
    // Growing before the counter and clocks are read keeps the cost out of this frame's figures,
    // and leaves room for the push in FrameEnd.
    if (keepAll_ && frames_.size() == frames_.capacity())
        frames_.reserve(frames_.size() + kReserveStep);
    frameAllocs_ = Tolq::ThreadAllocations();
    frameWall_ = Profile::Seconds();
    frameCpu_ = Profile::ThreadCpuSeconds();
    // A frame without a script step must have nothing to subtract.
    scriptWall_ = scriptCpu_ = 0;
    scriptAllocs_ = 0;
}

void Stats::ScriptBegin() {
    scriptStartAllocs_ = Tolq::ThreadAllocations();
    scriptStartWall_ = Profile::Seconds();
    scriptStartCpu_ = Profile::ThreadCpuSeconds();
}

// Adds rather than assigns, so several script steps in one frame would sum up.
void Stats::ScriptEnd() {
    scriptCpu_ += Profile::ThreadCpuSeconds() - scriptStartCpu_;
    scriptWall_ += Profile::Seconds() - scriptStartWall_;
    scriptAllocs_ += Tolq::ThreadAllocations() - scriptStartAllocs_;
}

void Stats::FrameEnd() {
    // Script time comes off both clocks: a 20 ms frame with a 5 ms script step is stored as wallMs
    // 15 and scriptMs 5.
    const double cpu = Profile::ThreadCpuSeconds() - frameCpu_ - scriptCpu_;
    const double wall = Profile::Seconds() - frameWall_ - scriptWall_;
    const std::uint64_t allocs = Tolq::ThreadAllocations() - frameAllocs_ - scriptAllocs_;
    const double render = Renderer::LastFrameCpuSeconds();
    Frame f;
    f.wallMs = static_cast<float>(Ms(wall));
    f.renderMs = static_cast<float>(Ms(render));
    f.scriptMs = static_cast<float>(Ms(scriptWall_));
    // Logic is the CPU time that rendering did not use: 9 ms with 3 ms of rendering leaves 6. The
    // two are measured separately, so a negative rest is stored as 0.
    f.logicMs = static_cast<float>(Ms(cpu > render ? cpu - render : 0));
    f.drawCalls = Renderer::LastDrawList().drawCalls;
    f.allocations = static_cast<std::uint32_t>(allocs);
    // Happens once, as firstContent_ is no longer negative afterwards. frameCount_ has not been
    // raised yet, so it is this frame's index from 0: three empty frames, then a drawing one, give
    // 3.
    if (firstContent_ < 0 && f.drawCalls > 0) {
        firstContent_ = static_cast<int>(frameCount_);
        firstContentMs_ = Ms(Profile::Seconds() - processStart_);
        for (const Profile::Phase& p : Profile::Phases())
            startup_.push_back({p.name, Ms(p.seconds)});
    }
    // Dropping the oldest first keeps the list at 15 and within its reserved room.
    if (!keepAll_ && frames_.size() == kOverlayFrames) frames_.erase(frames_.begin());
    frames_.push_back(f);
    ++frameCount_;
}

// The main loop calls this before FrameEnd, so the figures shown end with the previous frame, and
// the overlay's own work counts towards the current one.
void Stats::UpdateOverlay() {
    if (Input::GetKeyDown(KeyCode::F3)) {
        overlayShown_ = !overlayShown_;
        // Built on the first showing only; later presses just switch the root on and off. The root
        // is kept across scene loads.
        if (overlayShown_ && !overlay_) {
            GameObject* root = GameObject::CreateWith<RectTransform>("StatsOverlay");
            overlayRoot_ = root;
            GameObject::DontDestroyOnLoad(root);
            root->SetHideInHierarchy(true);
            auto* canvas = root->AddComponent<Canvas>();
            canvas->SetRenderMode(RenderMode::ScreenSpaceOverlay);
            canvas->SetSortingOrder(32000);
            GameObject* label = GameObject::CreateWith<RectTransform>("Figures", root);
            auto* rt = static_cast<RectTransform*>(label->transform());
            // Anchors and pivot share the top-left corner, so the offset moves the box 12 right
            // and 12 down.
            rt->SetAnchorMin({0, 1});
            rt->SetAnchorMax({0, 1});
            rt->SetPivot({0, 1});
            rt->SetAnchoredPosition({12, -12});
            rt->SetSizeDelta({520, 140});
            overlay_ = label->AddComponent<Text>();
            overlay_->SetFontSize(22);
            overlay_->SetColor({1, 1, 0.4f, 1});
            overlay_->SetAlignment(TextAnchor::UpperLeft);
        }
        if (overlayRoot_) overlayRoot_->SetActive(overlayShown_);
    }
    // New text every 15 frames, four times a second at 60 frames a second. The size test also
    // covers frame 0, where the remainder is zero but nothing is stored.
    if (!overlayShown_ || !overlay_ || frames_.size() < kOverlayFrames ||
        frameCount_ % kOverlayFrames != 0)
        return;
    // The mean of the last 15 frames.
    double wall = 0, logic = 0, render = 0;
    int draws = 0;
    std::uint64_t allocs = 0;
    // Counts back from the end because the list may hold the whole run: with 100 frames it reads
    // 85 to 99.
    for (std::size_t i = frames_.size() - kOverlayFrames; i < frames_.size(); ++i) {
        wall += frames_[i].wallMs;
        logic += frames_[i].logicMs;
        render += frames_[i].renderMs;
        // Draw calls show the window's highest value, not its mean.
        draws = std::max(draws, frames_[i].drawCalls);
        allocs += frames_[i].allocations;
    }
    char line[256];
    std::snprintf(line, sizeof line,
                  "frame %.1f ms (logic %.2f, render %.2f)\ndraw calls %d\nallocations %.1f/frame",
                  wall / kOverlayFrames, logic / kOverlayFrames, render / kOverlayFrames, draws,
                  static_cast<double>(allocs) / kOverlayFrames);
    overlay_->SetText(line);
}

bool Stats::Write(const std::string& file, std::string* error) const {
    nlohmann::ordered_json j;
    nlohmann::ordered_json startup;
    startup["mainMs"] = Ms(mainStart_ - processStart_);  // dynamic loading and relocation
    nlohmann::ordered_json phases = nlohmann::ordered_json::object();
    for (const Phase& p : startup_) phases[p.name] = p.ms;
    startup["phasesMs"] = phases;
    startup["firstContentFrame"] = firstContent_;
    startup["firstContentMs"] = firstContent_ < 0 ? -1.0 : firstContentMs_;
    j["startup"] = startup;
    // Figures after the first content frame: what a player feels.
    double maxWall = 0;
    int maxDraws = 0;
    std::uint64_t steadyAllocs = 0;
    // Starts after the first content frame itself, so 3 gives 4. If nothing was ever drawn the
    // loop is empty and the maxima stay 0.
    const std::size_t from = firstContent_ < 0 ? frames_.size() : std::size_t(firstContent_) + 1;
    for (std::size_t i = from; i < frames_.size(); ++i) {
        maxWall = std::max(maxWall, double(frames_[i].wallMs));
        maxDraws = std::max(maxDraws, frames_[i].drawCalls);
    }
    // Steady state: the last half of the run, when loading is over.
    for (std::size_t i = frames_.size() / 2; i < frames_.size(); ++i)
        steadyAllocs += frames_[i].allocations;
    // Read at the time of writing, which in the main loop's caller is after the engine's shutdown:
    // rssMb is what remains then, while the peak covers the run.
    const Memory memory = ReadMemory();
    j["memory"] = {{"peakRssMb", memory.peakRss},
                   {"rssMb", memory.rss},
                   {"glLibrariesRssMb", memory.glLibraries}};
    j["summary"] = {{"frames", frames_.size()},
                    {"maxWallMsAfterFirstContent", maxWall},
                    {"maxDrawCalls", maxDraws},
                    {"allocationsInLastHalf", steadyAllocs}};
    nlohmann::ordered_json frames = nlohmann::ordered_json::array();
    for (const Frame& f : frames_) {
        nlohmann::ordered_json frame = {{"wallMs", f.wallMs},
                                        {"logicMs", f.logicMs},
                                        {"renderMs", f.renderMs},
                                        {"drawCalls", f.drawCalls},
                                        {"allocations", f.allocations}};
        // The key is left out for frames with no script time.
        if (f.scriptMs > 0) frame["scriptMs"] = f.scriptMs;
        frames.push_back(std::move(frame));
    }
    j["frames"] = std::move(frames);
    std::ofstream out(file);
    out << j.dump(1) << "\n";
    // A file that did not open leaves the stream failed, so this test covers that too.
    if (!out) {
        if (error) *error = "cannot write " + file;
        return false;
    }
    return true;
}

}  // namespace TolqApp
