/*
 * Owns the class records and indexes them by name and by C++ type. Both maps hold plain pointers
 * into the owned records, so add and clear have to keep all three containers in step. Each record
 * sits behind a unique_ptr, so those pointers stay valid when the vector grows.
 */
#include "kestrune/platform/runtime/ClassRegistry.h"

namespace platform {

void ClassInfo::addStatic(std::string member, std::function<std::any()> read) {
    // Must run before the insertion below, so that a repeated name replaces its reader but is
    // listed only once.
    if (!staticValues.count(member)) staticMembers.push_back(member);
    staticValues[std::move(member)] = std::move(read);
}

std::any ClassInfo::getStatic(const std::string& member) const {
    auto it = staticValues.find(member);
    return it == staticValues.end() ? std::any() : it->second();
}

ClassRegistry& ClassRegistry::instance() {
    static ClassRegistry registry;
    return registry;
}

void ClassRegistry::add(ClassInfo info) {
    auto it = byName_.find(info.name);
    if (it != byName_.end()) {
        // Drops the old type's entry while its key is still known; typeid(void) marks a record
        // without a type, which is not indexed.
        if (it->second->type != typeid(void)) byType_.erase(it->second->type);
        *it->second = std::move(info);
        if (it->second->type != typeid(void)) byType_[it->second->type] = it->second;
        return;
    }
    classes_.push_back(std::make_unique<ClassInfo>(std::move(info)));
    ClassInfo* p = classes_.back().get();
    byName_[p->name] = p;
    if (p->type != typeid(void)) byType_[p->type] = p;
}

const ClassInfo* ClassRegistry::find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

ClassInfo* ClassRegistry::find(std::type_index type) {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const ClassInfo* ClassRegistry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::string ClassRegistry::nameOf(const Object& o) const {
    const ClassInfo* info = find(std::type_index(typeid(o)));
    return info ? info->name : std::string();
}

void ClassRegistry::runStaticInitialisers() {
    // An initialiser must not register a new class, since growing classes_ would invalidate this
    // loop.
    for (auto& c : classes_) {
        if (c->initStatics) c->initStatics();
    }
}

void ClassRegistry::clear() {
    classes_.clear();
    byName_.clear();
    byType_.clear();
}

}  // namespace platform
