// SPDX-License-Identifier: MIT
// The runtime that typed C++ written from FORTRAN 77 includes: 1-based column-major array views
// and local arrays, CHARACTER dummies and locals with blank padding, temporaries for arguments
// that a callee may write, DO loops whose trip count is fixed at entry, and the intrinsics whose
// C++ spelling would compute something else. Header-only, C++17, no dependency but the standard
// library. Defining F77CXX_BOUNDS_CHECK makes every subscript and substring checked: a subscript
// outside its bounds prints which one it was and the bounds, then aborts.
#pragma once

#include <cmath>
#include <complex>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace f77 {

using index_t = std::ptrdiff_t;

// An assumed-size last dimension (FORTRAN's "*"): its upper bound is not known.
struct star_t {};
inline constexpr star_t star{};

// The bounds lo:hi of a dimension whose lower bound is not 1; dim(lo, star) for an
// assumed-size last one (lo:*).
struct dim {
    constexpr dim(index_t first, index_t last) : lo(first), hi(last) {}
    constexpr dim(index_t first, star_t) : lo(first), hi(first - 1), assumedSize(true) {}
    index_t lo;
    index_t hi;
    bool assumedSize = false;
};

namespace detail {

[[noreturn]] inline void fail(const char* what) {
    std::fputs(what, stderr);
    std::fputc('\n', stderr);
    std::abort();
}

// A bad subscript or substring bound. The upper bound of an assumed-size dimension is printed
// as "*".
[[noreturn]] inline void outOfBounds(const char* what, int position, index_t value, index_t lo,
                                     index_t hi, bool hiKnown) {
    if (hiKnown)
        std::fprintf(stderr, "f77: %s %d is %td, outside %td:%td\n", what, position, value, lo, hi);
    else
        std::fprintf(stderr, "f77: %s %d is %td, below %td:*\n", what, position, value, lo);
    std::abort();
}

// An extent below zero counts as zero, as an adjustable one computed negative does.
struct Bounds {
    index_t lo;
    index_t extent;
    bool assumedSize;
};

constexpr Bounds boundsOf(index_t extent) {
    return {1, extent > 0 ? extent : 0, false};
}
constexpr Bounds boundsOf(dim d) {
    if (d.assumedSize)
        return {d.lo, -1, true};
    return {d.lo, d.hi >= d.lo ? d.hi - d.lo + 1 : 0, false};
}
constexpr Bounds boundsOf(star_t) {
    return {1, -1, true};
}

template <class D>
constexpr bool isDimension =
    std::is_integral_v<D> || std::is_same_v<D, dim> || std::is_same_v<D, star_t>;

// Column-major offsets: the subscripts times the strides, less the lower bounds times the strides
// (computed once), so that an element costs one multiply-add per subscript.
template <std::size_t Rank> class Layout {
  public:
    template <class... D> explicit Layout(D... dims) {
        static_assert(sizeof...(D) == Rank, "one bound per dimension");
        const Bounds all[Rank] = {boundsOf(dims)...};
        index_t stride = 1;
        base_ = 0;
        for (std::size_t k = 0; k < Rank; ++k) {
            if (all[k].assumedSize && k + 1 != Rank)
                fail("f77: only the last dimension may be assumed-size (star)");
            lo_[k] = all[k].lo;
            extent_[k] = all[k].extent;
            stride_[k] = stride;
            base_ += lo_[k] * stride;
            if (!all[k].assumedSize)
                stride *= extent_[k];
        }
    }

    template <class... I> index_t offset(I... subscripts) const {
        static_assert(sizeof...(I) == Rank, "one subscript per dimension");
        static_assert((std::is_integral_v<I> && ...), "subscripts are integers");
        return offsetOf(std::make_index_sequence<Rank>(), static_cast<index_t>(subscripts)...);
    }

    index_t lower(std::size_t k) const { return lo_[k]; }
    // -1 for an assumed-size dimension.
    index_t extent(std::size_t k) const { return extent_[k]; }

  private:
    // One expression without loops or local arrays, so that a loop over the first subscript is
    // seen as a walk with stride 1, as the pointer arithmetic it replaces would be.
    template <std::size_t... K, class... I>
    index_t offsetOf(std::index_sequence<K...>, I... at) const {
#ifdef F77CXX_BOUNDS_CHECK
        (check(K, at), ...);
#endif
        return (term<K>(at) + ...) - base_;
    }

    template <std::size_t K> index_t term(index_t at) const {
        if constexpr (K == 0)
            return at;
        else
            return at * stride_[K];
    }

#ifdef F77CXX_BOUNDS_CHECK
    void check(std::size_t k, index_t at) const {
        const bool hiKnown = extent_[k] >= 0;
        if (at < lo_[k] || (hiKnown && at > lo_[k] + extent_[k] - 1))
            outOfBounds("subscript", int(k + 1), at, lo_[k], lo_[k] + extent_[k] - 1, hiKnown);
    }
#endif

    index_t lo_[Rank];
    index_t extent_[Rank];
    index_t stride_[Rank];
    index_t base_;
};

} // namespace detail

