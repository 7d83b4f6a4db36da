#pragma once
// Registration lists of engine systems: each live object once, in registration order.
#include <algorithm>
#include <vector>

namespace Engine {

template <class T>
void AddUnique(std::vector<T*>& list, T* item) {
    if (item && std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

template <class T>
void RemoveAll(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace Engine
