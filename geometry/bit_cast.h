#pragma once
// The bits of one trivially copyable value as another type of the same size, as std::bit_cast
// does; this one also builds with the older standard libraries of cross toolchains.

#include <type_traits>

namespace kurvolant {

template <typename To, typename From>
constexpr To BitCast(const From& from) {
    static_assert(sizeof(To) == sizeof(From));
    static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
    return __builtin_bit_cast(To, from);
}

}  // namespace kurvolant
