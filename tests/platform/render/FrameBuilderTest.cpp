/*
 * Checks what a frame builder writes into a render frame for small hand-made scenes: instanced
 * batches, shadow batches, the merged stream of dynamic vertices, sorted transparent draws, line
 * ribbons and world quads. The tests place objects in front of a shared camera, build, and read
 * the frame's lists directly. One builder and one frame serve all builds of a test, so a count
 * taken after a second build also shows that earlier results are not added up. The group test
 * depends on that sequence, since what one build finds decides what the next one skips.
 */
#include "platform/render/FrameBuilder.h"
#include "TestState.h"
#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralMesh.h"
#include "platform/render/RenderGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

namespace {

struct FrameRig : ::testing::Test {
    Scene scene;
    Camera* camera = nullptr;
    FrameBuilder builder;
    RenderFrame frame;

    FrameRig() {
        // gtest constructs a new fixture for each test, so only state held outside it could carry
        // over; this comes before the first object is created.
        ResetProcessState();
        GameObject* cam = scene.CreateObject("Camera");
        // With no rotation set the view runs towards +z, so an object at the origin is 10 units in
        // front.
        cam->transform().SetPosition({0, 0, -10});
        camera = cam->AddComponent<Camera>();
        scene.CreateObject("Sun")->AddComponent<Light>()->transform().SetEulerAngles({50, 0, 0});
    }
    // Without `m` the renderer keeps the material it starts with. Callers that expect batching
    // pass the same mesh pointer each time.
    MeshRenderer* Add(std::shared_ptr<const Mesh> mesh, glm::vec3 at, std::shared_ptr<Material> m = nullptr) {
        GameObject* go = scene.CreateObject("Object");
        go->transform().SetPosition(at);
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetMesh(std::move(mesh));
        if (m) r->SetSharedMaterial(std::move(m));
        return r;
    }
    void Build() { builder.Build(scene, camera, frame); }
    // Counts opaque batches only; transparent and dynamic meshes do not show up here.
    int DrawnInstances() const {
        int n = 0;
        for (const MeshBatch& b : frame.opaque)
            n += static_cast<int>(b.instanceCount);
        return n;
    }
};

TEST_F(FrameRig, SameMeshAndStateIsOneInstancedBatchWhateverTheColours) {
    const auto piece = ProceduralMesh::Sphere(0.1f, 8);
    // A 10 by 10 grid, all in view: i = 37 lands at x 0.35, y 0.15 with red 0.37.
    for (int i = 0; i < 100; ++i)
        Add(piece, {0.05f * static_cast<float>(i % 10), 0.05f * static_cast<float>(i / 10), 0})
            ->material()
            ->color = {static_cast<float>(i) / 100.f, 0.5f, 0.5f, 1};
    auto striped = std::make_shared<Material>();
    striped->texture = TextureKind::Stripes;
    Add(piece, {1, 1, 0}, striped);
    Build();
    ASSERT_EQ(frame.opaque.size(), 2u) << "the striped one breaks the batch, the colours do not";
    // Summed because the order of the two batches is not part of the check.
    EXPECT_EQ(frame.opaque[0].instanceCount + frame.opaque[1].instanceCount, 101u);
    float sum = 0;
    for (const InstanceData& d : frame.instances)
        sum += d.color.r;
    // Reds 0 to 0.99 add up to 4950 / 100 = 49.5, and the striped material's untouched colour adds
    // 1.
    EXPECT_NEAR(sum, 49.5f + 1.f, 1e-3f) << "every instance keeps its own colour";
    EXPECT_EQ(frame.shadow.size(), 1u) << "casters of one mesh merge across material states";
    EXPECT_EQ(frame.shadow[0].instanceCount, 101u);
}

TEST_F(FrameRig, HiddenObjectsAreNotInTheFrame) {
    const auto box = ProceduralMesh::Box();
    const struct {
        const char* name;
        void (*hide)(MeshRenderer*);
    } cases[] = {
        {"inactive object", [](MeshRenderer* r) { r->gameObject()->SetActive(false); }},
        {"inactive parent",
         [](MeshRenderer* r) {
             GameObject* parent = r->scene().CreateObject("Parent");
             r->transform().SetParent(&parent->transform());
             parent->SetActive(false);
         }},
        {"renderer disabled", [](MeshRenderer* r) { r->SetEnabled(false); }},
        {"behind the camera",
         [](MeshRenderer* r) {
             // The camera is at z = -10 looking along +z, so this is 10 units behind it.
             r->transform().SetPosition({0, 0, -20});
         }},
        {"beside the frustum",
         [](MeshRenderer* r) {
             r->transform().SetPosition({100, 0, 0});
         }},
        {"no mesh", [](MeshRenderer* r) { r->SetMesh(nullptr); }},
    };
    for (const auto& c : cases) {
        MeshRenderer* r = Add(box, {0, 0, 0});
        c.hide(r);
        Build();
        EXPECT_EQ(DrawnInstances(), 0) << c.name;
        // Removed at once so that the next case counts its own object alone.
        scene.DestroyImmediate(r->gameObject());
    }
    // The control: the same box left alone is drawn, so the zeros above come from the hiding and
    // not from an empty view.
    Add(box, {0, 0, 0});
    Build();
    EXPECT_EQ(DrawnInstances(), 1);
}

TEST_F(FrameRig, DynamicMeshesMergeIntoOneWorldSpaceStream) {
    // Each call makes a separate mesh object, so the single batch below cannot come from
    // instancing a shared mesh.
    auto make = [] {
        auto m = std::make_shared<Mesh>(ProceduralMesh::MakeCylinder(0.1f, 1.f, 8));
        m->dynamic = true;
        return m;
    };
    auto tubeMaterial = std::make_shared<Material>();
    MeshRenderer* a = Add(make(), {-1, 0, 0}, tubeMaterial);
    MeshRenderer* b = Add(make(), {1, 0, 0}, tubeMaterial);
    b->material()->color = {0, 1, 0, 1};
    Build();
    ASSERT_EQ(frame.dynamicBatches.size(), 1u);
    EXPECT_TRUE(frame.opaque.empty());
    // Both tubes have n vertices, so the stream is one tube's n followed by the other's.
    const size_t n = static_cast<size_t>(a->GetMesh()->VertexCount());
    ASSERT_EQ(frame.dynamicVertices.size(), 2 * n);
    EXPECT_EQ(frame.dynamicBatches[0].indexCount, a->GetMesh()->Data().indices.size() * 2);
    // Pre-transformed: the two tubes sit around x = -1 and x = +1, each with its material colour.
    float ax = 0, bx = 0;
    for (size_t i = 0; i < n; ++i) {
        ax += frame.dynamicVertices[i].position.x / static_cast<float>(n);
        bx += frame.dynamicVertices[n + i].position.x / static_cast<float>(n);
    }
    // Either tube may come first in the stream, hence min and max.
    EXPECT_NEAR(std::min(ax, bx), -1.f, 0.05f);
    EXPECT_NEAR(std::max(ax, bx), 1.f, 0.05f);
    // Finds the green tube `b`, the one at x = +1: if the first half averages -1, its vertices
    // start at n, otherwise at 0.
    EXPECT_EQ(frame.dynamicVertices[ax < bx ? n : 0].color, glm::vec4(0, 1, 0, 1));
}

TEST_F(FrameRig, TransparentDrawsFarToNearAndLinesBecomeRibbons) {
    auto glass = std::make_shared<Material>();
    glass->blend = BlendMode::Alpha;
    const auto quad = ProceduralMesh::Quad();
    // Added at z 1, 5, 3, so neither insertion order nor its reverse gives the expected 5, 3, 1.
    Add(quad, {0, 0, 1}, glass);
    Add(quad, {0, 0, 5}, glass);
    Add(quad, {0, 0, 3}, glass);
    auto* line = scene.CreateObject("Line")->AddComponent<LineRenderer>();
    line->SetPositions({{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}});
    Build();
    ASSERT_EQ(frame.transparent.size(), 1u) << "same mesh and state: neighbours merge";
    const InstanceData* inst = &frame.instances[frame.transparent[0].firstInstance];
    // Column 3 of the model matrix holds the translation.
    EXPECT_FLOAT_EQ(inst[0].model[3].z, 5.f);
    EXPECT_FLOAT_EQ(inst[1].model[3].z, 3.f);
    EXPECT_FLOAT_EQ(inst[2].model[3].z, 1.f);
    // Three points give two vertices each, 6 in all; two segments of two triangles give 2 * 6 = 12
    // indices.
    EXPECT_EQ(frame.lineVertices.size(), 6u);
    EXPECT_EQ(frame.lineIndices.size(), 12u);
}

TEST_F(FrameRig, AGroupOutOfSightPassesItsMembersOverUntilOneIsFoundOutsideItsBox) {
    GameObject* root = scene.CreateObject("Group");
    root->transform().SetPosition({100, 0, 0});
    RenderGroup* group = root->AddComponent<RenderGroup>();
    group->localBounds = {{0, 0, 0}, {3, 3, 3}};
    MeshRenderer* member = Add(ProceduralMesh::Box(), {100, 0, 0});
    member->transform().SetParent(&root->transform());
    GameObject* tag = scene.CreateObject("Tag", &root->transform());
    tag->transform().SetLocalPosition({1, 0, 0});
    tag->AddComponent<RectTransform>()->SetSizeDelta({2, 1});
    tag->AddComponent<Image>();
    // Reads the frame at the moment of the call, so it must follow the build it is meant to check.
    auto drawn = [&] { return std::make_pair(DrawnInstances(), frame.worldQuads.Commands().size()); };
    const auto none = std::make_pair(0, size_t{0});
    const auto both = std::make_pair(1, size_t{1});
    Transform& eye = camera->transform();

    Build(); // the first frame walks the group: all inside
    EXPECT_FALSE(group->Skipped());
    // Nothing moved, so this build can rely on what the first walk found and skip the group.
    Build();
    EXPECT_TRUE(group->Skipped());
    EXPECT_FALSE(group->NearSight());
    EXPECT_FALSE(member->NearSight());
    EXPECT_EQ(drawn(), none);

    eye.SetPosition({100, 0, -10}); // facing it
    Build();
    EXPECT_FALSE(group->Skipped());
    EXPECT_TRUE(member->NearSight());
    EXPECT_EQ(drawn(), both);

    // Flung out of the box, further down the view: found there, and the group is walked from then on,
    // so it is drawn where the camera now looks, past the box behind it.
    member->transform().SetPosition({100, 0, 50});
    Build();
    // The group at z = 0 is now 40 units behind the eye, while the member at z = 50 is 10 in
    // front.
    eye.SetPosition({100, 0, 40});
    Build();
    EXPECT_FALSE(group->NearSight());
    EXPECT_FALSE(group->Skipped());
    EXPECT_TRUE(member->NearSight());
    EXPECT_EQ(drawn().first, 1);

    member->transform().SetLocalPosition({0, 0, 0}); // back inside: one walk finds it there
    Build();
    EXPECT_FALSE(group->Skipped());
    Build();
    EXPECT_TRUE(group->Skipped());
    EXPECT_FALSE(member->NearSight());
    EXPECT_EQ(drawn(), none);

    // Taken out of the group into the view: no longer passed over with it.
    member->transform().SetParent(nullptr);
    // The same spot where it was drawn as a stray member, but now the group stays skipped while it
    // is drawn.
    member->transform().SetPosition({100, 0, 50});
    Build();
    EXPECT_TRUE(group->Skipped());
    EXPECT_EQ(drawn().first, 1);
}

} // namespace
