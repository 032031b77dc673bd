#pragma once
// Inspector annotations for editor-authored fields; they carry data and no run-time behaviour.
#include <string>

namespace Tolq {

// The caption shown for a field.
struct TQFieldLabelAttribute {
    std::string label;
};

// The smallest value the editor accepts for a field.
struct TQMinAttribute {
    float min = 0;
};

}  // namespace Tolq
