#pragma once
// Multicast callback: the game's notifications (hand events, kill count) are lists of listeners.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

template <class... Args>
class Signal {
public:
    using Listener = std::function<void(Args...)>;

    /// Returns an id for Remove.
    int Add(Listener listener) {
        // Shared, so that Invoke can keep a listener alive without copying what it captured.
        listeners_.push_back(
            {++lastId_, listener ? std::make_shared<const Listener>(std::move(listener)) : nullptr});
        return lastId_;
    }
    void Remove(int id) {
        for (auto& l : listeners_)
            if (l.id == id) l.fn = nullptr;
    }
    void Clear() {
        if (invoking_ > 0)
            for (auto& l : listeners_) l.fn = nullptr;
        else
            listeners_.clear();
    }
    bool Empty() const {
        for (auto& l : listeners_)
            if (l.fn) return false;
        return true;
    }
    /// Listeners added during Invoke are not called until the next Invoke.
    void Invoke(Args... args) {
        ++invoking_;
        size_t count = listeners_.size();
        for (size_t i = 0; i < count && i < listeners_.size(); ++i) {
            if (listeners_[i].fn) {
                const std::shared_ptr<const Listener> fn = listeners_[i].fn;  // a listener may remove itself
                (*fn)(args...);
            }
        }
        // Removed entries are dropped by the outermost Invoke only, so nested ones keep their indices.
        if (--invoking_ == 0) std::erase_if(listeners_, [](const Entry& e) { return !e.fn; });
    }
    void operator()(Args... args) { Invoke(args...); }

private:
    struct Entry {
        int id;
        std::shared_ptr<const Listener> fn;
    };
    std::vector<Entry> listeners_;
    int lastId_ = 0;
    int invoking_ = 0;
};
