/*
 * Sets up what the level tests share: an event bus, a config and a tagged main camera, plus a text
 * log of events. Record subscribes On to a tag; each such event then becomes an entry like
 * "ChangeStage[0,3]", and Published joins the entries with spaces in the order they fired.
 */
#include "LevelTestSupport.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/data/EXConfig.h"

using namespace Tolq::Engine;

namespace TolqTest {

void LevelTest::SetUp() {
    FsmTest::SetUp();
    Tolq::TQEventManager::SetSP(&bus);
    auto cfg = std::make_shared<Game::EXConfig>();
    cfg->m_EXStageTransitionInterval = 8.55f;
    Game::EXConfig::SetInstance(cfg);
    auto* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->transform()->SetPosition({0, 1.5f, -10});
    camera = camGo->AddComponent<Camera>();
}

// The bus belongs to the fixture, so the shared pointer to it is cleared before the fixture goes.
void LevelTest::TearDown() {
    Tolq::TQEventManager::SetSP(nullptr);
    FsmTest::TearDown();
}

void LevelTest::Record(const char* tag) {
    bus.AddEvent(tag, Tolq::TQEventHandler::Bind<&LevelTest::On>(this), this);
}

void LevelTest::On(std::string_view tag, Tolq::Args args) {
    std::string s(tag);
    s += "[";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i) s += ",";
        // Kinds without a case log only their name, so a sprite argument reads "object".
        switch (args[i].GetKind()) {
            case Tolq::Variant::Kind::Bool:
                s += args[i].AsBool() ? "true" : "false";
                break;
            case Tolq::Variant::Kind::Int32:
                s += std::to_string(args[i].AsInt());
                break;
            case Tolq::Variant::Kind::String:
                s += "'" + args[i].AsString() + "'";
                break;
            default:
                s += args[i].KindName();
        }
    }
    published.push_back(s + "]");
}

std::string LevelTest::Published() const {
    std::string s;
    for (auto& p : published) s += (s.empty() ? "" : " ") + p;
    return s;
}

}  // namespace TolqTest
