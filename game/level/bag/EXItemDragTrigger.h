#pragma once
// Components on a dragged picture that react to the scene objects it passes over.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics2d/Collider2D.h"
#include "game/data/ConfigRecords.h"

namespace Tolq::Engine {
class Animator;
}

namespace Game {

// Knows the item of the drag it belongs to (set when the drag starts).
class EXItemDragTriggerBase : public Tolq::Engine::Component {
public:
    void SetBagItemVo(std::shared_ptr<const Game::BagItemVo> vo) { m_BagItemVo = std::move(vo); }
    const std::shared_ptr<const Game::BagItemVo>& ItemVo() const { return m_BagItemVo; }
    void OnDestroy() override { m_BagItemVo.reset(); }

protected:
    // True when the object is one the item reacts to (its Triggers).
    bool Reacts(const Tolq::Engine::Collider2D* other) const;

    std::shared_ptr<const Game::BagItemVo> m_BagItemVo;
};

// Plays EnterAnimateName when the picture reaches the first object the item reacts to and
// ExitAnimateName when it leaves the last one, however many overlap.
class EXItemDragTriggerAnimate : public EXItemDragTriggerBase,
                                 public Tolq::Engine::ITriggerHandler2D {
public:
    std::string EnterAnimateName;
    std::string ExitAnimateName;

    void OnTriggerEnter2D(Tolq::Engine::Collider2D* other) override;
    void OnTriggerExit2D(Tolq::Engine::Collider2D* other) override;
    std::int32_t Count() const { return m_Count; }

private:
    void play(const std::string& state);

    Tolq::Engine::ObjectRef<Tolq::Engine::Animator> m_Animator;
    std::int32_t m_Count = 0;
};

}  // namespace Game
