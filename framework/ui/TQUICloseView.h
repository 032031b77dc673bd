#pragma once
// A close control authored in a panel prefab: put it beside a TQButtonScale, and a click asks the
// panel the button belongs to (the nearest view above it) to close.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Tolq {

class TQButtonScale;

class TQUICloseView : public Engine::Component {
public:
    void Awake() override;
    void OnDestroy() override;

private:
    void onClick();
    Engine::ObjectRef<TQButtonScale> m_Btn;
};

}  // namespace Tolq
