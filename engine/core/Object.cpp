/*
 * Gives each object a rising id and a shared control block that outlives it.
 */
#include "engine/core/Object.h"

namespace Tolq::Engine {

namespace {
std::int64_t g_nextId = 1;
}

Object::Object() : control_(std::make_shared<ObjectControl>()), id_(g_nextId++) {
    control_->object = this;
}

Object::~Object() {
    // Every ObjectRef still holding the block now reads null.
    control_->object = nullptr;
}

}  // namespace Tolq::Engine
