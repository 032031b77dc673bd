/*
 * Maps a module and class name to a function that makes the launch object; a later registration of
 * the same pair replaces the earlier one.
 */
#include <map>

#include "framework/director/TQLaunchApp.h"

namespace Tolq {

namespace {
// Built on first use, so static initializers in other sources can register in any order.
std::map<std::pair<std::string, std::string>, TQClassFactory::Maker>& Makers() {
    static std::map<std::pair<std::string, std::string>, TQClassFactory::Maker> m;
    return m;
}
}  // namespace

void TQClassFactory::Register(const std::string& module, const std::string& className,
                              Maker maker) {
    Makers()[{module, className}] = std::move(maker);
}

std::unique_ptr<TQLaunchApp> TQClassFactory::Create(const std::string& module,
                                                    const std::string& className) {
    auto it = Makers().find({module, className});
    if (it == Makers().end() || !it->second) return nullptr;
    return it->second();
}

}  // namespace Tolq
