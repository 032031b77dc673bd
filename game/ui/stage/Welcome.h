#pragma once
// The hub scene: the tutorial level, the four modes' selection scenes, the daily sign-in. The
// sign-in panel opens by itself when the scene starts and stays only when there is something to
// collect; the sign-in button opens it in every case.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "game/ui/stage/SceneButtonCall.h"

namespace Game {

class Welcome : public Tolq::Engine::Component, public ISceneCalls {
public:
    void Start() override;

    void ClickLV0();
    void ClickStory();
    void ClickStoryzhanan();
    void ClickZN();
    void ClickZNan();
    void ClickQD();
    void ClickCXX();

    // Buttons: every Click... operation by its name.
    bool RunCall(std::string_view method, const std::string& arg) override;
    bool HasCall(std::string_view method) const override;
};

// More games and links: a button opens the address given as its call's text.
class MoreGameBox : public Tolq::Engine::Component, public ISceneCalls {
public:
    void ClickRate(const std::string& url);

    // Buttons: "ClickRate" with the address as the argument.
    bool RunCall(std::string_view method, const std::string& arg) override;
    bool HasCall(std::string_view method) const override;
};

}  // namespace Game
