#pragma once
// A data asset holding a list of live objects that register themselves while they exist, so other
// components can walk them without holding references. Add never makes a second equal entry; the
// set does not own its entries, which stay until somebody removes them. When the asset is loaded
// with StartCleared set, the list starts empty.
//
// Walking the set with a range-for while it changes ends the walk with std::logic_error; callers
// that remove entries while walking go by index, from the end. Positions outside 0..Count()-1 throw
// std::out_of_range.
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/assets/Asset.h"

namespace Pellucor::Quarnvane {

template <class T>
class RuntimeSet : public Engine::Asset {
public:
    bool StartCleared = true;
    // Written by the designer; never read by the game.
    std::string Description;
    std::vector<T> items;

    void Add(const T& item) {
        if (IndexOf(item) >= 0) return;
        items.push_back(item);
        ++version_;
    }
    void Remove(const T& item) {
        auto it = std::find(items.begin(), items.end(), item);
        if (it == items.end()) return;
        items.erase(it);
        ++version_;
    }
    void RemoveAt(int index) {
        Check(index);
        items.erase(items.begin() + index);
        ++version_;
    }
    void Clear() {
        items.clear();
        ++version_;
    }
    int Count() const { return static_cast<int>(items.size()); }
    int IndexOf(const T& item) const {
        auto it = std::find(items.begin(), items.end(), item);
        return it == items.end() ? -1 : static_cast<int>(it - items.begin());
    }
    // Setting an entry does not check for duplicates.
    T& operator[](int index) {
        Check(index);
        return items[static_cast<std::size_t>(index)];
    }
    const T& operator[](int index) const {
        Check(index);
        return items[static_cast<std::size_t>(index)];
    }

    // Load hook.
    void OnAssetLoaded() override {
        if (StartCleared) Clear();
    }

    // Entries that refer to scene objects are not authored.
    template <class V>
    void Fields(V& v) {
        v("StartCleared", StartCleared);
        v("Description", Description);
        if constexpr (!std::is_pointer_v<T>) v("items", items);
    }

    // Enumeration in list order.
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        Iterator() = default;
        Iterator(const RuntimeSet* set, std::size_t index)
            : set_(set), index_(index), version_(set->version_) {}
        reference operator*() const {
            CheckVersion();
            return set_->items[index_];
        }
        pointer operator->() const { return &**this; }
        Iterator& operator++() {
            CheckVersion();
            ++index_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator old = *this;
            ++*this;
            return old;
        }
        bool operator==(const Iterator& other) const {
            CheckVersion();
            return index_ == other.index_;
        }

    private:
        void CheckVersion() const {
            if (set_ && set_->version_ != version_)
                throw std::logic_error("Collection was modified; enumeration operation may not execute.");
        }
        const RuntimeSet* set_ = nullptr;
        std::size_t index_ = 0;
        unsigned long version_ = 0;
    };
    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, items.size()); }

private:
    void Check(int index) const {
        if (index < 0 || index >= Count()) throw std::out_of_range("RuntimeSet index out of range");
    }
    unsigned long version_ = 0;
};

}  // namespace Pellucor::Quarnvane
