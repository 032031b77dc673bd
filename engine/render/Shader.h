#pragma once
// Shaders by name. The built-in ones (GLSL ES 3.00, see docs/rendering.md):
//   "TolqUI/Default"         UI drawing; keyword "UI_GRAY" draws in greyscale
//   "Sprites/Default"        sprites
//   "shader/Blur"            blurs what is behind the object around "_Center" by "_Level"
//   "Hidden/TQVignetteShader" camera image effect darkening towards the edges
//   "Hidden/BlitCopy"        plain copy for full-screen passes
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace Tolq::Engine {

inline constexpr std::string_view kUIGrayKeyword = "UI_GRAY";

enum class ShaderPropertyType { Float, Vector, Color, Texture };
enum class BlendMode { Alpha, Opaque };

struct ShaderProperty {
    std::string name;
    int id = 0;
    ShaderPropertyType type = ShaderPropertyType::Float;
    Vector4 defaultValue{0, 0, 0, 0};
};

struct ShaderDesc {
    std::string name;
    std::string vertexSource, fragmentSource;  // bodies after the generated header
    std::vector<std::string> keywords;         // each becomes a #define when enabled
    std::vector<ShaderProperty> properties;    // ids are filled in by Register
    bool grabsScreen = false;                  // samples what was drawn before it (_GrabTexture)
    // Samples _MainTex.._MainTex3 by the vertices' texSlot: items with different textures share
    // one batch.
    bool multiTexture = false;
    BlendMode blend = BlendMode::Alpha;
};

class Shader {
public:
    // A registered shader by name; empty (and logged) when there is none.
    static std::shared_ptr<Shader> Find(std::string_view name);
    // The same without logging a miss.
    static std::shared_ptr<Shader> TryFind(std::string_view name);
    static std::shared_ptr<Shader> Register(ShaderDesc desc);
    // Process-wide ids of property names, stable for a run ("_Level" → n).
    static int PropertyToID(std::string_view name);
    static const std::string& IDToName(int id);

    explicit Shader(ShaderDesc desc) : desc_(std::move(desc)) {}
    const std::string& name() const { return desc_.name; }
    const ShaderDesc& desc() const { return desc_; }
    bool grabsScreen() const { return desc_.grabsScreen; }
    // Bit of a keyword in the shader's variant mask, or -1 when the shader does not have it.
    int KeywordBit(std::string_view keyword) const;
    const ShaderProperty* FindProperty(int id) const;

private:
    friend class ShaderLibrary;
    ShaderDesc desc_;
};

}  // namespace Tolq::Engine
