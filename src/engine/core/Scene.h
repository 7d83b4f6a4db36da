#pragma once
// A loaded scene: a named set of root objects.
#include <string>
#include <vector>

namespace Engine {

class GameObject;

class Scene {
public:
    const std::string& name() const { return name_; }
    int handle() const { return handle_; }
    bool isLoaded() const { return loaded_; }
    // Roots in order, without objects that are waiting to be destroyed.
    std::vector<GameObject*> GetRootGameObjects() const;
    int rootCount() const { return static_cast<int>(roots_.size()); }

private:
    friend class SceneManager;
    friend class GameObject;
    friend class Runtime;
    friend class Transform;
    Scene(std::string n, int h) : name_(std::move(n)), handle_(h) {}

    std::string name_;
    int handle_;
    bool loaded_ = false;    // built and activated
    bool building_ = false;  // objects created now wake when the scene activates
    bool unloading_ = false;
    std::vector<GameObject*> roots_;
};

}  // namespace Engine
