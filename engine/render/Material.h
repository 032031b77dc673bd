#pragma once
// Materials: a shader, its enabled keywords and parameter values. Copies are independent
// instances (a component that must not change a shared material copies it). Resource files are
// ".mat.json": {"shader": "TolqUI/Default", "keywords": ["UI_GRAY"],
//               "floats": {"_Level": 0}, "vectors": {"_Center": [0.5, 0.5, 0, 0]},
//               "colors": {"_Color": "#FFFFFF"}, "textures": {"_MainTex": "Img/logo"}}.
// A material path without a file that names a built-in shader ("shader/Blur") gives that
// shader's shared material.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

namespace Tolq::Engine {

class Material {
public:
    static constexpr std::array<std::string_view, 1> kExtensions{".mat.json"};
    static std::shared_ptr<Material> LoadFromFile(const std::string& path,
                                                  const std::filesystem::path& file);
    static std::shared_ptr<Material> LoadResource(const std::string& path);
    // The shared material of the UI and the sprite default shaders.
    static const std::shared_ptr<Material>& DefaultUI();
    static const std::shared_ptr<Material>& DefaultSprite();

    explicit Material(std::shared_ptr<Shader> shader);
    Material(const Material& other);  // an independent instance with the same settings
    Material& operator=(const Material&) = delete;

    const std::shared_ptr<Shader>& shader() const { return shader_; }
    void SetShader(std::shared_ptr<Shader> s);
    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& ResourcePath() const { return path_; }

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    const std::vector<std::string>& shaderKeywords() const { return keywords_; }
    // Variant bits of the enabled keywords the shader knows.
    std::uint32_t keywordMask() const { return mask_; }

    bool HasProperty(std::string_view name) const;
    void SetFloat(std::string_view name, float v) { SetFloat(Shader::PropertyToID(name), v); }
    void SetFloat(int id, float v) { Set(id, {v, 0, 0, 0}); }
    float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
    float GetFloat(int id) const { return Get(id).x; }
    void SetVector(std::string_view name, Vector4 v) { Set(Shader::PropertyToID(name), v); }
    void SetVector(int id, Vector4 v) { Set(id, v); }
    Vector4 GetVector(std::string_view name) const { return Get(Shader::PropertyToID(name)); }
    Vector4 GetVector(int id) const { return Get(id); }
    void SetColor(std::string_view name, Color c) {
        Set(Shader::PropertyToID(name), {c.r, c.g, c.b, c.a});
    }
    void SetColor(int id, Color c) { Set(id, {c.r, c.g, c.b, c.a}); }
    Color GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
    Color GetColor(int id) const {
        Vector4 v = Get(id);
        return {v.x, v.y, v.z, v.w};
    }
    void SetTexture(std::string_view name, std::shared_ptr<Texture2D> t);
    std::shared_ptr<Texture2D> GetTexture(std::string_view name) const;

    // A value set on this material, else the shader's default (zero when neither has it).
    Vector4 Get(int id) const;
    const Texture2D* TextureAt(int id) const;
    // Bumped by every change (the backend re-sends parameters only then).
    std::uint32_t version() const { return version_; }

private:
    struct Param {
        int id;
        Vector4 value;
        std::shared_ptr<Texture2D> texture;
    };
    void Set(int id, Vector4 v);
    void UpdateMask();

    std::shared_ptr<Shader> shader_;
    std::string name_, path_;
    std::vector<std::string> keywords_;
    std::uint32_t mask_ = 0;
    std::vector<Param> params_;
    std::uint32_t version_ = 1;
};

}  // namespace Tolq::Engine
