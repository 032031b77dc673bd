#pragma once
// The framework's root: start-up, per-frame driving, scene binding, pause and quit events.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "framework/director/TQEngineConfig.h"

namespace Tolq {

class TQAudioManager;
class TQEventManager;
class TQSchedule;

namespace Engine {
class Camera;
}
class TQInputModule;
class TQUICanvas;

using SceneIsReadyHandle = Delegate<void()>;
using EscapeButtonHandle = Delegate<void()>;
using LoadSceneHandle = Delegate<void()>;

class TQDirector {
public:
    static constexpr const char* Application_EnterBackground = "Application_EnterBackground";
    static constexpr const char* Application_EnterForeground = "Application_EnterForeground";
    // Kept for code that reads it here; the name belongs to the engine configuration.
    static constexpr const char* TQUICanavsSortingLayer = TQEngineConfig::TQUICanavsSortingLayer;

    // The host component on the hidden persistent object "TQDirectorGo".
    class TQDirectorGo : public Engine::Component {
    public:
        TQDirector* m_Director = nullptr;
        void LateUpdate() override;
        void OnApplicationPause(bool pause) override;
        void OnApplicationQuit() override;

    private:
        void checkEscapeButton();
    };

    // Called once by the engine before the first scene loads. The director is an engine
    // subsystem: it owns the event bus, the scheduler and the audio manager it installs, and
    // the engine frees all of them at EngineLoop::Reset and Shutdown.
    static void Initialize();
    static TQDirector* SP() { return s_instance; }
    ~TQDirector();

    void LoadScene(const std::string& sceneName);
    Engine::RoutineHandle StartRoutine(Engine::Routine routine, std::string_view methodName = {});
    void StopRoutine(Engine::RoutineHandle routine);
    void StopRoutine(std::string_view mathodName);

    const std::shared_ptr<TQEngineConfig>& EngineConfig() const { return m_EngineConfig; }
    float MatchWidthOrHeight() const { return m_MatchWidthOrHeight; }
    float UIScale() const { return m_UIScale; }
    float CameraSize() const { return m_CameraSize; }
    Engine::Camera* MainCamera() const;
    Tolq::TQInputModule* TQInputModule() const;
    TQUICanvas* GetTQUICanvas() const;
    const Engine::Scene& CurScene() const { return m_curScene; }
    TQDirectorGo* Root() const { return m_Root.Get(); }

    static Multicast<void()>& SceneIsReadyMethod();
    static Multicast<void()>& EscapeButtonMethod();

    // The fit of the reference resolution to a screen, in 32-bit floats (exposed for tests).
    struct Fit {
        float matchWidthOrHeight, uiScale, cameraSize;
    };
    static Fit CalculateScreenAdaptation(ScreenAdaptationEnum rule, Engine::Vector2 reference,
                                         int screenW, int screenH);

private:
    TQDirector() = default;
    void _init();
    void _calculateScreenAdaptation();
    void _createUICanvas();
    void _onActiveSceneChanged(const Engine::Scene& cur, const Engine::Scene& next);

    // Frees the director and its managers; Initialize may run again on a fresh engine.
    static void Release();
    static const bool s_registered;
    static inline TQDirector* s_instance = nullptr;  // owned in TQDirector.cpp
    std::unique_ptr<TQEventManager> m_Events;
    std::unique_ptr<TQSchedule> m_Schedule;
    std::unique_ptr<TQAudioManager> m_Audio;

    Engine::ObjectRef<TQDirectorGo> m_Root;
    Engine::ObjectRef<Engine::Component> m_MainCamera;
    std::shared_ptr<TQEngineConfig> m_EngineConfig;
    float m_MatchWidthOrHeight = 0;
    float m_CameraSize = 5;
    float m_UIScale = 1;
    Engine::Scene m_curScene;
    Engine::ObjectRef<Engine::Component> m_TQInputModule;
    Engine::ObjectRef<Engine::Component> m_TQUICanvas;
};

}  // namespace Tolq
