/*
 * Maps extensionless resource paths to files through an index of the root folder, and keeps loaded
 * resources in a cache keyed by type and path. The index is built lazily: SetRoot and Rescan just
 * mark it stale, and the next Find, Exists or List scans again. Index and cache share one static
 * Db, and its mutex is held for each lookup or change, but not while a file is read.
 */
#include "engine/core/Resources.h"

#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/ContentError.h"
#include "engine/core/Log.h"

namespace Tolq::Engine {

namespace fs = std::filesystem;

namespace {
struct Db {
    fs::path root = "assets/Resources";
    bool scanned = false;
    // stem ("Prefab/GameUI") → files with that stem, by full extension (".prefab.json")
    std::map<std::string, std::map<std::string, fs::path>, std::less<>> files;
    std::recursive_mutex mutex;
    // The type is part of the key, so one path can be cached as several resource types, and the
    // void pointer can be cast back to the type it was stored as.
    std::unordered_map<std::pair<std::type_index, std::string>, std::shared_ptr<void>,
                       std::function<std::size_t(const std::pair<std::type_index, std::string>&)>>
        cache{64, [](const std::pair<std::type_index, std::string>& k) {
                  return k.first.hash_code() ^ std::hash<std::string>()(k.second);
              }};
};
Db& D() {
    static Db db;
    return db;
}

void Scan(Db& db) {
    db.files.clear();
    // Set before the folder check, so a missing root is logged once and gives an empty index until
    // SetRoot or Rescan asks for another scan.
    db.scanned = true;
    std::error_code ec;
    if (!fs::is_directory(db.root, ec)) {
        Log::Error(Cat("Resources: folder '", db.root.string(), "' does not exist"));
        return;
    }
    const auto opts = fs::directory_options::follow_directory_symlink;
    // The error_code overloads keep the walk from throwing when a folder cannot be opened or
    // advanced; the loop ends there and keeps the files found so far.
    for (auto it = fs::recursive_directory_iterator(db.root, opts, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        // Lexically: resolving links would place linked files outside the root.
        fs::path rel = it->path().lexically_relative(db.root);
        std::string relStr = rel.generic_string();
        auto slash = relStr.rfind('/');
        // Splits at the first dot of the file name, ignoring dots in folder names. For
        // "Prefab/GameUI.prefab.json" the slash is at 6 and the dot at 13, giving stem
        // "Prefab/GameUI" and extension ".prefab.json".
        auto dot = relStr.find('.', slash == std::string::npos ? 0 : slash + 1);
        // Files without an extension are left out, as are dot files directly in the root, whose
        // stem would be empty.
        if (dot == std::string::npos || dot == 0) continue;
        db.files[relStr.substr(0, dot)][relStr.substr(dot)] = it->path();
    }
}
}  // namespace

// The cache goes too, since its keys hold resource paths without the root and would otherwise
// return resources from the old one.
void Resources::SetRoot(const fs::path& root) {
    auto& db = D();
    std::lock_guard lock(db.mutex);
    db.root = root;
    db.scanned = false;
    db.cache.clear();
}

const fs::path& Resources::Root() {
    return D().root;
}

bool Resources::IsSafePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.back() == '/') return false;
    // A colon is refused because it can introduce a drive or stream name on Windows.
    if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos ||
        path.find(':') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    while (start <= path.size()) {
        auto slash = path.find('/', start);
        auto part = path.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        // Compares whole components: "a/../b" and "a//b" are refused, while "a..b" passes.
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

// The order of exts decides when several files share a stem. A refused path is logged, a missing
// one is not; both give nullopt.
std::optional<fs::path> Resources::Find(std::string_view path,
                                        std::initializer_list<std::string_view> exts) {
    if (!IsSafePath(path)) {
        Log::Error(Cat("Resources: refused path '", path, "'"));
        return std::nullopt;
    }
    auto& db = D();
    std::lock_guard lock(db.mutex);
    if (!db.scanned) Scan(db);
    auto it = db.files.find(path);
    if (it == db.files.end()) return std::nullopt;
    for (std::string_view e : exts)
        if (auto f = it->second.find(std::string(e)); f != it->second.end()) return f->second;
    return std::nullopt;
}

// True for a file with any extension, so Find may still fail for the ones it is given.
bool Resources::Exists(std::string_view path) {
    if (!IsSafePath(path)) return false;
    auto& db = D();
    std::lock_guard lock(db.mutex);
    if (!db.scanned) Scan(db);
    return db.files.count(path) > 0;
}

std::string Resources::ReadFile(const fs::path& file) {
    // Binary mode keeps line endings and raw bytes unchanged.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError({file.string()}, "cannot be read", "cannot read " + file.string());
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    auto f = Find(path, {".json", ".txt", ".bytes"});
    if (!f) return std::nullopt;
    try {
        return ReadFile(*f);
    } catch (const std::exception& e) {
        Log::Error(Cat("Resources: ", e.what()));
        return std::nullopt;
    }
}

std::vector<std::string> Resources::List(std::string_view folder, std::string_view ext) {
    auto& db = D();
    std::lock_guard lock(db.mutex);
    if (!db.scanned) Scan(db);
    std::vector<std::string> out;
    // An empty folder lists the whole root.
    const std::string prefix = folder.empty() ? std::string() : std::string(folder) + "/";
    // The extension must match in full: ".json" does not list "GameUI.prefab.json". The results
    // are sorted, as the map is.
    for (auto& [stem, exts] : db.files)
        if (stem.rfind(prefix, 0) == 0 && exts.count(std::string(ext))) out.push_back(stem);
    return out;
}

std::shared_ptr<void> Resources::CacheGet(const Key& k) {
    auto& db = D();
    std::lock_guard lock(db.mutex);
    auto it = db.cache.find(k);
    return it == db.cache.end() ? nullptr : it->second;
}

void Resources::CachePut(const Key& k, std::shared_ptr<void> v) {
    auto& db = D();
    std::lock_guard lock(db.mutex);
    db.cache[k] = std::move(v);
}

// Drops the cache's references alone; resources still held elsewhere stay alive, and a later Load
// makes a new copy.
void Resources::ClearCache() {
    auto& db = D();
    std::lock_guard lock(db.mutex);
    db.cache.clear();
}

// Cached resources stay, so a changed file that was already loaded also needs ClearCache.
void Resources::Rescan() {
    auto& db = D();
    std::lock_guard lock(db.mutex);
    db.scanned = false;
}

}  // namespace Tolq::Engine
