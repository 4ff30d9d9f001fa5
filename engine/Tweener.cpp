#include "kestrune/engine/Tweener.h"

#include <stdexcept>

namespace kestrune {

Tweener::~Tweener() {
    // Unlinks one by one: a long chain of owning links would otherwise be destroyed recursively,
    // and the tweens would keep pointing at a dead owner.
    std::shared_ptr<Tween> t = std::move(_tween);
    while (t) {
        t->_parent = nullptr;
        t->_prev = nullptr;
        t->active = false;
        std::shared_ptr<Tween> next = std::move(t->_next);
        t = std::move(next);
    }
}

std::shared_ptr<Tween> Tweener::addTween(std::shared_ptr<Tween> t, bool start) {
    if (t->_parent) throw std::runtime_error("Cannot add a Tween object more than once.");
    t->_parent = this;
    t->_listing = ++_listings;
    t->_next = _tween;
    if (_tween) _tween->_prev = t.get();
    _tween = t;
    if (start) {
        t->start();
    } else {
        t->active = false;
    }
    return t;
}

std::shared_ptr<Tween> Tweener::removeTween(std::shared_ptr<Tween> t) {
    if (t->_parent != this) throw std::runtime_error("Core object does not contain Tween.");
    if (t->_next) t->_next->_prev = t->_prev;
    if (t->_prev) {
        t->_prev->_next = t->_next;
    } else {
        _tween = t->_next;
    }
    t->_prev = nullptr;
    t->_next.reset();
    t->_parent = nullptr;
    t->active = false;
    return t;
}

void Tweener::clearTweens() {
    std::shared_ptr<Tween> t = _tween;
    while (t) {
        std::shared_ptr<Tween> next = t->_next;
        removeTween(t);
        t = std::move(next);
    }
}

void Tweener::updateTweens() {
    // A callback may unlist the tween the walk would go to next, or move it to another owner; a
    // walk along the live links would then stop early or run through the other owner's list.
    // The walk therefore goes over the tweens listed at its start and passes over those that are
    // no longer in this list in the same stay. Tweens listed during the walk wait for the next.
    auto self = weak_from_this().lock();
    std::vector<Listed> walk = std::move(_walk);
    walk.clear();
    for (const std::shared_ptr<Tween>* t = &_tween; *t; t = &(*t)->_next)
        walk.push_back({*t, (*t)->_listing});

    auto stillListed = [this](const Listed& e) {
        return e.tween->_parent == this && e.tween->_listing == e.listing;
    };
    for (const Listed& e : walk) {
        if (!stillListed(e) || !e.tween->active) continue;
        e.tween->update();
        // An "update" listener that cancelled the tween has ended its run without an event.
        if (e.tween->_finish && stillListed(e)) e.tween->finish();
    }
    walk.clear();
    _walk = std::move(walk);
}

}  // namespace kestrune
