// State machines name clips as resources ({"resource": "Audio/ding", "type": "AudioClip"}); the
// value is the cached clip, which lives for the run.
#include "engine/audio/AudioClip.h"
#include "engine/fsm/FsmCodec.h"

namespace Tolq::Engine {

namespace {

Variant LoadClip(const std::string& path) {
    // A broken file is logged with its reason; the machine's loader then reports the missing clip.
    std::shared_ptr<AudioClip> clip = AudioClip::TryLoad(path);
    return clip ? Variant(static_cast<Object*>(clip.get())) : Variant();
}

const bool g_registered = (FsmResourceTypes::Register("AudioClip", &LoadClip), true);

}  // namespace

}  // namespace Tolq::Engine