// A view of an array dummy: the FORTRAN bounds over the caller's storage, 1-based and column-
// major. Each bound is an extent (lower bound 1), a dim(lo, hi) or, for the last one, star.
template <class T, std::size_t Rank> class array {
    static_assert(Rank >= 1 && Rank <= 7, "FORTRAN arrays have 1 to 7 dimensions");

  public:
    template <class... D, class = std::enable_if_t<(detail::isDimension<D> && ...)>>
    array(T* data, D... dims) : data_(data), layout_(dims...) {}

    template <class... I> T& operator()(I... subscripts) const {
        return data_[layout_.offset(subscripts...)];
    }

    operator T*() const { return data_; }
    T* data() const { return data_; }
    index_t lower(std::size_t k) const { return layout_.lower(k - 1); }
    index_t extent(std::size_t k) const { return layout_.extent(k - 1); }

  private:
    T* data_;
    detail::Layout<Rank> layout_;
};

// A local array that owns its storage (extents only, each lower bound 1), indexed like array and
// passed where an array dummy is expected as a pointer to its first element. The elements start
// as zeros; an initializer list fills them in column-major order, as DATA does.
template <class T, index_t... E> class fixed {
    static_assert(sizeof...(E) >= 1 && sizeof...(E) <= 7, "FORTRAN arrays have 1 to 7 dimensions");
    static_assert(((E > 0) && ...), "a local array's extents are positive");

  public:
    static constexpr std::size_t rank = sizeof...(E);
    static constexpr index_t size = (E * ...);

    constexpr fixed() = default;
    template <class... V, class = std::enable_if_t<(std::is_convertible_v<V, T> && ...)>>
    constexpr fixed(V... values) : data_{static_cast<T>(values)...} {
        static_assert(sizeof...(V) <= std::size_t(size), "more values than elements");
    }

    template <class... I> T& operator()(I... subscripts) { return data_[offset(subscripts...)]; }
    template <class... I> const T& operator()(I... subscripts) const {
        return data_[offset(subscripts...)];
    }

    operator T*() { return data_; }
    operator const T*() const { return data_; }
    T* data() { return data_; }
    const T* data() const { return data_; }

  private:
    template <class... I> static index_t offset(I... subscripts) {
        static_assert(sizeof...(I) == rank, "one subscript per dimension");
        static_assert((std::is_integral_v<I> && ...), "subscripts are integers");
        return offsetOf(std::make_index_sequence<rank>(), static_cast<index_t>(subscripts)...);
    }

    static constexpr index_t extents[rank] = {E...};

    // The stride of dimension K: the product of the extents before it.
    static constexpr index_t strideOf(std::size_t k) {
        index_t stride = 1;
        for (std::size_t d = 0; d < k; ++d)
            stride *= extents[d];
        return stride;
    }

    template <std::size_t... K, class... I>
    static index_t offsetOf(std::index_sequence<K...>, I... at) {
#ifdef F77CXX_BOUNDS_CHECK
        ((at < 1 || at > extents[K]
              ? detail::outOfBounds("subscript", int(K + 1), at, 1, extents[K], true)
              : void()),
         ...);
#endif
        return (((at - 1) * std::integral_constant<index_t, strideOf(K)>::value) + ...);
    }

    T data_[size]{};
};

