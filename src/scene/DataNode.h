// DataNode: a JSON value of the scene data with the path that names it in messages, and the
// readers every part of the loader shares. A fault throws DataError; LoadSceneData turns the first
// one into "file: path: message".
//
//   const Node n(&json, "lines[0].tubesMachine.tubes");
//   float speed = n["speed"].Number(true);      // "...tubes.speed: expected a number ≥ 0"
#pragma once

#include "platform/math/Bounds.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace scenedata {

using Json = nlohmann::json;

struct DataError {
    std::string path, message;
};

// A JSON value (or the absence of one) with the path that names it in messages.
class Node {
public:
    Node(const Json* value, std::string path) : v(value), path(std::move(path)) {}

    const Json* v; // none: the key is missing
    const std::string path;

    [[noreturn]] void Fail(const std::string& expected) const {
        throw DataError{path, v ? "expected " + expected : "missing (expected " + expected + ")"};
    }

    bool Has(const char* key) const { return v && v->is_object() && v->contains(key); }
    Node operator[](const char* key) const {
        const std::string p = path.empty() ? key : path + "." + key;
        return Node(Has(key) ? &v->at(key) : nullptr, p);
    }
    Node At(size_t i) const { return Node(&v->at(i), path + "[" + std::to_string(i) + "]"); }

    const Node& Object() const {
        if (!v || !v->is_object()) Fail("an object");
        return *this;
    }
    size_t List(const std::string& expected, size_t minCount = 0) const {
        if (!v || !v->is_array() || v->size() < minCount) Fail(expected);
        return v->size();
    }
    int64_t Int(int64_t min, int64_t max, const std::string& expected) const {
        if (!v || !v->is_number_integer()) Fail(expected);
        if (v->is_number_unsigned()) {
            const uint64_t u = v->get<uint64_t>();
            if (u > static_cast<uint64_t>(max) || static_cast<int64_t>(u) < min) Fail(expected);
            return static_cast<int64_t>(u);
        }
        const int64_t i = v->get<int64_t>();
        if (i < min || i > max) Fail(expected);
        return i;
    }
    int Int32(int min = std::numeric_limits<int>::min()) const {
        const std::string expected =
            min == std::numeric_limits<int>::min() ? "an integer" : "an integer ≥ " + std::to_string(min);
        return static_cast<int>(Int(min, std::numeric_limits<int>::max(), expected));
    }
    // Counts and sizes that the game makes things for: bounded, so that data cannot ask for millions.
    int Int32In(int min, int max) const {
        return static_cast<int>(
            Int(min, max, "an integer from " + std::to_string(min) + " to " + std::to_string(max)));
    }
    uint64_t Money() const {
        const std::string expected = "an integer ≥ 0";
        if (!v || !v->is_number_integer()) Fail(expected);
        if (v->is_number_unsigned()) return v->get<uint64_t>();
        if (v->get<int64_t>() < 0) Fail(expected);
        return static_cast<uint64_t>(v->get<int64_t>());
    }
    float Number(bool nonNegative) const {
        const std::string expected = nonNegative ? "a number ≥ 0" : "a number";
        if (!v || !v->is_number()) Fail(expected);
        const double d = v->get<double>();
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max() || (nonNegative && d < 0))
            Fail(expected);
        return static_cast<float>(d);
    }
    float NumberIn(float min, float max) const {
        const float f = Number(false);
        if (!(f >= min && f <= max)) Fail("a number from " + Shortest(min) + " to " + Shortest(max));
        return f;
    }
    bool Bool() const {
        if (!v || !v->is_boolean()) Fail("true or false");
        return v->get<bool>();
    }
    std::string Text() const {
        if (!v || !v->is_string()) Fail("a text");
        return v->get<std::string>();
    }
    glm::vec2 Pair() const { return Numbers<2>("[x, y] with two numbers ≥ 0", true); }
    // [r, g, b, a], each ≥ 0 (a glow may exceed 1).
    glm::vec4 Color() const { return Numbers<4>("[r, g, b, a] with four numbers ≥ 0", true); }
    glm::vec3 Vec3(bool nonNegative = false) const {
        return Numbers<3>(nonNegative ? "[x, y, z] with three numbers ≥ 0" : "[x, y, z] with three numbers",
                          nonNegative);
    }

private:
    static std::string Shortest(float f) {
        std::string t = std::to_string(f);
        t.erase(t.find_last_not_of('0') + 1);
        if (t.back() == '.') t.pop_back();
        return t;
    }
    // An array of N finite numbers that fit a float (each ≥ 0 when asked).
    template <int N> glm::vec<N, float> Numbers(const char* expected, bool nonNegative) const {
        if (!v || !v->is_array() || v->size() != N) Fail(expected);
        glm::vec<N, float> r;
        for (int i = 0; i < N; ++i) {
            const Json& e = v->at(static_cast<size_t>(i));
            if (!e.is_number() || !std::isfinite(e.get<double>()) || (nonNegative && e.get<double>() < 0) ||
                std::fabs(e.get<double>()) > std::numeric_limits<float>::max())
                Fail(expected);
            r[i] = e.get<float>();
        }
        return r;
    }
};

// A number that must be > 0 (sizes, radii, distances).
inline float Positive(const Node& n) {
    const float v = n.Number(true);
    if (!(v > 0)) n.Fail("a number > 0");
    return v;
}

inline float PositiveUpTo(const Node& n, int max) {
    const std::string expected = "a number > 0 and ≤ " + std::to_string(max);
    if (!n.v || !n.v->is_number()) n.Fail(expected);
    const double v = n.v->get<double>();
    if (!(v > 0 && v <= max)) n.Fail(expected);
    return static_cast<float>(v);
}

inline Bounds ReadBox(const Node& n) {
    n.Object();
    const glm::vec3 center = n["center"].Vec3(), size = n["size"].Vec3(true);
    return Bounds{center, size * 0.5f};
}

// A list of at least `minCount` boxes.
inline std::vector<Bounds> ReadBoxes(const Node& n, const char* expected, size_t minCount) {
    const size_t count = n.List(expected, minCount);
    std::vector<Bounds> boxes;
    for (size_t i = 0; i < count; ++i)
        boxes.push_back(ReadBox(n.At(i)));
    return boxes;
}

} // namespace scenedata
