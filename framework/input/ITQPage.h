#pragma once
// What a page indicator drives: a view that can show a page.
namespace Tolq {

class ITQPage {
public:
    virtual ~ITQPage() = default;
    virtual void ShowPage(int index) = 0;
};

}  // namespace Tolq
