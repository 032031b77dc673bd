#pragma once
// The story selection scenes: a horizontally paged row of chapter cards, each with its numbered
// level buttons. A card plays its pose by how far it sits from the centre and takes clicks only
// while it sits exactly there.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/Object.h"
#include "engine/input/EventData.h"
#include "engine/input/EventInterfaces.h"
#include "engine/math/Math.h"
#include "framework/input/TQPageView.h"
#include "game/data/ConfigRecords.h"
#include "game/ui/stage/GameType.h"
#include "game/ui/stage/SceneButtonCall.h"

namespace Tolq::Engine {
class Animator;
class Image;
class RectTransform;
class Sprite;
class Text;
}  // namespace Tolq::Engine

namespace Game {

class ChapterStageItem;
class StageItem;

// A level button.
class StageItem : public Tolq::Engine::Component {
public:
    Tolq::Delegate<void(StageItem*)> OnSelectedHanld;  // kept for authored scenes; never invoked

    virtual void InitData(ChapterStageItem* root, const std::string& levelID,
                          const std::string& img, std::int32_t levelNum, std::int32_t lockType) = 0;
    virtual std::int32_t LockType() const { return m_lockType; }
    virtual void SetLockType(std::int32_t v) { m_lockType = v; }
    virtual std::int32_t SelectType() const { return m_selectType; }
    virtual void SetSelectType(std::int32_t v) {
        if (v != m_selectType) m_selectType = v;
    }
    virtual const std::string& LevelID() const { return m_levelID; }

protected:
    std::int32_t m_lockType = 0;
    std::int32_t m_selectType = 0;
    std::string m_levelID;
};

// A numbered level button of a chapter card, with one pip per story checkpoint.
class NumStageItem : public StageItem, public Tolq::Engine::IPointerClickHandler {
public:
    Tolq::Engine::ObjectRef<Tolq::Engine::Text> m_NumTxt;
    Tolq::Engine::ObjectRef<Tolq::Engine::Image> m_Img;
    Tolq::Engine::ObjectRef<Tolq::Engine::RectTransform> m_PlanBox;
    std::shared_ptr<Tolq::Engine::Sprite> M_PassImg1;  // a reached checkpoint
    std::shared_ptr<Tolq::Engine::Sprite> M_PassImg2;  // one not reached yet

    void InitData(ChapterStageItem* root, const std::string& levelID, const std::string& img,
                  std::int32_t levelNum, std::int32_t lockType) override;
    void SetLockType(std::int32_t v) override;
    void updatePlan();
    void OnPointerClick(Tolq::Engine::PointerEventData& eventData) override;

    ChapterStageItem* root() const { return m_root.Get(); }

private:
    Tolq::Engine::ObjectRef<ChapterStageItem> m_root;
};

// One chapter card.
class ChapterStageItem : public Tolq::Engine::Component,
                         public Tolq::IPagePositionItem,
                         public ISceneCalls {
public:
    // Cards stand this far apart in the content; the pose runs over the same distance.
    static constexpr float kSpacing = 300.0f;
    static constexpr float kPoseRange = 600.0f;

    Tolq::Engine::ObjectRef<Tolq::Engine::Text> m_ChapterName;
    std::vector<Tolq::Engine::ObjectRef<StageItem>> m_Levels;
    Tolq::Engine::ObjectRef<Tolq::Engine::Image> m_Img;
    Tolq::Engine::ObjectRef<Tolq::Engine::Animator> m_anim;

    Tolq::Engine::Vector2 defaultPos{0, 0};
    std::string id;
    bool isCanClick = false;

    void Awake() override;
    void InitData(const std::shared_ptr<const ChapterStageVo>& vo);
    void SetPosition(float x);
    void UpdatePosition(float contentX) override;
    // Starts the chapter's current level (when the player has a record of it).
    void ClickGQ();
    // Buttons: "ClickGQ".
    bool RunCall(std::string_view method, const std::string& arg) override;
    bool HasCall(std::string_view method) const override;

    const std::string& levelID() const { return m_levelID; }
    // The pose time of the last UpdatePosition.
    float posePosition() const { return m_pose; }

private:
    Tolq::Engine::ObjectRef<Tolq::Engine::RectTransform> m_self;
    std::string m_levelID;
    float m_pose = 0;
};

class StageScene : public Tolq::Engine::Component, public ISceneCalls {
public:
    static inline std::vector<std::shared_ptr<const ChapterStageVo>> m_Lists;

    Tolq::Engine::ObjectRef<ChapterStageItem> m_ItemTemplate;
    Tolq::Engine::ObjectRef<Tolq::Engine::RectTransform> m_Box;
    Tolq::Engine::ObjectRef<StageItem> m_SelectedItem;  // kept for authored scenes; unused
    GameType m_gametype = GameType::gszhanv;

    void Start() override;
    void onClickHome();
    void onClickPF() {}
    // Buttons: "onClickHome", "onClickPF".
    bool RunCall(std::string_view method, const std::string& arg) override;
    bool HasCall(std::string_view method) const override;

    // The chapter cards of a mode: the story modes have their own halves of the table, any
    // other mode shows every chapter.
    static const std::vector<std::shared_ptr<const ChapterStageVo>>& ChaptersOf(GameType type);
};

}  // namespace Game
