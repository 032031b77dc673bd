/*
 * Holds a shader with its keywords and values, and builds such sets from JSON files or from a
 * shader's name. Values and textures share one flat list searched by property id; numbers fall
 * back to the shader's defaults, textures do not. Keywords are kept as text and turned into the
 * shader's bits whenever the keywords or the shader change. Those changes, like setting a value or
 * a texture, also raise the version counter.
 */
#include "engine/render/Material.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Resources.h"
#include "engine/core/SceneData.h"
#include "engine/core/Serialize.h"

namespace Tolq::Engine {

Material::Material(std::shared_ptr<Shader> shader) : shader_(std::move(shader)) {
    if (shader_) name_ = shader_->name();
}

// The resource path is not copied and the version starts again at 1. The shader and textures are
// still shared through their pointers; only the lists are separate.
Material::Material(const Material& o)
    : shader_(o.shader_),
      name_(o.name_ + " (Instance)"),
      keywords_(o.keywords_),
      mask_(o.mask_),
      params_(o.params_) {}

// Made on the first call and kept for the life of the program, so a change to it shows for
// everyone who uses it.
const std::shared_ptr<Material>& Material::DefaultUI() {
    static const std::shared_ptr<Material> m =
        std::make_shared<Material>(Shader::Find("TolqUI/Default"));
    return m;
}

const std::shared_ptr<Material>& Material::DefaultSprite() {
    static const std::shared_ptr<Material> m =
        std::make_shared<Material>(Shader::Find("Sprites/Default"));
    return m;
}

void Material::SetShader(std::shared_ptr<Shader> s) {
    shader_ = std::move(s);
    // Bit positions belong to the shader, so the old mask means nothing to the new one.
    UpdateMask();
}

// Rebuilds the mask from zero: keywords on bits 0 and 2 give 1 | 4 = 5. A keyword the shader does
// not know has a negative bit and is skipped, but stays listed and counts again if a later shader
// knows it.
void Material::UpdateMask() {
    mask_ = 0;
    if (shader_)
        for (auto& k : keywords_)
            if (int bit = shader_->KeywordBit(k); bit >= 0) mask_ |= 1u << bit;
    ++version_;
}

void Material::EnableKeyword(std::string_view keyword) {
    // Keeping duplicates out lets DisableKeyword erase a single entry.
    if (IsKeywordEnabled(keyword)) return;
    keywords_.emplace_back(keyword);
    UpdateMask();
}

void Material::DisableKeyword(std::string_view keyword) {
    auto it = std::find(keywords_.begin(), keywords_.end(), keyword);
    if (it == keywords_.end()) return;
    keywords_.erase(it);
    UpdateMask();
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end();
}

bool Material::HasProperty(std::string_view name) const {
    const int id = Shader::PropertyToID(name);
    return (shader_ && shader_->FindProperty(id)) ||
           std::any_of(params_.begin(), params_.end(), [id](const Param& p) { return p.id == id; });
}

// Replaces only the number, so a texture under the same id survives. The version rises even when
// the new value equals the old one.
void Material::Set(int id, Vector4 v) {
    ++version_;
    for (auto& p : params_)
        if (p.id == id) {
            p.value = v;
            return;
        }
    params_.push_back({id, v, nullptr});
}

Vector4 Material::Get(int id) const {
    for (auto& p : params_)
        if (p.id == id) return p.value;
    if (shader_)
        if (const ShaderProperty* sp = shader_->FindProperty(id)) return sp->defaultValue;
    return {0, 0, 0, 0};
}

void Material::SetTexture(std::string_view name, std::shared_ptr<Texture2D> t) {
    const int id = Shader::PropertyToID(name);
    ++version_;
    for (auto& p : params_)
        if (p.id == id) {
            p.texture = std::move(t);
            return;
        }
    params_.push_back({id, {0, 0, 0, 0}, std::move(t)});
}

std::shared_ptr<Texture2D> Material::GetTexture(std::string_view name) const {
    const int id = Shader::PropertyToID(name);
    for (auto& p : params_)
        if (p.id == id) return p.texture;
    // The shader is not asked here, so a texture that was never set comes back as null.
    return nullptr;
}

const Texture2D* Material::TextureAt(int id) const {
    for (auto& p : params_)
        if (p.id == id) return p.texture.get();
    return nullptr;
}

std::shared_ptr<Material> Material::LoadFromFile(const std::string& path,
                                                 const std::filesystem::path& file) {
    Json j = SceneData::Parse(Resources::ReadFile(file), file.string());
    LoadContext ctx;
    ctx.file = file.string();
    ctx.objectPath = "material";
    if (!j.is_object()) ctx.Fail("a material is a JSON object");
    // The steps after each check count on ctx.Fail not returning; sh is dereferenced right below.
    auto sh = j.find("shader");
    if (sh == j.end() || !sh->is_string()) ctx.Fail("a material needs \"shader\": \"Name\"");
    auto shader = Shader::Find(sh->get<std::string>());
    if (!shader) ctx.Fail("no shader named '" + sh->get<std::string>() + "'");
    auto m = std::make_shared<Material>(shader);
    m->path_ = path;
    m->name_ = path;
    // A missing section is fine, but one of the wrong type fails the load. ctx.field is set for
    // each entry, such as "floats._Level", so an error names the exact value.
    auto section = [&](const char* key, auto&& readOne) {
        auto it = j.find(key);
        if (it == j.end()) return;
        if (!it->is_object()) {
            ctx.field = key;
            ctx.Fail("must be an object of name: value");
        }
        for (auto p = it->begin(); p != it->end(); ++p) {
            ctx.field = std::string(key) + "." + p.key();
            readOne(p.key(), p.value());
        }
    };
    if (auto kw = j.find("keywords"); kw != j.end()) {
        ctx.field = "keywords";
        std::vector<std::string> list;
        FieldCodec<std::vector<std::string>>::Read(*kw, list, ctx);
        for (auto& k : list) m->EnableKeyword(k);
    }
    section("floats", [&](const std::string& n, const Json& v) {
        float f = 0;
        FieldCodec<float>::Read(v, f, ctx);
        m->SetFloat(n, f);
    });
    section("vectors", [&](const std::string& n, const Json& v) {
        Vector4 x{};
        FieldCodec<Vector4>::Read(v, x, ctx);
        m->SetVector(n, x);
    });
    // Floats, vectors and colors land in the same list, so a name given in several sections keeps
    // the value read last.
    section("colors", [&](const std::string& n, const Json& v) {
        Color c;
        FieldCodec<Color>::Read(v, c, ctx);
        m->SetColor(n, c);
    });
    section("textures", [&](const std::string& n, const Json& v) {
        if (!v.is_string()) ctx.Fail("expected a picture resource path");
        auto t = Texture2D::LoadResource(v.get<std::string>());
        if (!t) ctx.Fail("no picture '" + v.get<std::string>() + "'");
        m->SetTexture(n, t);
    });
    return m;
}

// Tries a file first, then the materials already made from shaders, then a shader of that name.
std::shared_ptr<Material> Material::LoadResource(const std::string& path) {
    if (auto m = Resources::Load<Material>(path)) return m;
    // Built-in shaders double as materials of their own name, shared by every user.
    static std::vector<std::shared_ptr<Material>> builtins;
    for (auto& m : builtins)
        if (m->path_ == path) return m;
    // Stopping here keeps a shader of the same name from standing in for the broken file.
    if (Resources::Find(path, {".mat.json"})) return nullptr;  // a broken file was reported
    auto shader = Shader::TryFind(path);
    if (!shader) return nullptr;
    auto m = std::make_shared<Material>(shader);
    m->path_ = path;
    builtins.push_back(m);
    return m;
}

}  // namespace Tolq::Engine
