/*
 * Gives each object a process-wide unique id and a separately shared liveness flag, which outlives
 * the object so that weak references can still read it.
 */
#include "engine/core/Object.h"

#include <atomic>

namespace Engine {

namespace {
std::atomic<std::uint64_t> nextId{1};
}

Object::Object(std::string objectName)
    : name(std::move(objectName)), id_(nextId++), life_(std::make_shared<Life>()) {}

Object::Object(const Object& other) : name(other.name), id_(nextId++), life_(std::make_shared<Life>()) {}

Object& Object::operator=(const Object& other) {
    name = other.name;  // identity stays
    return *this;
}

Object::~Object() {
    life_->alive = false;
}

}  // namespace Engine
