/*
 * Looks keys up by string_view without building a string, since the map compares with std::less<>.
 */
#include "kestrune/physics/UserData.h"

namespace physics {

const UserValue& UserData::get(std::string_view key) const {
    // Shared by all missing keys; being static, it keeps the returned reference valid after the
    // call.
    static const UserValue null;
    auto it = values_.find(key);
    return it == values_.end() ? null : it->second;
}

void UserData::remove(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

UserData& UserData::set(const std::string& key, UserValue value) {
    values_.insert_or_assign(key, std::move(value));
    return *this;
}

std::string UserData::getString(std::string_view key, std::string_view fallback) const {
    const auto* text = getIf<std::string>(key);
    return text ? *text : std::string(fallback);
}

}  // namespace physics
