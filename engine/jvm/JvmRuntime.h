#pragma once
// The Java bridge on an embedded JVM through JNI: the code a phone build runs, here hosted by an
// OpenJDK inside the process. One JVM per process: the first start fixes its class path.
#include <memory>
#include <string>
#include <vector>

#include "engine/java/JavaBridge.h"

namespace Tolq::Engine::Java {

// Starts the JVM (first call) with the engine's bridge classes and classPath, and returns its
// runtime; later calls return the same runtime and ignore classPath. Throws JavaError when no JVM
// can be started.
std::shared_ptr<Runtime> StartJvm(const std::vector<std::string>& classPath);

// The jar of the engine's bridge classes, as built.
std::string BridgeJarPath();

}  // namespace Tolq::Engine::Java
