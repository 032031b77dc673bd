#pragma once
// Beside a UI text: shows the text of m_Key in the device language (TQLang). It picks the text
// when it wakes, when its key is set, and when it is enabled after the tables were read again.
// Code that writes the text itself takes the label over: from then on only SetKey relabels it,
// so a panel that fills a label at run time is never overwritten by the authored key.
#include <string>

#include "engine/core/Component.h"

namespace Tolq {

class TQLangText : public Engine::Component {
public:
    std::string m_Key;  // as authored; SetKey changes it and relabels at once

    const std::string& Key() const { return m_Key; }
    void SetKey(std::string key);

    void Awake() override;
    void OnEnable() override;

private:
    void Apply(bool takeBack);

    std::string m_Shown;  // what this component last put on the text
    int m_Revision = -1;
};

}  // namespace Tolq
