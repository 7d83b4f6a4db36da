#pragma once
// One list of fields per type, shared by JSON, authored data and the inspector.
//
// A type lists its fields in declaration order, each under its saved name:
//     template <class V> void Fields(V& v) { Base::Fields(v); v("gold", gold); v("gems", gems); }
// or, for a type we cannot edit, a free function in its namespace (found by ADL):
//     template <class V> void Fields(V& v, Vector3& p) { v("x", p.x); ... }
// A visitor is any object callable as v(const char* name, Field& field) and as
// v(const char* name, Field& field, FieldRange range). Writers get the fields of a const object
// through the same list, so Fields must only hand out references, never change anything. A
// computed value that is written but never read back can be passed as a local.
//
// A range marks the valid numbers of a field (of every number inside it, for containers): readers
// of saved data put a number outside it at the nearest bound and say so (Json.h); writers ignore
// it.
#include <limits>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace Engine {

struct FieldRange {
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
};
// Counts, amounts and balances.
inline constexpr FieldRange kNonNegative{0.0, std::numeric_limits<double>::infinity()};

namespace Detail {
struct FieldProbe {
    template <class F>
    void operator()(const char*, F&) {}
    template <class F>
    void operator()(const char*, F&, FieldRange) {}
};
}  // namespace Detail

template <class T>
concept HasMemberFields = requires(T& t, Detail::FieldProbe& v) {
    t.Fields(v);
};
template <class T>
concept HasFreeFields = requires(T& t, Detail::FieldProbe& v) {
    Fields(v, t);
};
template <class T>
concept HasFields = HasMemberFields<T> || HasFreeFields<T>;

// Calls v(name, field) for every field of t, in order.
template <class V, HasFields T>
void VisitFields(V&& v, T& t) {
    if constexpr (HasMemberFields<T>)
        t.Fields(v);
    else
        Fields(v, t);
}

// Field lists of the maths types.
template <class V>
void Fields(V& v, Vector2& p) {
    v("x", p.x);
    v("y", p.y);
}
template <class V>
void Fields(V& v, Vector3& p) {
    v("x", p.x);
    v("y", p.y);
    v("z", p.z);
}
template <class V>
void Fields(V& v, Vector4& p) {
    v("x", p.x);
    v("y", p.y);
    v("z", p.z);
    v("w", p.w);
}
template <class V>
void Fields(V& v, Quaternion& q) {
    v("x", q.x);
    v("y", q.y);
    v("z", q.z);
    v("w", q.w);
}
template <class V>
void Fields(V& v, Color& c) {
    v("r", c.r);
    v("g", c.g);
    v("b", c.b);
    v("a", c.a);
}
template <class V>
void Fields(V& v, Color32& c) {
    v("r", c.r);
    v("g", c.g);
    v("b", c.b);
    v("a", c.a);
}
// e<row><column>, row by row.
template <class V>
void Fields(V& v, Matrix4x4& m) {
    static constexpr const char* kNames[16] = {"e00", "e01", "e02", "e03", "e10", "e11", "e12", "e13",
                                               "e20", "e21", "e22", "e23", "e30", "e31", "e32", "e33"};
    for (int i = 0; i < 16; ++i) v(kNames[i], m(i / 4, i % 4));
}

}  // namespace Engine
