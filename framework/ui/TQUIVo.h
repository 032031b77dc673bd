#pragma once
// One record of the panel registry: id, view resource, draw order inside the UI canvas.
#include <cstdint>
#include <memory>
#include <string>

namespace Tolq {

class TQUIVo {
public:
    static std::shared_ptr<TQUIVo> Create(std::int32_t uiid, std::string url, std::int32_t order,
                                          bool isLink) {
        return std::shared_ptr<TQUIVo>(new TQUIVo(uiid, std::move(url), order, isLink));
    }

    std::int32_t UIID;
    std::string Url;     // resource path of the view's object tree ("Prefab/GameUI")
    std::int32_t Order;  // larger draws in front
    bool IsLink;

private:
    TQUIVo(std::int32_t uiid, std::string url, std::int32_t order, bool isLink)
        : UIID(uiid), Url(std::move(url)), Order(order), IsLink(isLink) {}
};

}  // namespace Tolq
