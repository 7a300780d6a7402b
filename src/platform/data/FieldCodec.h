// Field types that components may expose to scene files and dumps. Plain values convert at
// once; references resolve after every object of the scene (or prefab) exists.
#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/data/LoadContext.h"

namespace kokoro {

class Event;
class LoadContext;

// How one field type is read from a scene file and written to a dump. Ref fields resolve once
// every object of the scene exists.
template <class T, class Enable = void>
struct FieldCodec;

namespace codec {
using Json = nlohmann::json;
void Read(const Json& j, bool& v, LoadContext& ctx);
void Read(const Json& j, int& v, LoadContext& ctx);
void Read(const Json& j, float& v, LoadContext& ctx);
void Read(const Json& j, std::string& v, LoadContext& ctx);
void Read(const Json& j, Vector2& v, LoadContext& ctx);
void Read(const Json& j, Vector3& v, LoadContext& ctx);
void Read(const Json& j, Quaternion& v, LoadContext& ctx);  // Euler degrees [x, y, z]
void Read(const Json& j, Color& v, LoadContext& ctx);       // [r, g, b] or [r, g, b, a]
void Read(const Json& j, Event& v, LoadContext& ctx);
void Write(bool v, Json& out);
void Write(int v, Json& out);
void Write(float v, Json& out);
void Write(const std::string& v, Json& out);
void Write(Vector2 v, Json& out);
void Write(Vector3 v, Json& out);
void Write(Quaternion v, Json& out);
void Write(Color v, Json& out);
void Write(const Event& v, Json& out);
// What a field of each type holds, for the schema the scene tools check against: "type" names
// the shape of the value a scene file writes.
void Describe(const bool*, Json& out);
void Describe(const int*, Json& out);
void Describe(const float*, Json& out);
void Describe(const std::string*, Json& out);
void Describe(const Vector2*, Json& out);
void Describe(const Vector3*, Json& out);
void Describe(const Quaternion*, Json& out);
void Describe(const Color*, Json& out);
void Describe(const Event*, Json& out);
void DescribeAs(const char* type, Json& out);
// A list (size -1) or a fixed array of items; returns where the item is described.
Json& DescribeItems(int size, Json& out);

// "@Path" or "@Path:Type"; `assign` gets the object and the type name ("" when none) once the
// scene exists, and returns false when that object cannot fill the field.
void ReadRef(const Json& j, LoadContext& ctx, const char* expected,
             std::function<bool(GameObject*, const std::string&)> assign);
void WriteObjectRef(const GameObject* go, Json& out);
void WriteComponentRef(const Component* c, Json& out);
Component* FindComponentByTypeName(GameObject& go, const std::string& typeName);

// Refuses a value outside [lo, hi], naming the range.
void CheckRange(double v, double lo, double hi, LoadContext& ctx);

size_t ArraySize(const Json& j, LoadContext& ctx);
const Json& ArrayItem(const Json& j, size_t i);
void WriteArray(Json& out);     // makes `out` an empty array
Json& AppendItem(Json& array);  // a new null item at the end
}  // namespace codec

template <class T, class Enable>
struct FieldCodec {
    static void Read(const codec::Json& j, T& v, LoadContext& ctx) { codec::Read(j, v, ctx); }
    static void Write(const T& v, codec::Json& out) { codec::Write(v, out); }
    static void Describe(codec::Json& out) { codec::Describe(static_cast<const T*>(nullptr), out); }
};

template <>
struct FieldCodec<Switch> {
    static void Read(const codec::Json& j, Switch& v, LoadContext& ctx) {
        bool b = v;
        codec::Read(j, b, ctx);
        v = b;
    }
    static void Write(const Switch& v, codec::Json& out) { codec::Write(bool(v), out); }
    static void Describe(codec::Json& out) { codec::DescribeAs("bool", out); }
};

// An enumeration is written by its names, so a field of one is registered with Schema::Enum,
// which knows them; a plain number would load any value at all.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static_assert(sizeof(T) == 0, "register an enumeration with Schema::Enum and its names");
};

template <>
struct FieldCodec<Ref<GameObject>> {
    static void Read(const codec::Json& j, Ref<GameObject>& v, LoadContext& ctx) {
        codec::ReadRef(j, ctx, "object", [&v](GameObject* go, const std::string&) {
            v = go;
            return true;
        });
    }
    static void Write(const Ref<GameObject>& v, codec::Json& out) { codec::WriteObjectRef(v.get(), out); }
    static void Describe(codec::Json& out) { codec::DescribeAs("object", out); }
};

template <>
struct FieldCodec<Ref<Transform>> {
    static void Read(const codec::Json& j, Ref<Transform>& v, LoadContext& ctx) {
        codec::ReadRef(j, ctx, "transform", [&v](GameObject* go, const std::string&) {
            v = go ? &go->transform() : nullptr;
            return true;
        });
    }
    static void Write(const Ref<Transform>& v, codec::Json& out) {
        codec::WriteObjectRef(v ? &v->gameObject() : nullptr, out);
    }
    static void Describe(codec::Json& out) { codec::DescribeAs("transform", out); }
};

template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static void Read(const codec::Json& j, Ref<T>& v, LoadContext& ctx) {
        codec::ReadRef(j, ctx, "component", [&v](GameObject* go, const std::string& type) {
            if (!go) {
                v = nullptr;
                return true;
            }
            T* p = type.empty() ? go->GetComponent<T>() : dynamic_cast<T*>(codec::FindComponentByTypeName(*go, type));
            v = p;
            return p != nullptr;
        });
    }
    static void Write(const Ref<T>& v, codec::Json& out) { codec::WriteComponentRef(v.get(), out); }
    static void Describe(codec::Json& out) { codec::DescribeAs("component", out); }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(const codec::Json& j, std::vector<T>& v, LoadContext& ctx) {
        size_t n = codec::ArraySize(j, ctx);
        v.clear();
        v.resize(n);  // sized once, so deferred references into it stay valid
        std::string field = ctx.field;
        for (size_t i = 0; i < n; ++i) {
            ctx.field = field + "[" + std::to_string(i) + "]";
            FieldCodec<T>::Read(codec::ArrayItem(j, i), v[i], ctx);
        }
        ctx.field = field;
    }
    static void Write(const std::vector<T>& v, codec::Json& out) {
        codec::WriteArray(out);
        for (const T& x : v) FieldCodec<T>::Write(x, codec::AppendItem(out));
    }
    static void Describe(codec::Json& out) { FieldCodec<T>::Describe(codec::DescribeItems(-1, out)); }
};

}  // namespace kokoro
