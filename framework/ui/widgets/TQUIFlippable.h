#pragma once
// Mirrors the UI graphic on its object horizontally and/or vertically about the centre of the
// object's rectangle, by rewriting the graphic's vertices whenever it rebuilds its mesh.
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/VertexHelper.h"

namespace Tolq {

class TQUIFlippable : public Engine::Component, public Engine::IMeshModifier {
public:
    bool horizontal() const { return m_Horizontal; }
    void SetHorizontal(bool h);
    bool vertical() const { return m_Veritical; }
    void SetVertical(bool v);

    void ModifyMesh(Engine::VertexHelper& vh) override;
    // Mirrors a triangle list in place.
    void ModifyVertices(std::vector<Engine::UIVertex>& verts) const;

    void OnEnable() override { markDirty(); }
    void OnDisable() override { markDirty(); }

private:
    void markDirty();

    bool m_Horizontal = false;
    bool m_Veritical = false;
    std::vector<Engine::UIVertex> m_stream;  // reused between rebuilds
};

}  // namespace Tolq
