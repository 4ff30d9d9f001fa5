#pragma once
// Root of the program's shared objects. It gives run-time access to fields by name, which the
// tweens, Kes.tween and the console's watches use, through a per-class FieldTable.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace platform {

class Object;

enum class FieldKind { Missing, Number, Other };

struct Field {
    std::string name;
    FieldKind kind = FieldKind::Number;
    std::function<double(const Object&)> get;  // Number fields only
    std::function<void(Object&, double)> set;  // Number fields only; empty when read-only
    // The value as text: a Bool as "true"/"false", a number in its shortest form, a text as it
    // is; empty for fields that hold something else.
    std::function<std::string(const Object&)> text;
};

std::string fieldNumberText(double v);  // the platform's number text, kept out of the includes

// The named fields of one class; a lookup falls through to the base class's table.
class FieldTable {
public:
    explicit FieldTable(const FieldTable* base = nullptr) : base_(base) {}

    // A plain numeric member (double, int32_t, bool, ...).
    template <class T, class M>
    FieldTable& member(std::string name, M T::*field) {
        static_assert(std::is_arithmetic_v<M>);
        Field f;
        f.name = std::move(name);
        f.get = [field](const Object& o) { return static_cast<double>(static_cast<const T&>(o).*field); };
        f.set = [field](Object& o, double v) { static_cast<T&>(o).*field = convert<M>(v); };
        f.text = [field](const Object& o) { return valueText(static_cast<const T&>(o).*field); };
        fields_.push_back(std::move(f));
        return *this;
    }

    // A property with accessors; the setter may be null for a read-only property.
    template <class T, class R, class A, class S>
    FieldTable& property(std::string name, R (T::*getter)() const, S (T::*setter)(A)) {
        Field f;
        f.name = std::move(name);
        f.get = [getter](const Object& o) {
            return static_cast<double>((static_cast<const T&>(o).*getter)());
        };
        if (setter) {
            f.set = [setter](Object& o, double v) {
                (static_cast<T&>(o).*setter)(convert<std::decay_t<A>>(v));
            };
        }
        f.text = [getter](const Object& o) { return valueText((static_cast<const T&>(o).*getter)()); };
        fields_.push_back(std::move(f));
        return *this;
    }

    // A text member, read only through the table.
    template <class T>
    FieldTable& text(std::string name, std::string T::*field) {
        Field f;
        f.name = std::move(name);
        f.kind = FieldKind::Other;
        f.text = [field](const Object& o) { return static_cast<const T&>(o).*field; };
        fields_.push_back(std::move(f));
        return *this;
    }
    // A text given by an accessor.
    template <class T, class R>
    FieldTable& text(std::string name, R (T::*getter)() const) {
        Field f;
        f.name = std::move(name);
        f.kind = FieldKind::Other;
        f.text = [getter](const Object& o) { return std::string((static_cast<const T&>(o).*getter)()); };
        fields_.push_back(std::move(f));
        return *this;
    }

    // A field that exists but holds no number.
    FieldTable& other(std::string name) {
        Field f;
        f.name = std::move(name);
        f.kind = FieldKind::Other;
        fields_.push_back(std::move(f));
        return *this;
    }

    const Field* find(std::string_view name) const;

private:
    template <class M>
    static M convert(double v);
    template <class M>
    static std::string valueText(const M& v) {
        if constexpr (std::is_same_v<M, bool>) {
            return v ? "true" : "false";
        } else {
            return fieldNumberText(static_cast<double>(v));
        }
    }

    const FieldTable* base_;
    std::vector<Field> fields_;
};

int32_t fieldToInt(double v);  // the engine's int(), kept out of this header's includes

template <class M>
M FieldTable::convert(double v) {
    if constexpr (std::is_same_v<M, bool>) {
        return v != 0;
    } else if constexpr (std::is_integral_v<M>) {
        return static_cast<M>(fieldToInt(v));
    } else {
        return static_cast<M>(v);
    }
}

class Object : public std::enable_shared_from_this<Object> {
public:
    Object() = default;
    Object(const Object&) = default;
    Object& operator=(const Object&) = default;
    virtual ~Object() = default;

    // The class's field table; classes without named fields keep the empty default.
    virtual const FieldTable* fieldTable() const { return nullptr; }

    FieldKind fieldKind(std::string_view name) const;
    std::optional<double> getNumber(std::string_view name) const;
    // The field as text (see Field::text); nothing when it is missing or holds no text form.
    std::optional<std::string> getText(std::string_view name) const;
    bool setNumber(std::string_view name, double value);  // false when missing, not numeric or read-only

    template <class T>
    std::shared_ptr<T> sharedAs() {
        return std::static_pointer_cast<T>(shared_from_this());
    }
    template <class T>
    std::shared_ptr<const T> sharedAs() const {
        return std::static_pointer_cast<const T>(shared_from_this());
    }
};

}  // namespace platform
