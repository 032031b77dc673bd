// The built-in shaders, GLSL ES 3.00. Every shader gets the same vertex inputs:
//   a_position (world or clip space), a_uv, a_color; uniform u_MVP.
// The backend binds _MainTex to unit 0 and, for shaders that grab the screen, _GrabTexture
// (what was drawn before) to unit 1 with _GrabTexelSize; _ScreenParams is (w, h, 1/w, 1/h).
// Multi-texture shaders also get _MainTex1.._MainTex3 (units 2-4) and pick one by v_texSlot;
// their batches of one texture use a build with TOLQ_ONE_TEXTURE defined, which samples only
// _MainTex.
#include "engine/render/Shader.h"

namespace Tolq::Engine {

namespace {

const char* kVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_texSlot;
uniform mat4 u_MVP;
out vec2 v_uv;
out vec4 v_color;
out vec2 v_screen;
flat out float v_texSlot;
void main() {
    gl_Position = u_MVP * vec4(a_position, 1.0);
    v_uv = a_uv;
    v_color = a_color;
    v_texSlot = a_texSlot;
    v_screen = gl_Position.xy / gl_Position.w * 0.5 + 0.5;
}
)";

// Textures are not mipmapped, so sampling inside the slot branches needs no derivatives. A batch
// of one texture gets TOLQ_ONE_TEXTURE: a software rasteriser runs every branch for every pixel.
const char* kUIFragment = R"(
in vec2 v_uv;
in vec4 v_color;
flat in float v_texSlot;
uniform sampler2D _MainTex;
uniform sampler2D _MainTex1;
uniform sampler2D _MainTex2;
uniform sampler2D _MainTex3;
uniform vec4 _Color;
out vec4 fragColor;
void main() {
#ifdef TOLQ_ONE_TEXTURE
    vec4 t = texture(_MainTex, v_uv);
#else
    vec4 t;
    if (v_texSlot < 0.5) t = texture(_MainTex, v_uv);
    else if (v_texSlot < 1.5) t = texture(_MainTex1, v_uv);
    else if (v_texSlot < 2.5) t = texture(_MainTex2, v_uv);
    else t = texture(_MainTex3, v_uv);
#endif
    vec4 c = t * v_color * _Color;
#ifdef UI_GRAY
    // Rec. 601 luma: the familiar "disabled" grey.
    c.rgb = vec3(dot(c.rgb, vec3(0.299, 0.587, 0.114)));
#endif
    fragColor = c;
}
)";

// Blurs what lies behind the object. The object's texture coordinates span the blurred area;
// around _Center.xy the picture stays sharp and the blur grows with the distance, up to a kernel
// radius proportional to _Level (0 = a plain copy). The object's texture alpha masks the result.
const char* kBlurFragment = R"(
in vec2 v_uv;
in vec4 v_color;
in vec2 v_screen;
uniform sampler2D _MainTex;
uniform sampler2D _GrabTexture;
uniform vec2 _GrabTexelSize;
uniform float _Level;
uniform vec4 _Center;
out vec4 fragColor;
void main() {
    float d = distance(v_uv, _Center.xy);
    float stepPx = max(_Level, 0.0) * 1.5 * smoothstep(0.0, 0.45, d);
    vec4 sum = vec4(0.0);
    float wsum = 0.0;
    for (int x = -3; x <= 3; ++x) {
        for (int y = -3; y <= 3; ++y) {
            float w = exp(-float(x * x + y * y) / 8.0);
            sum += texture(_GrabTexture, v_screen + vec2(float(x), float(y)) * stepPx * _GrabTexelSize) * w;
            wsum += w;
        }
    }
    float a = texture(_MainTex, v_uv).a * v_color.a;
    fragColor = vec4((sum / wsum).rgb * v_color.rgb, a);
}
)";

// Darkens everything outside a circle around _Vignette_Center (texture coordinates of the
// screen). The circle's radius, in screen heights, is 1.5 - intensity (intensity 1.5 darkens all);
// smoothness widens the edge. _Vignette_Color's alpha scales the darkening.
const char* kVignetteFragment = R"(
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform vec4 _ScreenParams;
uniform vec4 _Vignette_Color;
uniform vec4 _Vignette_Center;
uniform vec4 _Vignette_Settings;
out vec4 fragColor;
void main() {
    vec4 c = texture(_MainTex, v_uv);
    vec2 d = v_uv - _Vignette_Center.xy;
    d.x *= _ScreenParams.x / _ScreenParams.y;
    float r = length(d);
    float radius = 1.5 - _Vignette_Settings.x;
    float s = max(_Vignette_Settings.y, 0.0005);
    float dark = smoothstep(radius - s, radius + s, r) * _Vignette_Color.a;
    fragColor = vec4(mix(c.rgb, _Vignette_Color.rgb, dark), c.a);
}
)";

const char* kCopyFragment = R"(
in vec2 v_uv;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() { fragColor = texture(_MainTex, v_uv); }
)";

ShaderProperty Prop(const char* name, ShaderPropertyType t, Vector4 def = {0, 0, 0, 0}) {
    ShaderProperty p;
    p.name = name;
    p.type = t;
    p.defaultValue = def;
    return p;
}

}  // namespace

void RegisterBuiltinShaders() {
    using T = ShaderPropertyType;
    {
        ShaderDesc d;
        d.name = "TolqUI/Default";
        d.vertexSource = kVertex;
        d.fragmentSource = kUIFragment;
        d.multiTexture = true;
        d.keywords = {std::string(kUIGrayKeyword)};
        d.properties = {Prop("_MainTex", T::Texture), Prop("_Color", T::Color, {1, 1, 1, 1})};
        Shader::Register(std::move(d));
    }
    {
        ShaderDesc d;
        d.name = "Sprites/Default";
        d.vertexSource = kVertex;
        d.fragmentSource = kUIFragment;
        d.multiTexture = true;
        d.properties = {Prop("_MainTex", T::Texture), Prop("_Color", T::Color, {1, 1, 1, 1})};
        Shader::Register(std::move(d));
    }
    {
        ShaderDesc d;
        d.name = "shader/Blur";
        d.vertexSource = kVertex;
        d.fragmentSource = kBlurFragment;
        d.grabsScreen = true;
        d.properties = {Prop("_MainTex", T::Texture), Prop("_Level", T::Float),
                        Prop("_Center", T::Vector, {0.5f, 0.5f, 0, 0})};
        Shader::Register(std::move(d));
    }
    {
        ShaderDesc d;
        d.name = "Hidden/TQVignetteShader";
        d.vertexSource = kVertex;
        d.fragmentSource = kVignetteFragment;
        d.blend = BlendMode::Opaque;
        d.properties = {Prop("_MainTex", T::Texture),
                        Prop("_Vignette_Color", T::Color, {0, 0, 0, 1}),
                        Prop("_Vignette_Center", T::Vector, {0.5f, 0.5f, 0, 0}),
                        Prop("_Vignette_Settings", T::Vector, {1, 0.01f, 0, 0})};
        Shader::Register(std::move(d));
    }
    {
        ShaderDesc d;
        d.name = "Hidden/BlitCopy";
        d.vertexSource = kVertex;
        d.fragmentSource = kCopyFragment;
        d.blend = BlendMode::Opaque;
        d.properties = {Prop("_MainTex", T::Texture)};
        Shader::Register(std::move(d));
    }
}

}  // namespace Tolq::Engine
