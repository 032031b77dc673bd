#pragma once
// The music and the ambiences: long sounds that loop.
#include "Synth.h"

namespace GenAudio {

// The background tune; loops without a seam.
Buffer Bgm();

// Ambiences, 8 s loops meant to sit quietly under a level.
Buffer NightStreet();
Buffer Rain();
Buffer Room();
Buffer Park();

}  // namespace GenAudio
