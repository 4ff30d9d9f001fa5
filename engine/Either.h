#pragma once
// A value of one of two cases, Left (index 0) or Right (index 1), each with its own payload.
// The engine's either-or arguments (collision types, image and tile sources, inputs) build on it.
#include <cstddef>
#include <utility>
#include <variant>

namespace kestrune::ds {

template <class L, class R>
class Either {
public:
    static Either Left(L value) { return Either(std::in_place_index<0>, std::move(value)); }
    static Either Right(R value) { return Either(std::in_place_index<1>, std::move(value)); }

    // 0 for Left, 1 for Right.
    std::size_t index() const { return value_.index(); }
    bool isLeft() const { return value_.index() == 0; }
    bool isRight() const { return value_.index() == 1; }

    // The payload of the case the value holds; asking for the other one throws std::bad_variant_access.
    const L& left() const { return std::get<0>(value_); }
    const R& right() const { return std::get<1>(value_); }

    bool operator==(const Either&) const = default;

private:
    template <std::size_t I, class V>
    Either(std::in_place_index_t<I> tag, V&& v) : value_(tag, std::forward<V>(v)) {}

    std::variant<L, R> value_;
};

}  // namespace kestrune::ds
