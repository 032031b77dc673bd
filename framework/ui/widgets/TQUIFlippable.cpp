/*
 * Mirrors a graphic by rewriting its vertices during a mesh rebuild. Changing a flag or enabling
 * or disabling the component only marks the graphic dirty; the rebuild then calls ModifyMesh.
 */
#include "framework/ui/widgets/TQUIFlippable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Tolq {

using namespace Engine;

void TQUIFlippable::SetHorizontal(bool h) {
    m_Horizontal = h;
    markDirty();
}

void TQUIFlippable::SetVertical(bool v) {
    m_Veritical = v;
    markDirty();
}

void TQUIFlippable::markDirty() {
    if (!gameObject()) return;
    if (auto* g = gameObject()->GetComponent<Graphic>()) g->SetVerticesDirty();
}

void TQUIFlippable::ModifyMesh(VertexHelper& vh) {
    vh.GetUIVertexStream(m_stream);
    ModifyVertices(m_stream);
    // Without this the original triangles would remain beside the mirrored ones.
    vh.Clear();
    vh.AddUIVertexTriangleStream(m_stream);
}

void TQUIFlippable::ModifyVertices(std::vector<UIVertex>& verts) const {
    auto* rt = dynamic_cast<RectTransform*>(transform());
    // Without a RectTransform the mirror axis is the local origin.
    const Vector2 c = rt ? rt->rect().center() : Vector2(0, 0);
    for (UIVertex& v : verts) {
        // Equals 2 * c.x - x: with the centre at 50, a vertex at 10 moves to 10 + 40 * 2 = 90.
        if (m_Horizontal) v.position.x = v.position.x + (c.x - v.position.x) * 2;
        if (m_Veritical) v.position.y = v.position.y + (c.y - v.position.y) * 2;
    }
}

TOLQ_COMPONENT(TQUIFlippable, "TQUIFlippable") {
    t.Property("m_Horizontal", &TQUIFlippable::horizontal, &TQUIFlippable::SetHorizontal);
    t.Property("m_Veritical", &TQUIFlippable::vertical, &TQUIFlippable::SetVertical);
}

}  // namespace Tolq
