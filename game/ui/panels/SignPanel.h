#pragma once
// The seven-step daily sign-in calendar: one step's energy per calendar date, the steps in the
// order of the sign-in table. The panel opens by itself on the welcome screen and closes at once
// when there is nothing to collect, unless the player opened it with the welcome screen's button.
#include <chrono>
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/ui/TQUICtrlTemplate.h"

namespace Tolq {
namespace Engine {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace Engine
class TQButtonScale;
}  // namespace Tolq

namespace Game {

// One step of the calendar.
class SignItem : public Tolq::Engine::Component {
public:
    // Set in the prefab.
    Tolq::Engine::ObjectRef<Tolq::Engine::GameObject> PassObj;  // collected mark
    Tolq::Engine::ObjectRef<Tolq::Engine::Image> img;           // background
    Tolq::Engine::ObjectRef<Tolq::Engine::GameObject> SignObj;  // collectable-now mark
    Tolq::Engine::ObjectRef<Tolq::Engine::GameObject> tlObj;    // reward badge
    Tolq::Engine::ObjectRef<Tolq::Engine::Text> tlNum;          // reward text
    Tolq::Engine::ObjectRef<Tolq::Engine::Text> dayNum;         // the step's label
    std::int32_t tlnum = 0;

    std::int32_t GetTlNum() const { return tlnum; }

    void Awake() override;
    void Init(bool isPass, std::int32_t tl, const std::string& day);
    void IsPass();
    void IsCurDay();
};

class SignPanel : public Tolq::TQUIBaseView {
public:
    // Set in the prefab.
    Tolq::Engine::ObjectRef<Tolq::Engine::RectTransform> content;  // holds the step items
    Tolq::Engine::ObjectRef<Tolq::Engine::GameObject> item;        // the step item template
    Tolq::Engine::ObjectRef<Tolq::TQButtonScale> SignBtn;
};

class SignPanelCtrl : public Tolq::TQUICtrlTemplate<SignPanel> {
public:
    using TQUICtrlTemplate::TQUICtrlTemplate;

    // The sign button.
    void QD();

    // Today's date as the calendar keeps it, "yyyy/MM/dd": the UTC time plus the offset the
    // device's time zone had on 1 January 1970 (summer time is ignored, so the day turns at the
    // same hour all year round).
    static std::string TodayText(std::chrono::system_clock::time_point utc);

    const std::string& timeStr() const { return m_timeStr; }
    bool isQD() const { return m_isQD; }
    SignItem* curItem() const { return m_curItem.Get(); }

protected:
    void created() override;
    void showed() override;
    void destoryed() override;

private:
    std::string m_timeStr;
    Tolq::Engine::ObjectRef<SignItem> m_curItem;
    bool m_isQD = false;
    bool m_bound = false;
};

}  // namespace Game
