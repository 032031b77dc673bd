#pragma once
// Tags of the UI events. Two of them carry no "TQ" prefix; publishers everywhere use these texts.
namespace Tolq {

struct TQUIEvent {
    static constexpr const char* UICreate = "TQUICreate";        // [id]: load, do not show
    static constexpr const char* UIShow = "TQUIShow";            // [id]: show, load first if needed
    static constexpr const char* UIHide = "TQUIHide";            // [id]
    static constexpr const char* UIDestory = "TQUIDestory";      // [id]: throw the view away
    static constexpr const char* UIDestoryAll = "UIDestoryAll";  // no arguments read
    static constexpr const char* UIAddCanvas = "TQUIAddCanvas";  // [view]: the canvas adopts it
    static constexpr const char* UIRemoveCanvas =
        "UIRemoveCanvas";                                      // [view]: the canvas forgets it
    static constexpr const char* UIUserData = "TQUIUserData";  // [id, value]
};

}  // namespace Tolq
