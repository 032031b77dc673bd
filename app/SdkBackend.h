#pragma once
// Chooses what answers the plug-in's Java calls: the C++ desktop plug-in, an embedded JVM with
// the plug-in's jars, or nothing (ads off, as on a platform without Java).
#include "app/CommandLine.h"

namespace TolqApp {

// --sdk, else the build setting "sdkBackend", else desktop. A JVM that does not start is logged
// and the game runs without a plug-in.
void StartSdkBackend(const Options& o);

}  // namespace TolqApp
