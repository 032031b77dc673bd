#pragma once
// One dot per page under a page view; the current page's dot uses selectedState. Tapping a dot
// (when interactive) shows its page. Dots are the indicator's children, found by child index.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Tolq {

namespace Engine {
class GameObject;
class Material;
class PointerEventData;
class Sprite;
}  // namespace Engine

class ITQPage;

class TQPageIndicator : public Engine::Component {
public:
    std::shared_ptr<Engine::Sprite> defaultState, selectedState;
    bool interactive = true;
    float space = 0;
    std::shared_ptr<Engine::Material> material;

    // The view the dots drive (a component implementing ITQPage).
    void SetiPage(ITQPage* page);
    ITQPage* iPage() const;

    // Adds count dots centred on the indicator (earlier dots stay).
    void Build(int count);
    void ShowPage(int pageIndex);
    void OnPageItemClick(Engine::GameObject* go, Engine::PointerEventData& e);

    float pageItemWidth() const { return m_PageItemWidth; }
    float pageItemHeight() const { return m_PageItemHeight; }
    int prevPage() const { return m_prevPage; }

private:
    float m_PageItemWidth = 0, m_PageItemHeight = 0;
    int m_prevPage = 0;
    Engine::ObjectRef<Engine::Component> m_IPage;
};

}  // namespace Tolq
