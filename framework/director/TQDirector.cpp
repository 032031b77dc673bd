/*
 * Starts the framework, drives it every frame and binds each new scene's camera. A static
 * registration gives the engine loop Initialize and Release. Initialize creates the director and a
 * persistent host object, then _init installs the managers, computes the screen fit, creates the
 * UI canvas and runs the launch class. From then on the host's LateUpdate updates the managers,
 * and _onActiveSceneChanged applies the stored fit to the scene's camera. Release clears the
 * shared pointer, the managers and the static handler lists.
 */
#include "framework/director/TQDirector.h"

#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneData.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "framework/audio/TQAudioManager.h"
#include "framework/core/TQEventManager.h"
#include "framework/core/TQSchedule.h"
#include "framework/director/TQLaunchApp.h"
#include "framework/input/TQ2DRaycaster.h"
#include "framework/input/TQInputModule.h"
#include "framework/ui/canvas/TQScreenFit.h"
#include "framework/ui/canvas/TQUICanvas.h"

namespace Tolq {

using namespace Engine;

namespace {
// The one director, between Initialize and Release.
std::unique_ptr<TQDirector> g_director;
}  // namespace

// The list is static and built on first use, so handlers can be added before the director exists.
Multicast<void()>& TQDirector::SceneIsReadyMethod() {
    static Multicast<void()> m;
    return m;
}

Multicast<void()>& TQDirector::EscapeButtonMethod() {
    static Multicast<void()> m;
    return m;
}

void TQDirector::Initialize() {
    // The constructor is private, so std::make_unique could not call it. The instance pointer is
    // set before _init runs, which lets the launch class use SP() inside StartUp.
    g_director.reset(new TQDirector());
    TQDirector* director = s_instance = g_director.get();
    GameObject* host = GameObject::Create("TQDirectorGo");
    auto* root = host->AddComponent<TQDirectorGo>();
    root->m_Director = director;
    director->m_Root = root;
    // The pointer input module rides on the host object (its event system comes with it).
    director->m_TQInputModule = host->AddComponent<Tolq::TQInputModule>();
    host->SetHideInHierarchy(true);
    GameObject::DontDestroyOnLoad(host);
    director->_init();
}

// The order matters: the configuration comes first because the fit and the launch class are read
// from it. The managers, the scene handler and the canvas are ready before StartUp, so game code
// can use them at once.
void TQDirector::_init() {
    m_EngineConfig = TQEngineConfig::Load(TQEngineConfig::TQEngineConfigFileName);
    // The message says that there is no engine configuration file in the Resources folder.
    if (!m_EngineConfig) throw TQStartupError("Resources文件夹下没有引擎配置文件!");
    m_Events = std::make_unique<TQEventManager>();
    TQEventManager::SetSP(m_Events.get());
    m_Schedule = std::make_unique<TQSchedule>();
    TQSchedule::SetSP(m_Schedule.get());
    m_Audio = std::make_unique<TQAudioManager>(m_Root->gameObject());
    TQAudioManager::SetSP(m_Audio.get());
    SceneManager::activeSceneChanged().Add(
        Delegate<void(const Scene&, const Scene&)>::Bind<&TQDirector::_onActiveSceneChanged>(this));
    _calculateScreenAdaptation();
    _createUICanvas();
    // The launch object is local and is destroyed when _init returns, so whatever must outlive
    // StartUp has to be owned elsewhere.
    std::unique_ptr<TQLaunchApp> launch =
        TQClassFactory::Create(m_EngineConfig->AssemblyName(), m_EngineConfig->LaunchClassName());
    // Create gives null when the configured module and class pair has no maker. The message says
    // that no launch class has been set.
    if (!launch) throw TQStartupError("你没有设置游戏启动类!");
    launch->StartUp();
}

TQDirector::Fit TQDirector::CalculateScreenAdaptation(ScreenAdaptationEnum rule, Vector2 reference,
                                                      int screenW, int screenH) {
    const float W = static_cast<float>(screenW), H = static_cast<float>(screenH);
    const float a = H / W;
    const float RX = reference.x, RY = reference.y;
    bool byWidth;
    if (rule == ScreenAdaptationEnum::FixWidth)
        byWidth = !(RX / a > RY);
    else
        byWidth = RY / a < RX;
    // Take a 1080x1920 reference and a rule other than FixWidth. A 1080x2400 screen has RY / a =
    // 864, below 1080, so width decides and the result is {0, 1, 12}. A 1080x1440 screen gives
    // 1440, so height decides and the result is {1, 1.333, 9.6}.
    if (byWidth) return {0.0f, RX / W, (a * RX) / 200.0f};
    return {1.0f, RY / H, RY / 200.0f};
}

void TQDirector::_calculateScreenAdaptation() {
    const auto screen = Platform::Screen();
    Fit f = CalculateScreenAdaptation(m_EngineConfig->ScreenAdaptationEnum(),
                                      m_EngineConfig->ReferenceResolution(), screen.width,
                                      screen.height);
    // The camera size is only stored here, since start-up runs before the first scene loads;
    // _onActiveSceneChanged applies it to every camera it binds.
    m_MatchWidthOrHeight = f.matchWidthOrHeight;
    m_UIScale = f.uiScale;
    m_CameraSize = f.cameraSize;
    TQScreenFit::Publish({m_EngineConfig->ReferenceResolution(), m_MatchWidthOrHeight, m_UIScale});
}

void TQDirector::_createUICanvas() {
    auto prefab = Prefab::LoadResource("TQUICanvas");
    if (!prefab)
        throw ContentError({"TQUICanvas.prefab.json"},
                           "TQDirector: no UI canvas resource \"TQUICanvas\"");
    GameObject* go = prefab->Instantiate(nullptr);
    auto* canvas = go->GetComponent<TQUICanvas>();
    if (!canvas) {
        // The instance is destroyed before the throw so that no unusable canvas object is left
        // behind.
        GameObject::DestroyImmediate(go);
        throw ContentError({"TQUICanvas.prefab.json"},
                           "TQDirector: the root has no TQUICanvas component");
    }
    // One canvas serves all scenes, so it must survive scene loads; only its camera changes with
    // the scene.
    GameObject::DontDestroyOnLoad(go);
    m_TQUICanvas = canvas;
    canvas->init();
}

void TQDirector::_onActiveSceneChanged(const Scene& /*cur*/, const Scene& next) {
    m_curScene = next;
    GameObject* camGo = GameObject::FindWithTag("MainCamera");
    Camera* camera = camGo ? camGo->GetComponent<Camera>() : nullptr;
    if (!camera) {
        // Every scene needs one; without it there is nothing to bind.
        Log::Error(Cat("TQDirector: scene '", next.name, "' has no camera tagged \"MainCamera\""));
        // Drops the previous scene's camera so that MainCamera() does not keep referring to it.
        m_MainCamera.Reset();
    } else {
        // Scene sprites get pointer events through a 2D raycaster; one the scene brings keeps
        // its own settings.
        if (m_EngineConfig->UIEventSystem() && !camGo->GetComponent<Physics2DRaycaster>())
            camGo->AddComponent<TQ2DRaycaster>()->SetMaxRayIntersections(32);
        m_MainCamera = camera;
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(m_CameraSize);
        if (TQUICanvas* canvas = GetTQUICanvas()) canvas->SetCamera(camera);
        // The far plane is a distance from the camera, while CameraFar is treated as a z position.
        // With CameraFar 100 and CameraPosZ -10 the distance is 110.
        camera->SetFarClipPlane(m_EngineConfig->CameraFar() - m_EngineConfig->CameraPosZ);
        Vector3 p = camGo->transform()->position();
        camGo->transform()->SetPosition({p.x, p.y, m_EngineConfig->CameraPosZ});
    }
    // Runs last, so handlers see the new scene and its bound camera. It also runs when no camera
    // was found, so they must allow for a null MainCamera().
    if (!SceneIsReadyMethod().Empty()) SceneIsReadyMethod().Invoke();
}

// The reference is held as a plain Component, and the cast is valid because only a Camera is ever
// assigned to it. The two getters below work the same way.
Camera* TQDirector::MainCamera() const {
    return static_cast<Camera*>(m_MainCamera.Get());
}

Tolq::TQInputModule* TQDirector::TQInputModule() const {
    return static_cast<Tolq::TQInputModule*>(m_TQInputModule.Get());
}

TQUICanvas* TQDirector::GetTQUICanvas() const {
    return static_cast<TQUICanvas*>(m_TQUICanvas.Get());
}

void TQDirector::LoadScene(const std::string& sceneName) {
    SceneManager::LoadScene(sceneName);
}

// Routines run on the persistent host, so a scene change does not end them. Without a host nothing
// starts and the handle is 0.
RoutineHandle TQDirector::StartRoutine(Routine routine, std::string_view methodName) {
    return m_Root ? m_Root->StartRoutine(std::move(routine), methodName) : 0;
}

void TQDirector::StopRoutine(RoutineHandle routine) {
    if (m_Root) m_Root->StopRoutine(routine);
}

void TQDirector::StopRoutine(std::string_view mathodName) {
    if (m_Root) m_Root->StopRoutine(mathodName);
}

// The audio manager goes first (its sounds may still unschedule), the bus last. Each clears
// its SP() as it goes.
TQDirector::~TQDirector() {
    m_Audio.reset();
    m_Schedule.reset();
    m_Events.reset();
}

void TQDirector::Release() {
    // The engine destroyed the host objects already.
    s_instance = nullptr;
    // The published fit and the handler lists are static and would outlive the director, so they
    // are cleared here to keep old handlers out of a later Initialize.
    TQScreenFit::Clear();
    g_director.reset();
    SceneIsReadyMethod().Clear();
    EscapeButtonMethod().Clear();
}

// The comma expression makes the registration the initializer of a static bool, so it happens
// during static initialization without an explicit call.
const bool TQDirector::s_registered =
    (EngineLoop::RegisterSubsystem(
         {"TQDirector", &TQDirector::Initialize, &TQDirector::Release, &TQDirector::Release}),
     true);

// ---- the host component ----

void TQDirector::TQDirectorGo::LateUpdate() {
    // Relies on _init having installed all three managers, as none is checked for null. Escape
    // handlers run after the managers' updates for the frame.
    TQEventManager::SP()->Update();
    TQSchedule::SP()->Update(Time::deltaTime());
    TQAudioManager::SP()->Update();
    checkEscapeButton();
}

void TQDirector::TQDirectorGo::checkEscapeButton() {
    // Escape is also the phone's back key.
    const bool escapeDown = Input::GetKeyDown(KeyCode::Escape);
    if (escapeDown && !EscapeButtonMethod().Empty()) EscapeButtonMethod().Invoke();
}

void TQDirector::TQDirectorGo::OnApplicationPause(bool pause) {
    // An event goes out only when focus and pause agree. Focused but paused, or unfocused but
    // running, sends nothing.
    const bool focus = EngineLoop::Get().HasFocus();
    if (focus && !pause)
        TQEventManager::SP()->ExecuteEvent(Application_EnterForeground, Args{});
    else if (!focus && pause)
        TQEventManager::SP()->ExecuteEvent(Application_EnterBackground, Args{});
}

void TQDirector::TQDirectorGo::OnApplicationQuit() {
    // Quitting sends the same event as going to the background, so a handler for it covers both
    // cases.
    TQEventManager::SP()->ExecuteEvent(Application_EnterBackground, Args{});
}

}  // namespace Tolq

TOLQ_COMPONENT(Tolq::TQDirector::TQDirectorGo, "TQDirectorGo") {}
