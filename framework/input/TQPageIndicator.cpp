/*
 * Builds a row of dot images as child objects and keeps the current page's dot on the selected
 * sprite. A tap goes to the page view through ITQPage and does not change the dots itself; they
 * change when ShowPage is called on the indicator. A dot's child index is its page number, so
 * Build must come before ShowPage, and other children placed ahead of the dots would shift the
 * numbering.
 */
#include "framework/input/TQPageIndicator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/input/ITQPage.h"
#include "framework/input/TQEventTriggerListener.h"

namespace Tolq {

using namespace Engine;

void TQPageIndicator::SetiPage(ITQPage* page) {
    // A page that is not also a Component is stored as null, and taps then do nothing.
    m_IPage = dynamic_cast<Component*>(page);
}

ITQPage* TQPageIndicator::iPage() const {
    return dynamic_cast<ITQPage*>(m_IPage.Get());
}

void TQPageIndicator::Build(int count) {
    if (!defaultState || !selectedState) return;
    const Vector2 size = defaultState->boundsSize() * 100.0f;
    m_PageItemWidth = size.x;
    m_PageItemHeight = size.y;
    const float step = m_PageItemWidth + space;
    for (int i = 0; i < count; ++i) {
        GameObject* go = GameObject::CreateWith<RectTransform>("PageItem", gameObject());
        auto* img = go->AddComponent<Image>();
        if (interactive)
            TQEventTriggerListener::Get(go)->OnClick.Add(
                VoidDelegate1::Bind<&TQPageIndicator::OnPageItemClick>(this));
        // The current page starts at 0, so the first dot is selected in a first build.
        img->SetSprite(i == m_prevPage ? selectedState : defaultState);
        if (material) img->SetMaterial(material);
        auto* rt = static_cast<RectTransform*>(go->transform());
        rt->SetSizeDelta({m_PageItemWidth, m_PageItemHeight});
        rt->SetLocalScale({1, 1, 1});
        // Centres the row: with dots 20 wide, a space of 10 and a count of 3, the step is 30 and
        // the dots sit at -30, 0 and 30.
        rt->SetAnchoredPosition(
            {step * static_cast<float>(i) - step * static_cast<float>(count - 1) * 0.5f, 0});
    }
}

void TQPageIndicator::ShowPage(int pageIndex) {
    // Comes before the range check, so ShowPage(0) on a new indicator without dots returns without
    // an error.
    if (pageIndex == m_prevPage) return;
    GameObject* go = gameObject();
    const int n = static_cast<int>(go->childCount());
    // The old page is checked too, because its child is fetched below and may not exist if no dots
    // were built.
    if (pageIndex < 0 || pageIndex >= n || m_prevPage < 0 || m_prevPage >= n) {
        Log::Error(Cat("TQPageIndicator on '", go->PathFrom(), "': no dot ", pageIndex,
                       " (dots: ", n, ")"));
        return;
    }
    // A child without an Image is passed over, yet the current page still moves on.
    if (auto* img = go->child(static_cast<std::size_t>(m_prevPage))->GetComponent<Image>())
        img->SetSprite(defaultState);
    if (auto* img = go->child(static_cast<std::size_t>(pageIndex))->GetComponent<Image>())
        img->SetSprite(selectedState);
    m_prevPage = pageIndex;
}

void TQPageIndicator::OnPageItemClick(GameObject* go, PointerEventData&) {
    ITQPage* page = iPage();
    // Taps are ignored while two or more fingers are down; a mouse click, with no touches, passes.
    if (!page || Input::touchCount() > 1) return;
    page->ShowPage(go->siblingIndex());
}

}  // namespace Tolq

TOLQ_COMPONENT(Tolq::TQPageIndicator, "TQPageIndicator") {
    t.Field("defaultState", &Tolq::TQPageIndicator::defaultState);
    t.Field("selectedState", &Tolq::TQPageIndicator::selectedState);
    t.Field("interactive", &Tolq::TQPageIndicator::interactive);
    t.Field("space", &Tolq::TQPageIndicator::space);
    t.Field("material", &Tolq::TQPageIndicator::material);
}
