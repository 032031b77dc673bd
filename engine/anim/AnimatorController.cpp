/*
 * Turns controller JSON into layers of named states with their clips resolved. LoadFromFile reads
 * and parses the file and hands the document to FromJson, which checks it from the top down and
 * throws AnimDataError at the first broken part, so no half-built controller is returned. Name
 * lookups at run time go through FindState. A controller made by FromJson alone has an empty
 * resource path.
 */
#include "engine/anim/AnimatorController.h"

#include <nlohmann/json.hpp>

#include "engine/core/Resources.h"
#include "engine/core/SceneData.h"

namespace Tolq::Engine {

using Json = nlohmann::json;

std::uint32_t AnimatorController::StringToHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    // The unsigned char matters: a signed one would turn bytes above 127 into negative values and
    // change the hash of non-ASCII names.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

// The match is exact and case-sensitive. A layer out of range gives -1, so callers may pass an
// unchecked index.
int AnimatorController::FindState(int layer, std::string_view name) const {
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return -1;
    const auto& states = layers_[static_cast<std::size_t>(layer)].states;
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const Json& doc,
                                                                 const std::string& source) {
    // Throws every time, so the code after a failed check can rely on what was checked.
    auto fail = [&source](const std::string& where, const std::string& what) {
        throw AnimDataError({source, "", where}, what, source + ": " + where + ": " + what);
    };
    if (!doc.is_object()) fail("controller", "expected a JSON object");
    auto layers = doc.find("layers");
    if (layers == doc.end() || !layers->is_array() || layers->empty())
        fail("layers", "needs a non-empty array");
    auto ctl = std::make_shared<AnimatorController>();
    for (std::size_t li = 0; li < layers->size(); ++li) {
        const Json& jl = (*layers)[li];
        const std::string lw = "layers[" + std::to_string(li) + "]";
        if (!jl.is_object()) fail(lw, "expected an object");
        AnimatorLayer layer;
        layer.name =
            jl.value("name", li == 0 ? std::string("Base Layer") : "Layer " + std::to_string(li));
        auto states = jl.find("states");
        if (states == jl.end() || !states->is_array()) fail(lw, "needs a 'states' array");
        for (std::size_t si = 0; si < states->size(); ++si) {
            const Json& js = (*states)[si];
            // Gives error positions such as "layers[0].states[2]".
            const std::string sw = lw + ".states[" + std::to_string(si) + "]";
            if (!js.is_object() || !js.contains("name") || !js["name"].is_string() ||
                js["name"].get<std::string>().empty())
                fail(sw, "a state needs a 'name'");
            AnimatorState st;
            st.name = js["name"].get<std::string>();
            st.nameHash = StringToHash(st.name);
            // Names are unique within a layer only; two layers may share one, and Animator::Play
            // without a layer then takes the first.
            for (auto& other : layer.states)
                if (other.name == st.name)
                    fail(sw, "state '" + st.name + "' appears twice in the layer");
            // Three forms are accepted: an object is a clip in place, a string is a resource path,
            // and null or no key leaves the state without a clip.
            if (auto it = js.find("clip"); it != js.end() && it->is_object()) {
                // A small clip written in place.
                st.clip = AnimationClip::FromJson(*it, source + ": " + sw + ".clip", st.name);
                st.loop = st.clip->loop();
            } else if (it != js.end() && !it->is_null()) {
                if (!it->is_string()) fail(sw, "'clip' is a clip resource path or a clip");
                try {
                    st.clip = AnimationClip::LoadResource(it->get<std::string>());
                } catch (const std::exception& e) {
                    // Thrown again with this state's position, so the error tells which state
                    // asked for the broken clip.
                    fail(sw, e.what());
                }
                if (!st.clip) fail(sw, "no clip '" + it->get<std::string>() + "'");
                st.loop = st.clip->loop();
            }
            // Has to follow the clip: the clip's own loop flag is the default, and a "loop" key
            // here overrides it.
            if (auto it = js.find("loop"); it != js.end()) {
                if (!it->is_boolean()) fail(sw, "'loop' is true or false");
                st.loop = it->get<bool>();
            }
            if (auto it = js.find("speed"); it != js.end()) {
                if (!it->is_number()) fail(sw, "'speed' is a number");
                st.speed = it->get<float>();
            }
            layer.states.push_back(std::move(st));
        }
        // The first state is the default unless one is named; -1 marks a layer with no states,
        // which plays nothing until Play.
        layer.defaultState = layer.states.empty() ? -1 : 0;
        if (auto it = jl.find("defaultState"); it != jl.end()) {
            if (!it->is_string()) fail(lw, "'defaultState' is a state name");
            // Back to -1 so that a name without a match is noticed instead of falling back to the
            // first state. With states Idle and Run, "Run" gives 1.
            layer.defaultState = -1;
            for (std::size_t i = 0; i < layer.states.size(); ++i)
                if (layer.states[i].name == it->get<std::string>())
                    layer.defaultState = static_cast<int>(i);
            if (layer.defaultState < 0)
                fail(lw, "no state '" + it->get<std::string>() + "' for 'defaultState'");
        }
        ctl->layers_.push_back(std::move(layer));
    }
    return ctl;
}

// Reading and parsing errors of type ContentError become AnimDataError with the same position and
// text; other exceptions pass through. FromJson stays outside the try because it throws the right
// type itself.
std::shared_ptr<AnimatorController> AnimatorController::LoadFromFile(
    const std::string& path, const std::filesystem::path& file) {
    const std::string source = path + ".controller.json";
    Json doc;
    try {
        doc = SceneData::Parse(Resources::ReadFile(file), source);
    } catch (const ContentError& e) {
        throw AnimDataError({e.File(), e.ObjectPath(), e.Field()}, e.Message(), e.what());
    }
    auto ctl = FromJson(doc, source);
    ctl->path_ = path;
    return ctl;
}

std::shared_ptr<AnimatorController> AnimatorController::LoadResource(const std::string& path) {
    return Resources::Load<AnimatorController>(path);
}

}  // namespace Tolq::Engine
