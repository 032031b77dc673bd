/*
 * Gathers panel views under one camera-space canvas and keeps their sibling order equal to their
 * registry order. After init has subscribed, bus events drive the list: an add reparents the view,
 * purges dead references, inserts at the sorted place and renumbers the siblings, while a remove
 * only takes the view off the list. The list holds object references that can turn empty when a
 * view is destroyed, so code that reads it between adds must check each entry.
 */
#include "framework/ui/canvas/TQUICanvas.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/SortingLayer.h"
#include "engine/ui/Canvas.h"
#include "framework/core/TQEventManager.h"
#include "framework/ui/TQUIBaseView.h"
#include "framework/ui/TQUIEvent.h"

namespace Tolq {

using namespace Engine;

namespace {
// Adding is strict where removing is lenient: a missing, wrong or dead view throws here, while
// onRemoveCanvas just returns.
TQUIBaseView* viewArg(std::string_view tag, Args args) {
    if (args.empty())
        throw std::invalid_argument(Cat("TQUICanvas: \"", tag, "\" needs the view as argument 0"));
    auto* view = args[0].AsObjectOf<TQUIBaseView>();  // throws for anything but a view
    if (!view) throw std::invalid_argument(Cat("TQUICanvas: \"", tag, "\": the view is gone"));
    return view;
}
}  // namespace

void TQUICanvas::init() {
    Engine::Canvas* canvas = Canvas();
    if (!canvas)
        throw std::runtime_error(
            Cat("TQUICanvas: object \"", gameObject()->name(), "\" has no Canvas component"));
    canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
    TQEventManager* bus = TQEventManager::SP();
    if (!bus) throw std::logic_error("TQUICanvas::init: the event bus does not exist yet");
    bus->AddEvent(TQUIEvent::UIAddCanvas, TQEventHandler::Bind<&TQUICanvas::onAddUICanvas>(this),
                  this);
    bus->AddEvent(TQUIEvent::UIRemoveCanvas,
                  TQEventHandler::Bind<&TQUICanvas::onRemoveCanvas>(this), this);
    // Set after both subscriptions are in place; OnDestroy leaves the bus only when it is true.
    m_subscribed = true;
}

Engine::Canvas* TQUICanvas::Canvas() {
    // A component already being destroyed counts as gone, even though the reference still
    // resolves.
    if (!m_Canvas || m_Canvas->IsDestroying())
        m_Canvas = gameObject()->GetComponent<Engine::Canvas>();
    return m_Canvas.Get();
}

Engine::Camera* TQUICanvas::Camera() {
    Engine::Canvas* c = Canvas();
    return c ? c->worldCamera() : nullptr;
}

void TQUICanvas::SetCamera(Engine::Camera* value) {
    Engine::Canvas* canvas = Canvas();
    if (!canvas || canvas->worldCamera() == value) return;
    canvas->SetWorldCamera(value);
    const std::string layer = TQUICanavsSortingLayer;
    // A layer whose value is 0 is treated like a missing one and takes the fallback below.
    if (SortingLayer::Exists(layer) && SortingLayer::GetLayerValueFromName(layer) != 0) {
        canvas->SetSortingLayerName(layer);
        return;
    }
    canvas->SetSortingLayerName("Default");
    // The highest possible order, because on "Default" the canvas competes with whatever else is
    // drawn there.
    canvas->SetSortingOrder(std::numeric_limits<std::int32_t>::max());
}

int TQUICanvas::Comparer(const TQUIBaseView* x, const TQUIBaseView* y) {
    // Compared rather than subtracted, since the difference of two extreme orders could overflow
    // and change sign.
    return x->Oder() < y->Oder() ? -1 : (x->Oder() > y->Oder() ? 1 : 0);
}

void TQUICanvas::onAddUICanvas(std::string_view tag, Args args) {
    TQUIBaseView* view = viewArg(tag, args);
    view->gameObject()->SetParent(gameObject(), false);
    // Views destroyed without telling the canvas read empty; drop them before ordering.
    std::erase_if(m_Views, [](const ObjectRef<TQUIBaseView>& v) { return !v; });
    // The list is always sorted: inserting after the last view of equal or lower order is the
    // append-then-stable-sort of the rule, without a sort's scratch memory.
    if (std::find(m_Views.begin(), m_Views.end(), view) == m_Views.end()) {
        // Finds the first view with a strictly larger order. With orders 1, 3, 3, 5 a new 3 goes
        // in before the 5, behind both older 3s, so among equals the latest arrival is in front.
        // The purge above matters here: Comparer dereferences each entry it is given.
        auto at = std::upper_bound(m_Views.begin(), m_Views.end(), view,
                                   [](const TQUIBaseView* v, const ObjectRef<TQUIBaseView>& e) {
                                       return Comparer(v, e.Get()) < 0;
                                   });
        m_Views.emplace(at, view);
    }
    // Also runs for a view that was already listed, which puts it back at its place after the
    // reparenting above.
    for (std::size_t i = 0; i < m_Views.size(); ++i)
        m_Views[i]->gameObject()->SetSiblingIndex(static_cast<int>(i));
}

void TQUICanvas::onRemoveCanvas(std::string_view, Args args) {
    if (args.empty() || args[0].GetKind() != Variant::Kind::Object) return;
    auto* view = dynamic_cast<TQUIBaseView*>(args[0].AsObject());
    if (!view) return;
    auto it = std::find(m_Views.begin(), m_Views.end(), view);
    // The siblings need no renumbering: taking one out leaves the relative order of the rest
    // intact.
    if (it != m_Views.end()) m_Views.erase(it);
}

void TQUICanvas::OnDestroy() {
    // The run's canvas lives to the end; a canvas of a test or a tool lets go of the bus.
    if (m_subscribed)
        if (TQEventManager* bus = TQEventManager::SP()) bus->RemoveAllEvent(this);
    m_subscribed = false;
}

}  // namespace Tolq

TOLQ_COMPONENT(Tolq::TQUICanvas, "TQUICanvas") {}
