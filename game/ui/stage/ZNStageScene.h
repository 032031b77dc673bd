#pragma once
// The ZN selection scenes: the levels of one ZN mode as a flat list of buttons, and the mode's
// grade panel (the total playing time and the grade of the average level time, once every level
// of the mode is passed).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/input/EventData.h"
#include "engine/input/EventInterfaces.h"
#include "game/data/ConfigRecords.h"
#include "game/ui/stage/GameType.h"
#include "game/ui/stage/SceneButtonCall.h"

namespace Tolq::Engine {
class GameObject;
class Image;
class RectTransform;
class Sprite;
class Text;
}  // namespace Tolq::Engine

namespace Game {

class ZNStageItem : public Tolq::Engine::Component, public Tolq::Engine::IPointerClickHandler {
public:
    Tolq::Engine::ObjectRef<Tolq::Engine::Text> m_NumTxt;  // level name
    Tolq::Engine::ObjectRef<Tolq::Engine::Text> m_Time;    // grade of a passed level
    Tolq::Engine::ObjectRef<Tolq::Engine::Image> m_Img;
    Tolq::Engine::ObjectRef<Tolq::Engine::RectTransform> m_PlanBox;
    std::shared_ptr<Tolq::Engine::Sprite> M_PassImg1;
    std::shared_ptr<Tolq::Engine::Sprite> M_PassImg2;

    void InitData(const std::string& levelID, const std::string& img, const std::string& levelName,
                  std::int32_t lockType);
    void updatePlan();
    std::int32_t LockType() const { return m_lockType; }
    void SetLockType(std::int32_t v);
    const std::string& LevelID() const { return m_levelID; }
    void OnPointerClick(Tolq::Engine::PointerEventData& eventData) override;

private:
    std::string m_levelID;
    std::int32_t m_lockType = 0;
};

// The grade panel of a ZN mode.
class ZNpf : public Tolq::Engine::Component, public ISceneCalls {
public:
    GameType gametype = GameType::zhanv;
    Tolq::Engine::ObjectRef<Tolq::Engine::Text> PF;    // grade
    Tolq::Engine::ObjectRef<Tolq::Engine::Text> time;  // total time
    Tolq::Engine::ObjectRef<Tolq::Engine::GameObject> NoPass;

    void Awake() override;
    void Show();
    void OnClose();
    void zn();
    // Buttons: "OnClose".
    bool RunCall(std::string_view method, const std::string& arg) override;
    bool HasCall(std::string_view method) const override;
};

class ZNStageScene : public Tolq::Engine::Component, public ISceneCalls {
public:
    static inline std::vector<std::shared_ptr<const LevelVo>> m_Lists;

    Tolq::Engine::ObjectRef<ZNStageItem> m_ItemTemplate;
    Tolq::Engine::ObjectRef<Tolq::Engine::RectTransform> m_Box;
    GameType m_type = GameType::zhanv;
    Tolq::Engine::ObjectRef<ZNpf> m_pf;

    void Start() override;
    void onClickHome();
    void onClickPF();
    // Buttons: "onClickHome", "onClickPF".
    bool RunCall(std::string_view method, const std::string& arg) override;
    bool HasCall(std::string_view method) const override;

    // The levels of a ZN mode, in order.
    static const std::vector<std::shared_ptr<const LevelVo>>& LevelsOf(GameType type);
};

}  // namespace Game
