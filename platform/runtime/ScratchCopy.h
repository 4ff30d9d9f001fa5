#pragma once
// A copy of a list for a walk that must not see the list change under it (listeners that add
// listeners, render hooks that move children). Walks may nest: each depth of nesting has its
// own vector, kept with its capacity after the walk, so that once the lists have been seen a
// walk allocates nothing. One stack of vectors per thread and element type.
#include <cstddef>
#include <memory>
#include <vector>

namespace platform {

template <class T>
class ScratchCopy {
public:
    // An empty list of this depth, to be filled by the walk's owner.
    ScratchCopy() {
        Stack& s = stack();
        if (s.depth == s.levels.size()) s.levels.push_back(std::make_unique<std::vector<T>>());
        list_ = s.levels[s.depth++].get();
    }
    template <class Range>
    explicit ScratchCopy(const Range& from) : ScratchCopy() {
        list_->assign(from.begin(), from.end());
    }
    ~ScratchCopy() {
        list_->clear();
        --stack().depth;
    }
    ScratchCopy(const ScratchCopy&) = delete;
    ScratchCopy& operator=(const ScratchCopy&) = delete;

    const std::vector<T>& list() const { return *list_; }
    std::vector<T>& list() { return *list_; }

private:
    struct Stack {
        std::vector<std::unique_ptr<std::vector<T>>> levels;  // one per depth; the vectors never move
        size_t depth = 0;
    };
    static Stack& stack() {
        thread_local Stack s;
        return s;
    }
    std::vector<T>* list_;
};

}  // namespace platform
