#pragma once
// Drives the one shared blur material that full-screen objects draw with: blur around a tapped
// world point, or no blur.
#include <memory>

#include "engine/core/Delegate.h"
#include "engine/core/Singleton.h"
#include "engine/math/Math.h"

namespace Tolq {

namespace Engine {
class Material;
}

class BlurCtrl : public TQSingleton<BlurCtrl> {
public:
    static constexpr const char* kMaterialPath = "shader/Blur";

    // Loads the shared material; throws naming the path when there is none.
    void Init();
    // Blurs around a world point.
    void Point(Engine::Vector2 worldPoint);
    // World point to the blur's texture coordinates: the Weith x Height area centred on
    // (0, Ypoint) maps onto 0..1.
    Engine::Vector2 V2U(Engine::Vector2 v) const;
    // No blur.
    void ReturnDefualt();

    // The vertical offset of the blur area comes from the game's tuning asset; the game installs
    // its reader here (without one the offset is 0).
    static void SetYpointSource(Delegate<float()> source) { s_ypoint = source; }

    std::shared_ptr<Engine::Material> material;  // the shared asset: every user changes together
    float Weith = 9.6f;
    float Height = 14.4f;

private:
    Engine::Material& requireMaterial(const char* op) const;
    static inline Delegate<float()> s_ypoint;
};

}  // namespace Tolq
