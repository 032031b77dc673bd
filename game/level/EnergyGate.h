#pragma once
// The energy gate of choice dialogues: a choice can end in a loss, and a loss costs energy, so a
// choice dialogue opens only while the player can pay for losing it.
namespace Game {

struct EnergyGate {
    // Below the cost of a loss: shows the energy ads panel and answers false (the dialogue stays
    // closed). Otherwise shows the energy panel when energy is below the max and the panel is not
    // already shown, and answers true (open the dialogue).
    static bool OpenChoiceDialogue();
};

}  // namespace Game
