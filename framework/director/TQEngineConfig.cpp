/*
 * Turns a JSON asset into a configuration object. Load finds and reads the resource, then
 * FromJsonText parses the text, copies the known fields over the defaults and checks the screen
 * adaptation value. One load context is shared by all the reads, so an error can name the file and
 * the field.
 */
#include "framework/director/TQEngineConfig.h"

#include <nlohmann/json.hpp>

#include "engine/core/Resources.h"
#include "engine/core/SceneData.h"
#include "engine/core/Serialize.h"

namespace Tolq {

using Engine::Json;

std::shared_ptr<TQEngineConfig> TQEngineConfig::FromJsonText(const std::string& text,
                                                             const std::string& file) {
    Json j = Engine::SceneData::Parse(text, file);
    Engine::LoadContext ctx;
    ctx.file = file;
    ctx.objectPath = "TQEngineConfig";
    if (!j.is_object()) ctx.Fail("the asset must be a JSON object");
    auto cfg = std::make_shared<TQEngineConfig>();
    auto read = [&](const char* name, auto& member) {
        auto it = j.find(name);
        if (it == j.end()) return;  // unset fields keep their defaults
        // Set before the read, so that a failure in the codec is reported against this field.
        ctx.field = name;
        Engine::FieldCodec<std::remove_reference_t<decltype(member)>>::Read(*it, member, ctx);
    };
    read("m_ReferenceResolution", cfg->m_ReferenceResolution);
    read("m_ScreenAdaptationEnum", cfg->m_ScreenAdaptationEnum);
    read("m_UIEventSystem", cfg->m_UIEventSystem);
    read("m_CameraFar", cfg->m_CameraFar);
    read("m_AssemblyName", cfg->m_AssemblyName);
    read("m_LaunchClassName", cfg->m_LaunchClassName);
    read("CameraPosZ", cfg->CameraPosZ);
    // An enum with a fixed underlying type can hold numbers that have no enumerator, so a 2 that
    // came through the read is stopped here.
    auto mode = static_cast<std::int32_t>(cfg->m_ScreenAdaptationEnum);
    if (mode != 0 && mode != 1) {
        // The context may still name a later field, such as CameraPosZ, so it is set back before
        // failing.
        ctx.field = "m_ScreenAdaptationEnum";
        ctx.Fail("must be 0 (FixHeight) or 1 (FixWidth)");
    }
    return cfg;
}

std::shared_ptr<TQEngineConfig> TQEngineConfig::Load(const std::string& resourcePath) {
    auto file = Engine::Resources::Find(resourcePath, {".asset.json", ".json"});
    if (!file) return nullptr;
    return FromJsonText(Engine::Resources::ReadFile(*file), file->filename().string());
}

}  // namespace Tolq
