#pragma once
// Resources addressed by path without extension ("Configs/LevelCfg", "Prefab/GameUI", "BGM"),
// mapped to the one file under the resource root with that stem. Paths that would leave the root
// are refused.
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Tolq::Engine {

class Resources {
public:
    static void SetRoot(const std::filesystem::path& root);
    static const std::filesystem::path& Root();

    // A resource path is relative, uses '/', and has no empty, "." or ".." component.
    static bool IsSafePath(std::string_view path);

    // The file for a resource path, trying the extensions in order (".png", ".scene.json", ...).
    static std::optional<std::filesystem::path> Find(std::string_view path,
                                                     std::initializer_list<std::string_view> exts);
    static bool Exists(std::string_view path);
    // Text resources: .json, .txt or .bytes (bytes as they are). Empty when missing or refused.
    static std::optional<std::string> LoadText(std::string_view path);
    // Every resource path below a folder ("Audio"; "" for all) with the given extension.
    static std::vector<std::string> List(std::string_view folder, std::string_view ext);

    // Typed resources, loaded once and shared: T provides
    //   static std::shared_ptr<T> LoadFromFile(const std::string& path, const
    //   std::filesystem::path& file);
    // and is looked up with the extensions T::kExtensions.
    template <class T>
    static std::shared_ptr<T> Load(std::string_view path) {
        auto key = std::make_pair(std::type_index(typeid(T)), std::string(path));
        if (auto cached = CacheGet(key)) return std::static_pointer_cast<T>(cached);
        auto file = FindIn(path, T::kExtensions);
        if (!file) return nullptr;
        std::shared_ptr<T> res = T::LoadFromFile(std::string(path), *file);
        if (res) CachePut(key, res);
        return res;
    }
    static void ClearCache();
    // Re-reads the folder listing (tools and tests that write resources).
    static void Rescan();

    static std::string ReadFile(const std::filesystem::path& file);

private:
    using Key = std::pair<std::type_index, std::string>;
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return k.first.hash_code() ^ std::hash<std::string>()(k.second);
        }
    };
    template <class Exts>
    static std::optional<std::filesystem::path> FindIn(std::string_view path, const Exts& exts) {
        for (std::string_view e : exts)
            if (auto f = Find(path, {e})) return f;
        return std::nullopt;
    }
    static std::shared_ptr<void> CacheGet(const Key& k);
    static void CachePut(const Key& k, std::shared_ptr<void> v);
};

}  // namespace Tolq::Engine
