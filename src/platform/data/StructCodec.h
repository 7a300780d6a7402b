// Plain structs as fields: a struct that lists its members with a static
// `Describe(StructSchema<T>&)` is read from a JSON object (every member optional, an unknown key
// refused) and dumped as one; lists and fixed arrays of them come through the usual codecs.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/data/FieldCodec.h"

namespace kokoro {

namespace codec {
// Turns a struct's own list of members into a codec, so a field of that type is read, written and
// described with no code of its own. StructSchema::Field wraps each member pointer in three
// functions, two of which take an untyped struct pointer, which lets the plain functions in codec
// serve all described structs. StructMembersOf builds the list once per type, and FieldCodec uses
// it for a type that passes DescribedStruct. A member's own FieldCodec does the actual work, so
// structs and arrays can nest in each other.
struct StructMember {
    std::string name;
    std::function<void(const Json&, void*, LoadContext&)> read;
    std::function<void(const void*, Json&)> write;
    std::function<void(Json&)> describe;
};
// Reads the members of one object into `self`, naming "field.member" in an error.
void ReadStruct(const Json& j, void* self, const std::vector<StructMember>& members, LoadContext& ctx);
void WriteStruct(const void* self, const std::vector<StructMember>& members, Json& out);
void DescribeStruct(const std::vector<StructMember>& members, Json& out);
}  // namespace codec

template <class S>
class StructSchema {
public:
    // Records one member under its JSON name and returns the schema, so calls chain. F needs a
    // FieldCodec of its own.
    template <class F>
    StructSchema& Field(const std::string& name, F S::*member) {
        members_.push_back(codec::StructMember{name,
                                               [member](const codec::Json& j, void* self, LoadContext& ctx) {
                                                   // The untyped pointer must point to an S, the type
                                                   // whose member pointer was captured.
                                                   FieldCodec<F>::Read(j, static_cast<S*>(self)->*member, ctx);
                                               },
                                               [member](const void* self, codec::Json& out) {
                                                   FieldCodec<F>::Write(static_cast<const S*>(self)->*member, out);
                                               },
                                               [](codec::Json& out) { FieldCodec<F>::Describe(out); }});
        return *this;
    }
    const std::vector<codec::StructMember>& members() const { return members_; }

private:
    std::vector<codec::StructMember> members_;
};

template <class S>
concept DescribedStruct = requires(StructSchema<S>& s) {
    S::Describe(s);
};

template <class S>
const std::vector<codec::StructMember>& StructMembersOf() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // good.
    static const std::vector<codec::StructMember> members = [] {
        StructSchema<S> s;
        S::Describe(s);
        // The lambda returns by value, so the list is copied out before the local schema goes.
        return s.members();
    }();
    return members;
}

template <class S>
requires DescribedStruct<S>
struct FieldCodec<S> {
    static void Read(const codec::Json& j, S& v, LoadContext& ctx) {
        codec::ReadStruct(j, &v, StructMembersOf<S>(), ctx);
    }
    static void Write(const S& v, codec::Json& out) { codec::WriteStruct(&v, StructMembersOf<S>(), out); }
    static void Describe(codec::Json& out) { codec::DescribeStruct(StructMembersOf<S>(), out); }
};

template <class T, size_t N>
struct FieldCodec<std::array<T, N>> {
    static void Read(const codec::Json& j, std::array<T, N>& v, LoadContext& ctx) {
        if (size_t n = codec::ArraySize(j, ctx); n != N)
            ctx.Fail("expected " + std::to_string(N) + " items, found " + std::to_string(n));
        // Kept because the loop overwrites ctx.field: for a field named size, item 2 is read as
        // size[2], and an array inside it adds its own index to that.
        std::string field = ctx.field;
        for (size_t i = 0; i < N; ++i) {
            ctx.field = field + "[" + std::to_string(i) + "]";
            FieldCodec<T>::Read(codec::ArrayItem(j, i), v[i], ctx);
        }
        ctx.field = field;
    }
    static void Write(const std::array<T, N>& v, codec::Json& out) {
        codec::WriteArray(out);
        for (const T& x : v) FieldCodec<T>::Write(x, codec::AppendItem(out));
    }
    static void Describe(codec::Json& out) { FieldCodec<T>::Describe(codec::DescribeItems(int(N), out)); }
};

}  // namespace kokoro
