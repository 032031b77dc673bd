/*
 * Adapts the game to its sales channel through tables. Init picks the channel's row, which names
 * both a second table of entries and a platform class, and creates that class from a registry of
 * factories. ChannelLink components in scenes then pass their entry ID to the manager, which
 * either swaps an object for a prefab or adds a component to it. Init has to come before those
 * links wake, because they look up their entries in the table it loads.
 */
#include "sdk/channel/ChannelManager.h"

#include <tuple>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneData.h"
#include "engine/core/Transform.h"
#include "framework/data/TQTableReader.h"
#include "sdk/plugin/TQPluginSDK.h"

namespace Game {

using namespace Tolq;

std::vector<std::shared_ptr<ChannerlPlatformVo>> ChannerlPlatformVo::ReadAll(
    const TQTextAsset& text) {
    return ReadTable<ChannerlPlatformVo>(
        text, std::make_tuple(Field("Name", &ChannerlPlatformVo::Name),
                              Field("ClassName", &ChannerlPlatformVo::ClassName),
                              Field("ChannelCfgPath", &ChannerlPlatformVo::ChannelCfgPath)));
}

std::vector<std::shared_ptr<ChannelInfoVo>> ChannelInfoVo::ReadAll(const TQTextAsset& text) {
    return ReadTable<ChannelInfoVo>(
        text, std::make_tuple(Field("ID", &ChannelInfoVo::ID), Field("Type", &ChannelInfoVo::Type),
                              Field("Info", &ChannelInfoVo::Info),
                              Field("Others", &ChannelInfoVo::Others)));
}

namespace {
// A local static is built on first use, so a class can register before any other code here has
// run.
std::map<std::string, ChannelPlatform::Factory, std::less<>>& platforms() {
    static std::map<std::string, ChannelPlatform::Factory, std::less<>> m;
    return m;
}
}  // namespace

// Registering a name twice keeps the later factory.
void ChannelPlatform::Register(std::string name, Factory factory) {
    platforms()[std::move(name)] = std::move(factory);
}

// An unknown name gives a null pointer, which ChannelManager::Init logs.
std::unique_ptr<ChannelPlatform> ChannelPlatform::Create(const std::string& name) {
    auto it = platforms().find(name);
    return it == platforms().end() ? nullptr : it->second();
}

void Oppo::VerifiedInfo() {
    // Sent by name through the general plug-in. Without that plug-in nothing happens, and no
    // result is returned here.
    if (auto* other = TQPluginSDKMgr::TQOtherSDKPlugin())
        other->CustomMethod("OppoGameCenter", "DoGetVerifiedInfo");
}

std::string ChannelManager::ChannelName() {
    return TQPluginSDKMgr::ChannelName();
}

void ChannelManager::Init(const std::string& platformPath) {
    auto* platformsTable = ChannerlPlatformVoCfgMgr::SP();
    InitOrLog(*platformsTable, TQTextAsset::Load(platformPath));
    const std::string name = ChannelName();
    m_Row = platformsTable->GetConfig(name);
    // A channel without a row of its own shares the "default" row. If that is missing too, Init
    // stops before it loads entries or creates a platform.
    if (!m_Row) m_Row = platformsTable->GetConfig("default");
    if (!m_Row) {
        Log::Error(Cat(platformPath, ": no row for channel \"", name, "\" and no \"default\" row"));
        return;
    }
    InitOrLog(*ChannelInfoVoCfgMgr::SP(), TQTextAsset::Load(m_Row->ChannelCfgPath));
    s_Platform = ChannelPlatform::Create(m_Row->ClassName);
    if (!s_Platform)
        Log::Error(Cat(platformPath, ": channel \"", m_Row->Name, "\" names the platform class \"",
                       m_Row->ClassName, "\", which the game does not have"));
}

// Applies one table entry to an object. A missing entry, a missing object or an empty Info quietly
// leaves the scene as it is, and so does a Type other than 0 or 1.
void ChannelManager::Awake(int id, Engine::GameObject* data) {
    auto entry = ChannelInfoVoCfgMgr::SP()->GetConfig(id);
    if (!entry || !data || entry->Info.empty()) return;
    if (entry->Type == 1) {
        auto prefab = Engine::Prefab::LoadResource(entry->Info);
        // Checked before anything is changed, so the original object stays in place when the
        // prefab cannot be found.
        if (!prefab) {
            Log::Error(Cat("Channel entry ", id, ": no object resource \"", entry->Info, "\""));
            return;
        }
        // The new object goes under the same parent, or under none when the old one had no parent.
        // Only the parent is passed on, and it is read before the old object is destroyed.
        auto* parent = data->transform()->parent();
        prefab->Instantiate(parent ? parent->gameObject() : nullptr);
        Engine::GameObject::Destroy(data);
    } else if (entry->Type == 0) {
        const auto* type = Engine::ComponentRegistry::Find(entry->Info);
        if (!type || !type->factory) {
            Log::Error(Cat("Channel entry ", id, ": no component class \"", entry->Info, "\""));
            return;
        }
        auto* added = data->AddComponentPtr(type->factory());
        // Others reaches only components that implement IChannelLink; for the rest, adding them is
        // all that happens.
        if (auto* link = dynamic_cast<IChannelLink*>(added)) link->ChannelLink(entry->Others);
    }
}

struct ChannelManager::Lifecycle {
    // The channel's tables are read again by the next Init.
    static void Reset() {
        if (auto* t = ChannerlPlatformVoCfgMgr::Existing()) t->Clear();
        if (auto* t = ChannelInfoVoCfgMgr::Existing()) t->Clear();
        if (auto* m = Existing()) m->m_Row.reset();
        // The platform is static and not part of the manager instance, so it has to be released
        // separately, even when no manager exists.
        s_Platform.reset();
    }
    // The manager and its tables are services, freed before this.
    static void Shutdown() { s_Platform.reset(); }
};

void ChannelLink::Awake() {
    auto* target = Go.Get();
    // Without a target in Go the link acts on its own object. An entry of Type 1 then destroys the
    // very object this component sits on, so keep this call last.
    ChannelManager::SP()->Awake(ID, target ? target : gameObject());
}

}  // namespace Game

TOLQ_SUBSYSTEM("ChannelManager", nullptr, &Game::ChannelManager::Lifecycle::Reset,
               &Game::ChannelManager::Lifecycle::Shutdown);
// The strings are what the ClassName column is compared with, letter for letter, so a changed
// spelling here needs the same change in the table.
TOLQ_CHANNEL_PLATFORM(Game::DefualtPlatform, "DefualtPlatform");
TOLQ_CHANNEL_PLATFORM(Game::Oppo, "Oppo");

TOLQ_COMPONENT(Game::ChannelLink, "ChannelLink") {
    t.Field("ID", &Game::ChannelLink::ID);
    t.Field("Go", &Game::ChannelLink::Go);
}