template <std::size_t N> class str;
template <std::size_t N> class chars;

namespace detail {

// What every CHARACTER value offers: its bytes and length, as a pointer and a count.
struct Text {
    const char* data;
    std::size_t length;
};

template <std::size_t M> Text textOf(const char (&literal)[M]) {
    return {literal, M - 1};
}
template <std::size_t M> Text textOf(const str<M>& s) {
    return {s.data(), s.length()};
}
template <std::size_t M> Text textOf(const chars<M>& s) {
    return {s.data(), M};
}

} // namespace detail
class joined;
namespace detail {
Text textOf(const joined& j);

template <class X> struct IsText : std::false_type {};
template <std::size_t M> struct IsText<char[M]> : std::true_type {};
template <std::size_t M> struct IsText<str<M>> : std::true_type {};
template <std::size_t M> struct IsText<chars<M>> : std::true_type {};
template <> struct IsText<joined> : std::true_type {};
template <class X>
constexpr bool isText = IsText<std::remove_cv_t<std::remove_reference_t<X>>>::value;

// Copies with the shorter side blank-padded or the longer one cut, as a CHARACTER assignment
// does. The two may overlap.
inline void assignText(char* to, std::size_t toLength, Text from) {
    const std::size_t n = from.length < toLength ? from.length : toLength;
    std::memmove(to, from.data, n);
    std::memset(to + n, ' ', toLength - n);
}

// Equal when the shorter, padded with blanks to the longer's length, is the longer.
inline bool equalText(Text a, Text b) {
    const std::size_t n = a.length < b.length ? a.length : b.length;
    if (std::memcmp(a.data, b.data, n) != 0)
        return false;
    const Text& rest = a.length > n ? a : b;
    for (std::size_t k = n; k < rest.length; ++k)
        if (rest.data[k] != ' ')
            return false;
    return true;
}

inline void checkSubstring(index_t first, index_t last, std::size_t length) {
#ifdef F77CXX_BOUNDS_CHECK
    if (first <= last) {
        if (first < 1 || first > index_t(length))
            outOfBounds("substring bound", 1, first, 1, index_t(length), true);
        if (last > index_t(length))
            outOfBounds("substring bound", 2, last, 1, index_t(length), true);
    }
#else
    (void)first;
    (void)last;
    (void)length;
#endif
}

inline std::size_t substringLength(index_t first, index_t last) {
    return last >= first ? std::size_t(last - first + 1) : 0;
}

} // namespace detail

// A CHARACTER dummy: a view of the caller's bytes, of length N, or for N = 0 (CHARACTER*(*)) of
// the length of what it is made from. Copying a str makes another view of the same bytes;
// assigning to one copies bytes into them. Made from a string literal, it may only be read.
template <std::size_t N> class str {
  public:
    template <std::size_t M> str(const char (&literal)[M]) : str(detail::textOf(literal)) {}
    template <std::size_t M> str(chars<M>& s) : str(s.data(), M) {}
    template <std::size_t M> str(const chars<M>& s) : str(detail::textOf(s)) {}
    template <std::size_t M, class = std::enable_if_t<M != N>>
    str(const str<M>& s) : str(s.data(), s.length()) {}
    str(const str&) = default;
    str(const joined& j);

    // The bytes from the caller; a length of N when N is given and they have that many (a
    // shorter actual argument is not FORTRAN, and is then taken at its own length).
    str(char* data, std::size_t length) : data_(data), length_(N != 0 && length > N ? N : length) {}

    str& operator=(const str& other) {
        detail::assignText(data_, length_, detail::textOf(other));
        return *this;
    }
    template <class X, class = std::enable_if_t<detail::isText<X>>> str& operator=(const X& from) {
        detail::assignText(data_, length_, detail::textOf(from));
        return *this;
    }
    // An element of a CHARACTER*1 array is one char.
    str& operator=(char from) {
        detail::assignText(data_, length_, {&from, 1});
        return *this;
    }

    // The substring (first:last), 1-based and inclusive; empty when last < first.
    str<0> operator()(index_t first, index_t last) const {
        detail::checkSubstring(first, last, length_);
        return str<0>(data_ + (first - 1), detail::substringLength(first, last));
    }

    char* data() const { return data_; }
    std::size_t length() const { return length_; }

  private:
    explicit str(detail::Text t) : str(const_cast<char*>(t.data), t.length) {}

    char* data_;
    std::size_t length_;
};

