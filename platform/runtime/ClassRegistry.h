#pragma once
// Classes by dotted name: what the program looks up by name (the start-up's "Main" with its
// static "main", scenes creating entities by class) and each class's static initialiser, which
// start-up runs for every class, in registration order, once all classes are registered.
// Static members can also be read by name: a field gives a copy of its current value, a
// static function a std::function of it, inside a std::any.
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "kestrune/platform/runtime/Object.h"

namespace platform {

struct ClassInfo {
    std::string name;  // dotted name, "com.kestrune.Engine"
    std::type_index type = typeid(void);
    std::vector<std::string> staticMembers;                    // names of the static members
    std::map<std::string, std::function<void()>> staticCalls;  // static functions callable without arguments
    std::function<std::shared_ptr<Object>()> create;           // reflective constructor; may be empty
    std::function<void()> initStatics;                         // static initialiser; may be empty
    std::map<std::string, std::function<std::any()>> staticValues;  // static members readable by name

    // Lists a static member and makes it readable by name; a field's value is read when asked.
    template <class V>
    ClassInfo& staticField(std::string member, const V* field) {
        addStatic(std::move(member), [field] { return std::any(*field); });
        return *this;
    }
    template <class V>
    ClassInfo& staticConstant(std::string member, V value) {
        addStatic(std::move(member), [value] { return std::any(value); });
        return *this;
    }
    template <class R, class... A>
    ClassInfo& staticFunction(std::string member, R (*fn)(A...)) {
        addStatic(std::move(member), [fn] { return std::any(std::function<R(A...)>(fn)); });
        return *this;
    }
    // The static member's value read by name; empty when the class has no readable member so named.
    std::any getStatic(const std::string& member) const;

private:
    void addStatic(std::string member, std::function<std::any()> read);
};

class ClassRegistry {
public:
    static ClassRegistry& instance();

    // Registers (or replaces) a class by its dotted name.
    void add(ClassInfo info);

    template <class T>
    ClassInfo& add(std::string name) {
        ClassInfo info;
        info.name = std::move(name);
        info.type = typeid(T);
        add(std::move(info));
        return *find(typeid(T));
    }

    const ClassInfo* find(const std::string& name) const;
    ClassInfo* find(std::type_index type);
    const ClassInfo* find(std::type_index type) const;

    // The dotted name of an object's dynamic class ("" when it is not registered).
    std::string nameOf(const Object& o) const;

    // Runs every registered class's static initialiser once, in registration order.
    void runStaticInitialisers();

    // Forgets every class (tests only).
    void clear();

    size_t size() const { return classes_.size(); }

private:
    std::vector<std::unique_ptr<ClassInfo>> classes_;
    std::map<std::string, ClassInfo*> byName_;
    // Hashed, not ordered: std::type_index's order is type_info::before, which some C++ run times
    // (mingw-w64's) do not make a strict weak order once types of anonymous namespaces take part;
    // a tree keyed by it then loses entries. Equality and the hash hold everywhere.
    std::unordered_map<std::type_index, ClassInfo*> byType_;
};

}  // namespace platform
