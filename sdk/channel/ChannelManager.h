#pragma once
// Distribution channels: the plug-in names the store channel; its row in the platform table names
// the channel's platform class and its table of scene adjustments. ChannelLink components resolve
// their entry id against that table when they start: replace the object by a resource, or add a
// component that receives the entry's extra values. Classes are found by name only among the
// game's own registered classes (platforms here, components in the component registry).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Singleton.h"
#include "framework/data/TQCfgManagers.h"

namespace Game {

struct ChannerlPlatformVo : Tolq::ITabItemWith1Key<std::string> {
    std::string Name, ClassName, ChannelCfgPath;
    std::string GetKey1() const override { return Name; }
    static std::vector<std::shared_ptr<ChannerlPlatformVo>> ReadAll(const Tolq::TQTextAsset& text);
};

struct ChannelInfoVo : Tolq::ITabItemWith1Key<int> {
    int ID = 0;
    int Type = -1;  // 1 replace by a resource, 0 add a component, anything else nothing
    std::string Info;
    std::map<std::string, std::string> Others;
    int GetKey1() const override { return ID; }
    static std::vector<std::shared_ptr<ChannelInfoVo>> ReadAll(const Tolq::TQTextAsset& text);
};

class ChannerlPlatformVoCfgMgr
    : public Tolq::CCfg1KeyMgrTemplate<ChannerlPlatformVoCfgMgr, std::string, ChannerlPlatformVo> {
public:
    void Clear() { m_ItemTable.clear(); }
};

class ChannelInfoVoCfgMgr
    : public Tolq::CCfg1KeyMgrTemplate<ChannelInfoVoCfgMgr, int, ChannelInfoVo> {
public:
    void Clear() { m_ItemTable.clear(); }
};

// Receives the entry's extra values when the channel adds the component.
class IChannelLink {
public:
    virtual ~IChannelLink() = default;
    virtual void ChannelLink(const std::map<std::string, std::string>& others) = 0;
};

class ChannelPlatform {
public:
    virtual ~ChannelPlatform() = default;
    virtual void VerifiedInfo() {}

    // The game's platform classes by name.
    using Factory = std::function<std::unique_ptr<ChannelPlatform>()>;
    static void Register(std::string name, Factory factory);
    static std::unique_ptr<ChannelPlatform> Create(const std::string& name);
};

class DefualtPlatform : public ChannelPlatform {};

class Oppo : public ChannelPlatform {
public:
    void VerifiedInfo() override;
};

class ChannelManager : public Tolq::TQSingleton<ChannelManager> {
public:
    static ChannelPlatform* Platform() { return s_Platform.get(); }
    static std::string ChannelName();

    // Once at launch, after the plug-in SDK started.
    void Init(const std::string& platformPath);
    // Adjusts data (the scene object) by the channel's entry for id.
    void Awake(int id, Tolq::Engine::GameObject* data);

    // The row the channel uses (after Init).
    const ChannerlPlatformVo* Row() const { return m_Row.get(); }
    // Its engine reset and shutdown hooks (ChannelManager.cpp): no tables, no platform.
    struct Lifecycle;

private:
    static inline std::unique_ptr<ChannelPlatform> s_Platform;
    std::shared_ptr<const ChannerlPlatformVo> m_Row;
};

class ChannelLink : public Tolq::Engine::Component {
public:
    int ID = 0;
    Tolq::Engine::ObjectRef<Tolq::Engine::GameObject> Go;
    void Awake() override;
};

}  // namespace Game

// Makes a platform class creatable by its name in the channel table.
#define TOLQ_CHANNEL_PLATFORM(Type, Name)                          \
    static const bool TOLQ_CAT(tolq_channel_platform_, __LINE__) = \
        (::Game::ChannelPlatform::Register(Name, [] { return std::make_unique<Type>(); }), true)
