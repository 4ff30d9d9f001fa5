#pragma once
// The free-form record that bodies and shapes carry for the code that owns them: text keys to a
// small value. A key never written reads as null (std::monostate). A shared_ptr value keeps its
// object alive; a raw platform::Object* is a back reference that does not (use it for the entity
// that owns the body, or the two would keep each other alive).
#include <concepts>
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "kestrune/physics/Vec2.h"
#include "kestrune/platform/runtime/Object.h"

namespace physics {

using UserValue = std::variant<std::monostate, bool, double, std::string, Vec2,
                               std::shared_ptr<platform::Object>, platform::Object*>;

class UserData {
public:
    const UserValue& get(std::string_view key) const;  // std::monostate when never written
    bool has(std::string_view key) const { return values_.find(key) != values_.end(); }
    void remove(std::string_view key);

    UserData& set(const std::string& key, UserValue value);
    UserData& set(const std::string& key, bool value) { return set(key, UserValue(value)); }
    UserData& set(const std::string& key, const char* text) {
        return text ? set(key, UserValue(std::string(text))) : set(key, UserValue());
    }
    UserData& set(const std::string& key, std::nullptr_t) { return set(key, UserValue()); }
    // Without this a pointer would convert to bool, the better match for the compiler.
    template <class T>
    requires std::derived_from<T, platform::Object> UserData& set(const std::string& key, T* object) {
        return set(key, UserValue(static_cast<platform::Object*>(object)));
    }
    // Any other number is stored as a double, so set("n", 3) reads back with getIf<double>.
    template <class T>
    requires(std::is_arithmetic_v<T> && !std::same_as<T, bool>) UserData& set(const std::string& key,
                                                                              T number) {
        return set(key, UserValue(static_cast<double>(number)));
    }

    // The stored value when it has type T, else nullptr. The pointer stays valid until the key
    // is written or removed; a Vec2 can be changed in place through it.
    template <class T>
    T* getIf(std::string_view key) {
        auto it = values_.find(key);
        return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
    }
    template <class T>
    const T* getIf(std::string_view key) const {
        auto it = values_.find(key);
        return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
    }

    // The text stored under the key, or the fallback when it is missing or not text.
    std::string getString(std::string_view key, std::string_view fallback = "") const;

    // The object stored under the key (owned or back reference) as a T, or nullptr when missing,
    // null or of another class.
    template <class T>
    T* getObject(std::string_view key) const {
        platform::Object* object = nullptr;
        if (auto* shared = getIf<std::shared_ptr<platform::Object>>(key)) object = shared->get();
        if (auto* raw = getIf<platform::Object*>(key)) object = *raw;
        return dynamic_cast<T*>(object);
    }

private:
    std::map<std::string, UserValue, std::less<>> values_;
};

}  // namespace physics
