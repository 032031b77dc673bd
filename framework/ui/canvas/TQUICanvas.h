#pragma once
// The one UI canvas of the run: adopts panel views when they are first shown and keeps them in
// draw order by their registry order (larger in front).
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Variant.h"

namespace Tolq {

namespace Engine {
class Camera;
class Canvas;
}  // namespace Engine
class TQUIBaseView;

class TQUICanvas : public Engine::Component {
public:
    // The sorting layer of the UI canvas (spelled so).
    static constexpr const char* TQUICanavsSortingLayer = "TQUILayer";

    // Screen space with a camera; listens to "TQUIAddCanvas" and "UIRemoveCanvas".
    void init();

    // The canvas component of this object (looked up again when the cached one is gone).
    Engine::Canvas* Canvas();
    Engine::Camera* Camera();
    // Binds the canvas to a camera and puts it on the UI sorting layer, or on top of "Default"
    // when the project has no such layer. Binding the camera it already has changes nothing.
    void SetCamera(Engine::Camera* value);

    void onAddUICanvas(std::string_view tag, Args args);
    void onRemoveCanvas(std::string_view tag, Args args);
    // Negative, zero or positive as x's order is below, equal to or above y's.
    static int Comparer(const TQUIBaseView* x, const TQUIBaseView* y);

    // The adopted views, in draw order.
    const std::vector<Engine::ObjectRef<TQUIBaseView>>& Views() const { return m_Views; }

    void OnDestroy() override;

private:
    std::vector<Engine::ObjectRef<TQUIBaseView>> m_Views;
    Engine::ObjectRef<Engine::Canvas> m_Canvas;
    bool m_subscribed = false;
};

}  // namespace Tolq
