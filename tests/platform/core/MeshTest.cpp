#include "platform/core/Mesh.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Clockwise seen from the front means Cross(b - a, c - a) points out of the front face.
Vector3 FaceNormal(const Mesh& m, int triangle) {
    const Vector3 a = m.vertices[m.indices[triangle * 3]], b = m.vertices[m.indices[triangle * 3 + 1]],
                  c = m.vertices[m.indices[triangle * 3 + 2]];
    return Vector3::Cross(b - a, c - a).normalized();
}

TEST(MeshTest, BoxFacesAndNormalsPointOutwards) {
    auto box = Mesh::Box({2, 4, 6});
    ASSERT_EQ(box->triangleCount(), 12);
    for (int t = 0; t < box->triangleCount(); ++t) {
        const Vector3 a = box->vertices[box->indices[t * 3]], b = box->vertices[box->indices[t * 3 + 1]],
                      c = box->vertices[box->indices[t * 3 + 2]];
        Vector3 centre = (a + b + c) / 3.0f;
        EXPECT_GT(Vector3::Dot(FaceNormal(*box, t), centre), 0.0f) << "triangle " << t << " faces inwards";
    }
    for (std::size_t i = 0; i < box->vertices.size(); ++i)
        EXPECT_GT(Vector3::Dot(box->normals[i], box->vertices[i]), 0.0f) << "vertex " << i;
    EXPECT_EQ(box->bounds.extents, (Vector3{1, 2, 3}));
    EXPECT_EQ(box->bounds.center, (Vector3{0, 0, 0}));
}

TEST(MeshTest, PlaneFacesUp) {
    auto plane = Mesh::Plane(10, 4, 5, 2);
    EXPECT_EQ(plane->vertices.size(), 18u);
    EXPECT_EQ(plane->triangleCount(), 20);
    for (int t = 0; t < plane->triangleCount(); ++t) EXPECT_EQ(FaceNormal(*plane, t), Vector3::up());
    for (const Vector3& n : plane->normals) EXPECT_EQ(n, Vector3::up());
    EXPECT_EQ(plane->bounds.extents, (Vector3{5, 0, 2}));
}

}  // namespace