// A local CHARACTER*N: N bytes of its own, blanks until assigned.
template <std::size_t N> class chars {
    static_assert(N >= 1, "a CHARACTER length is at least 1");

  public:
    chars() { std::memset(data_, ' ', N); }
    template <class X, class = std::enable_if_t<detail::isText<X>>> chars(const X& from) {
        detail::assignText(data_, N, detail::textOf(from));
    }
    chars(const chars&) = default;

    chars& operator=(const chars& other) {
        detail::assignText(data_, N, detail::textOf(other));
        return *this;
    }
    template <class X, class = std::enable_if_t<detail::isText<X>>>
    chars& operator=(const X& from) {
        detail::assignText(data_, N, detail::textOf(from));
        return *this;
    }
    chars& operator=(char from) {
        detail::assignText(data_, N, {&from, 1});
        return *this;
    }

    str<0> operator()(index_t first, index_t last) {
        detail::checkSubstring(first, last, N);
        return str<0>(data_ + (first - 1), detail::substringLength(first, last));
    }
    const str<0> operator()(index_t first, index_t last) const {
        detail::checkSubstring(first, last, N);
        return str<0>(const_cast<char*>(data_) + (first - 1), detail::substringLength(first, last));
    }

    char* data() { return data_; }
    const char* data() const { return data_; }
    static constexpr std::size_t length() { return N; }

  private:
    char data_[N];
};

// The value of a concatenation A // B // ...: its bytes in storage of its own, which lives to
// the end of the full expression (an argument's, for a call), as FORTRAN's temporary does.
class joined {
  public:
    template <class... X, class = std::enable_if_t<(detail::isText<X> && ...)>>
    explicit joined(const X&... parts) {
        std::size_t n = 0;
        ((n += detail::textOf(parts).length), ...);
        bytes_.reserve(n);
        (append(detail::textOf(parts)), ...);
    }

    const char* data() const { return bytes_.data(); }
    std::size_t length() const { return bytes_.size(); }

  private:
    void append(detail::Text t) { bytes_.append(t.data, t.length); }
    std::string bytes_;
};

inline detail::Text detail::textOf(const joined& j) {
    return {j.data(), j.length()};
}

template <std::size_t N>
str<N>::str(const joined& j) : str(const_cast<char*>(j.data()), j.length()) {}

// CONCATENATION: cat(A, B, C) is A // B // C.
template <class... X, class = std::enable_if_t<(detail::isText<X> && ...)>>
joined cat(const X&... parts) {
    return joined(parts...);
}

// Comparisons of CHARACTER values, the shorter padded with blanks. At least one side is a str or
// a chars (two literals compare as pointers in C++ and are left alone).
namespace detail {
template <class A, class B>
constexpr bool isComparison =
    detail::isText<A>&& detail::isText<B> &&
    !(std::is_array_v<std::remove_reference_t<A>> && std::is_array_v<std::remove_reference_t<B>>);
} // namespace detail

template <class A, class B, class = std::enable_if_t<detail::isComparison<A, B>>>
bool operator==(const A& a, const B& b) {
    return detail::equalText(detail::textOf(a), detail::textOf(b));
}
template <class A, class B, class = std::enable_if_t<detail::isComparison<A, B>>>
bool operator!=(const A& a, const B& b) {
    return !detail::equalText(detail::textOf(a), detail::textOf(b));
}

