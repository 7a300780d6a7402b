// The primitive meshes colliders, the renderer and the navigation builder share.
#include <gtest/gtest.h>

#include "platform/core/Primitives.h"

using namespace kokoro;

TEST(Primitives, EachMeshHasItsSizeAndFacesOutward) {
    struct Case {
        const char* name;
        Vector3 min, max;
        // Open sheets enclose nothing, so the volume check applies only to rows where this is
        // true.
        bool closed;
    };
    const Case cases[] = {
        {"box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
        {"sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
        {"capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
        {"cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
        {"plane", {-5, 0, -5}, {5, 0, 5}, false},
        {"quad", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Mesh* m = Primitives::Get(c.name);
        ASSERT_NE(m, nullptr);
        ASSERT_EQ(m->positions.size(), m->normals.size());
        // The loop below reads three indices at a time and looks up normals by position index, so
        // both size checks must hold before it runs.
        ASSERT_EQ(m->indices.size() % 3, 0u);
        EXPECT_NEAR(m->boundsMin().x, c.min.x, 0.02f);
        EXPECT_NEAR(m->boundsMin().y, c.min.y, 0.02f);
        EXPECT_NEAR(m->boundsMax().y, c.max.y, 0.02f);
        EXPECT_NEAR(m->boundsMax().z, c.max.z, 0.02f);
        // Every triangle's winding agrees with its vertices' normals; a closed mesh encloses
        // positive volume (the divergence theorem over outward faces).
        float volume = 0;
        for (size_t i = 0; i < m->indices.size(); i += 3) {
            Vector3 a = m->positions[m->indices[i]], b = m->positions[m->indices[i + 1]],
                    d = m->positions[m->indices[i + 2]];
            Vector3 n = Vector3::Cross(b - a, d - a);
            // A triangle with no area fails too, since its cross product is zero and the test asks
            // for more than zero.
            EXPECT_GT(Vector3::Dot(n, m->normals[m->indices[i]]), 0) << "triangle " << i / 3;
            // Adds the signed volume of the tetrahedron between the origin and this triangle.
            // Faces turned outward sum to the enclosed volume, 1 for the unit box, and a mesh
            // turned inside out would come out negative.
            volume += Vector3::Dot(a, Vector3::Cross(b, d)) / 6;
        }
        if (c.closed) {
            EXPECT_GT(volume, 0);
        }
    }
    // Open meshes have no inside to tell outward by, so their facing is pinned directly: the plane
    // up, the quad back.
    EXPECT_NEAR(Vector3::Dot(Primitives::Get("plane")->normals[0], Vector3::up()), 1, 1e-6f);
    EXPECT_NEAR(Vector3::Dot(Primitives::Get("quad")->normals[0], Vector3::back()), 1, 1e-6f);
}

TEST(Primitives, UnknownNameIsNull) { EXPECT_EQ(Primitives::Get("teapot"), nullptr); }