namespace detail {
// The order of two texts by their character codes, the shorter padded with blanks: <0, 0, >0.
inline int compareText(Text a, Text b) {
    const std::size_t n = a.length > b.length ? a.length : b.length;
    for (std::size_t k = 0; k < n; ++k) {
        const int x = k < a.length ? static_cast<unsigned char>(a.data[k]) : ' ';
        const int y = k < b.length ? static_cast<unsigned char>(b.data[k]) : ' ';
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}
template <class A, class B> constexpr bool areTexts = detail::isText<A>&& detail::isText<B>;
} // namespace detail

// .LT. and the other orderings of CHARACTER values: by character codes (ASCII), the shorter
// padded with blanks.
template <class A, class B, class = std::enable_if_t<detail::isComparison<A, B>>>
bool operator<(const A& a, const B& b) {
    return detail::compareText(detail::textOf(a), detail::textOf(b)) < 0;
}
template <class A, class B, class = std::enable_if_t<detail::isComparison<A, B>>>
bool operator<=(const A& a, const B& b) {
    return detail::compareText(detail::textOf(a), detail::textOf(b)) <= 0;
}
template <class A, class B, class = std::enable_if_t<detail::isComparison<A, B>>>
bool operator>(const A& a, const B& b) {
    return detail::compareText(detail::textOf(a), detail::textOf(b)) > 0;
}
template <class A, class B, class = std::enable_if_t<detail::isComparison<A, B>>>
bool operator>=(const A& a, const B& b) {
    return detail::compareText(detail::textOf(a), detail::textOf(b)) >= 0;
}

// LEN: the declared length (or the actual one for CHARACTER*(*)).
template <class X, class = std::enable_if_t<detail::isText<X>>> int len(const X& s) {
    return int(detail::textOf(s).length);
}

// LEN_TRIM: the length without trailing blanks.
template <class X, class = std::enable_if_t<detail::isText<X>>> int len_trim(const X& s) {
    const detail::Text t = detail::textOf(s);
    std::size_t n = t.length;
    while (n > 0 && t.data[n - 1] == ' ')
        --n;
    return int(n);
}

// ICHAR: the code of the first character, 0 to 255.
template <class X, class = std::enable_if_t<detail::isText<X>>> int ichar(const X& s) {
    const detail::Text t = detail::textOf(s);
    return t.length > 0 ? int(static_cast<unsigned char>(t.data[0])) : 0;
}
inline int ichar(char c) {
    return int(static_cast<unsigned char>(c));
}

// A temporary holding the value of an expression passed to a dummy that may be written: it lives
// to the end of the call's full expression, and the callee writes into it, not into a constant.
template <class T> class temporary {
  public:
    explicit temporary(const T& value) : value_(value) {}
    operator T&() { return value_; }
    operator T*() { return &value_; }

  private:
    T value_;
};

template <class T> temporary<std::decay_t<T>> tmp(T&& value) {
    return temporary<std::decay_t<T>>(value);
}

// A DO loop: the trip count max((hi - lo + step) / step, 0) is fixed at entry, so that changing
// the bounds or the step in the body changes nothing; the variable steps from lo by step.
template <class T> class range {
    static_assert(std::is_arithmetic_v<T>, "DO loops count in numbers");

  public:
    struct end_t {};
    class iterator {
      public:
        iterator(T value, T step, long long trips) : value_(value), step_(step), trips_(trips) {}
        T operator*() const { return value_; }
        iterator& operator++() {
            --trips_;
            value_ = advanced(value_, step_);
            return *this;
        }
        bool operator!=(end_t) const { return trips_ > 0; }

      private:
        T value_;
        T step_;
        long long trips_;
    };

    range(T lo, T hi, T step = T(1)) : lo_(lo), step_(step), trips_(tripCount(lo, hi, step)) {}

    iterator begin() const { return iterator(lo_, step_, trips_); }
    end_t end() const { return {}; }
    long long trips() const { return trips_; }

  private:
    static long long tripCount(T lo, T hi, T step) {
        if (step == T(0))
            detail::fail("f77: a DO loop's step is zero");
        long long trips;
        if constexpr (std::is_integral_v<T>)
            trips = ((long long)hi - (long long)lo + (long long)step) / (long long)step;
        else
            trips = (long long)((hi - lo + step) / step);
        return trips > 0 ? trips : 0;
    }

    // The last step may go past the type's range (DO I = 1, HUGE): it wraps instead of being
    // undefined, and the value is not used.
    static T advanced(T value, T step) {
        if constexpr (std::is_integral_v<T>) {
            using U = std::make_unsigned_t<T>;
            return T(U(value) + U(step));
        } else {
            return value + step;
        }
    }

    T lo_;
    T step_;
    long long trips_;
};

template <class A, class B> range(A, B) -> range<std::common_type_t<A, B>>;
template <class A, class B, class C> range(A, B, C) -> range<std::common_type_t<A, B, C>>;

// MOD: the remainder with the sign of a (truncating division); for reals exact, as fmod is.
template <class A, class P> constexpr auto mod(A a, P p) {
    using T = std::common_type_t<A, P>;
    if constexpr (std::is_integral_v<T>)
        return T(T(a) % T(p));
    else
        return T(std::fmod(T(a), T(p)));
}

// SIGN: |a| with the sign of b; for reals b's sign bit counts, so SIGN(1.0, -0.0) is -1.0.
template <class A, class B> constexpr auto sign(A a, B b) {
    using T = std::common_type_t<A, B>;
    if constexpr (std::is_integral_v<T>) {
        const T m = T(a) < 0 ? T(-T(a)) : T(a);
        return T(b) >= 0 ? m : T(-m);
    } else {
        return T(std::copysign(T(a), T(b)));
    }
}

// NINT: the nearest integer, halves rounded away from zero.
template <class X, class = std::enable_if_t<std::is_floating_point_v<X>>> int nint(X x) {
    return int(std::lround(x));
}

// MAX and MIN of any count of values, in their common type, as FORTRAN's generic forms take
// mixed arguments (std::max and std::min want one type). The first of equal values is kept.
template <class A, class B, class... R> constexpr auto max(A a, B b, R... rest) {
    using T = std::common_type_t<A, B, R...>;
    T result = T(a);
    for (const T x : {T(b), T(rest)...})
        if (x > result)
            result = x;
    return result;
}
template <class A, class B, class... R> constexpr auto min(A a, B b, R... rest) {
    using T = std::common_type_t<A, B, R...>;
    T result = T(a);
    for (const T x : {T(b), T(rest)...})
        if (x < result)
            result = x;
    return result;
}

// DIM: a - b when a is greater, else zero.
template <class A, class B> constexpr auto fdim(A a, B b) {
    using T = std::common_type_t<A, B>;
    return T(a) > T(b) ? T(T(a) - T(b)) : T(0);
}

// DPROD: the double precision product of two reals.
constexpr double dprod(float a, float b) {
    return double(a) * double(b);
}

// AINT: truncated to a whole number, in its own type; ANINT: the nearest, halves away from zero.
template <class X, class = std::enable_if_t<std::is_floating_point_v<X>>> X aint(X x) {
    return std::trunc(x);
}
template <class X, class = std::enable_if_t<std::is_floating_point_v<X>>> X anint(X x) {
    return std::round(x);
}

// CHAR: the one character of code i.
inline chars<1> character(int i) {
    chars<1> c;
    c.data()[0] = char(static_cast<unsigned char>(i));
    return c;
}

// INDEX: the position (from 1) where the second text first stands in the first; 0 if nowhere.
template <class A, class B, class = std::enable_if_t<detail::isText<A> && detail::isText<B>>>
int index(const A& text, const B& part) {
    const detail::Text t = detail::textOf(text);
    const detail::Text p = detail::textOf(part);
    if (p.length > t.length)
        return 0;
    for (std::size_t at = 0; at + p.length <= t.length; ++at)
        if (std::memcmp(t.data + at, p.data, p.length) == 0)
            return int(at + 1);
    return 0;
}

// LGE, LGT, LLE, LLT: comparisons in ASCII order, whatever the machine's collation.
template <class A, class B, class = std::enable_if_t<detail::areTexts<A, B>>>
bool lge(const A& a, const B& b) {
    return detail::compareText(detail::textOf(a), detail::textOf(b)) >= 0;
}
template <class A, class B, class = std::enable_if_t<detail::areTexts<A, B>>>
bool lgt(const A& a, const B& b) {
    return detail::compareText(detail::textOf(a), detail::textOf(b)) > 0;
}
template <class A, class B, class = std::enable_if_t<detail::areTexts<A, B>>>
bool lle(const A& a, const B& b) {
    return detail::compareText(detail::textOf(a), detail::textOf(b)) <= 0;
}
template <class A, class B, class = std::enable_if_t<detail::areTexts<A, B>>>
bool llt(const A& a, const B& b) {
    return detail::compareText(detail::textOf(a), detail::textOf(b)) < 0;
}

// The bit intrinsics on INTEGER values: ISHFT shifts left for a positive count, right (filling
// with zeros) for a negative one, and gives 0 for a count of the whole width or more.
constexpr int iand(int a, int b) {
    return a & b;
}
constexpr int ior(int a, int b) {
    return a | b;
}
constexpr int ieor(int a, int b) {
    return a ^ b;
}
constexpr int inot(int a) {
    return ~a;
}
constexpr int ishft(int i, int shift) {
    const unsigned u = unsigned(i);
    if (shift >= 32 || shift <= -32)
        return 0;
    return shift >= 0 ? int(u << shift) : int(u >> -shift);
}
constexpr bool btest(int i, int position) {
    return ((unsigned(i) >> position) & 1u) != 0;
}
constexpr int ibset(int i, int position) {
    return int(unsigned(i) | (1u << position));
}
constexpr int ibclr(int i, int position) {
    return int(unsigned(i) & ~(1u << position));
}

// CEILING and FLOOR: the least integer not below x and the greatest not above it; EXPONENT: e
// of x = f * 2**e with 0.5 <= |f| < 1 (0 for zero).
template <class X, class = std::enable_if_t<std::is_floating_point_v<X>>> int ceiling(X x) {
    return int(std::ceil(x));
}
template <class X, class = std::enable_if_t<std::is_floating_point_v<X>>> int floor(X x) {
    return int(std::floor(x));
}
template <class X, class = std::enable_if_t<std::is_floating_point_v<X>>> int exponent(X x) {
    int e = 0;
    std::frexp(x, &e);
    return e;
}

// The numeric inquiry functions, of the type of their argument; constant expressions, as a
// PARAMETER may take them.
template <class X> constexpr X huge(X) {
    return std::numeric_limits<X>::max();
}
template <class X, class = std::enable_if_t<std::is_floating_point_v<X>>> constexpr X tiny(X) {
    return std::numeric_limits<X>::min();
}
template <class X, class = std::enable_if_t<std::is_floating_point_v<X>>> constexpr X epsilon(X) {
    return std::numeric_limits<X>::epsilon();
}
template <class X> constexpr int digits(X) {
    return std::numeric_limits<X>::digits;
}
template <class X> constexpr int radix(X) {
    return std::numeric_limits<X>::radix;
}
template <class X, class = std::enable_if_t<std::is_floating_point_v<X>>>
constexpr int maxexponent(X) {
    return std::numeric_limits<X>::max_exponent;
}
template <class X, class = std::enable_if_t<std::is_floating_point_v<X>>>
constexpr int minexponent(X) {
    return std::numeric_limits<X>::min_exponent;
}

// X**N for an integer N, by repeated squaring in the order FORTRAN's run-time library multiplies
// (the square of the running power, times into the result for every set bit from the lowest);
// std::pow rounds differently. A negative N is 1 / X**(-N) for reals and the truncated quotient
// for integers (0 unless X is 1 or -1); an integer 0 to a negative power aborts. With GCC (and
// compilers that share its built-ins) a REAL or DOUBLE PRECISION power is the built-in that
// gfortran itself uses for X**N: a call of that same library routine for an exponent known only
// at run time, and with optimization the same chain of multiplications for a literal exponent
// (X**5 as X**3 * X**2), which repeated squaring would round differently.
template <class X, class N, class = std::enable_if_t<std::is_integral_v<N>>>
constexpr X pow(X x, N n) {
    static_assert(std::is_arithmetic_v<X>, "a power of a number");
    using U = std::make_unsigned_t<std::common_type_t<N, int>>;
    U m = n < 0 ? U(0) - U(n) : U(n);
    if constexpr (std::is_integral_v<X>) {
        if (n < 0) {
            if (x == 1)
                return 1;
            if (x == -1)
                return (m & 1) ? X(-1) : X(1);
            if (x == 0)
                detail::fail("f77: integer zero to a negative power");
            return 0;
        }
        // Unsigned, so that an overflow wraps as the FORTRAN program's does.
        using W = std::common_type_t<std::make_unsigned_t<X>, unsigned>;
        W base = W(x);
        W result = (m & 1) ? base : W(1);
        while (m >>= 1) {
            base = W(base * base);
            if (m & 1)
                result = W(result * base);
        }
        return X(result);
    } else {
#if defined(__GNUC__)
        if (!__builtin_is_constant_evaluated()) {
            if constexpr (std::is_same_v<X, double>)
                return __builtin_powi(x, int(n));
            if constexpr (std::is_same_v<X, float>)
                return __builtin_powif(x, int(n));
        }
#endif
        X result = (m & 1) ? x : X(1);
        while (m >>= 1) {
            x = x * x;
            if (m & 1)
                result = result * x;
        }
        return n < 0 ? X(1) / result : result;
    }
}

// COMPLEX as FORTRAN computes it. X / Y of complex values by Smith's method, as gfortran divides
// (the quotient of the larger part first); std::complex's operator / rounds otherwise.
// Products stay std::complex's: equal for finite results, but C++ checks each for NaN parts
// (ZGETRF runs about 1.7 times gfortran's time); g++ -fcx-fortran-rules drops the checks as
// gfortran does, and then computes what gfortran computes for infinities too.
template <class T> std::complex<T> div(std::complex<T> const& x, std::complex<T> const& y) {
    const T xr = x.real(), xi = x.imag(), yr = y.real(), yi = y.imag();
    if (std::fabs(yr) < std::fabs(yi)) {
        const T ratio = yr / yi;
        const T d = yr * ratio + yi;
        return {(xr * ratio + xi) / d, (xi * ratio - xr) / d};
    }
    const T ratio = yi / yr;
    const T d = yi * ratio + yr;
    return {(xi * ratio + xr) / d, (xi - xr * ratio) / d};
}

namespace detail {
// A complex product as FORTRAN forms it, without C++'s recovery of infinities from NaN parts.
template <class T> std::complex<T> times(std::complex<T> const& x, std::complex<T> const& y) {
    return {x.real() * y.real() - x.imag() * y.imag(), x.real() * y.imag() + x.imag() * y.real()};
}
} // namespace detail

// Z**N for an integer constant N, squaring and multiplying from the lowest bit as gfortran
// does inline, without a product by one (it would change signed zeros); a negative N is
// (1/Z)**(-N).
template <class T, class N, class = std::enable_if_t<std::is_integral_v<N>>>
std::complex<T> pow(std::complex<T> x, N n) {
    using U = std::make_unsigned_t<std::common_type_t<N, int>>;
    U m = n < 0 ? U(0) - U(n) : U(n);
    if (m == 0)
        return std::complex<T>(1);
    if (n < 0)
        x = div(std::complex<T>(1), x);
    std::complex<T> result;
    bool started = false;
    for (;;) {
        if (m & 1) {
            result = started ? detail::times(result, x) : x;
            started = true;
        }
        m >>= 1;
        if (m == 0)
            return result;
        x = detail::times(x, x);
    }
}

// Z**N for an integer N that is no constant, as gfortran's run-time library computes it: from
// one, times Z for every set bit from the lowest, Z squared between; a negative N is
// (1/Z)**(-N).
template <class T, class N, class = std::enable_if_t<std::is_integral_v<N>>>
std::complex<T> libraryPow(std::complex<T> x, N n) {
    using U = std::make_unsigned_t<std::common_type_t<N, int>>;
    U m = n < 0 ? U(0) - U(n) : U(n);
    std::complex<T> result(1);
    if (m == 0)
        return result;
    if (n < 0)
        x = div(result, x);
    for (;;) {
        if (m & 1)
            result = detail::times(result, x);
        m >>= 1;
        if (m == 0)
            return result;
        x = detail::times(x, x);
    }
}

} // namespace f77
