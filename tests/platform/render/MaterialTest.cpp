/*
 * Checks two rules of materials: a renderer gets a private copy the first time material() is read,
 * and string property names reach the typed fields. The first test puts one Material on two
 * renderers, writes through one of them, then confirms that neither the shared object nor the
 * other renderer saw the change. The second writes by name and reads the fields back.
 */
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/MeshRenderer.h"

#include <gtest/gtest.h>

namespace {

TEST(MaterialInstances, MaterialCopiesOnFirstAccessSharedMaterialNever) {
    Log::SetQuiet(true);
    Scene scene;
    auto shared = std::make_shared<Material>("Jelly");
    auto* a = scene.CreateObject("a")->AddComponent<MeshRenderer>();
    auto* b = scene.CreateObject("b")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);

    EXPECT_EQ(a->sharedMaterial(), shared);
    EXPECT_FALSE(a->HasMaterialInstance());
    Material* own = a->material();
    EXPECT_EQ(a->material(), own) << "one instance, made once";
    own->SetColor("_EmissionColor", {1, 0, 0, 1});
    EXPECT_EQ(shared->emissionColor, glm::vec4(0.f)) << "the shared material is untouched";
    EXPECT_EQ(b->sharedMaterial(), shared);
    EXPECT_EQ(a->sharedMaterial().get(), own) << "after instancing, sharedMaterial reads the instance";

    a->SetSharedMaterial(shared); // assigning a shared material drops the instance
    EXPECT_FALSE(a->HasMaterialInstance());
    // The dropped instance was red, so zero here shows that the new one was copied from the shared
    // material and not brought back.
    EXPECT_EQ(a->material()->emissionColor, glm::vec4(0.f));
}

TEST(MaterialInstances, NamedPropertiesReachTheFields) {
    Log::SetQuiet(true);
    Material m;
    m.SetColor("_EmissionColor", {0.2f, 0.3f, 0.4f, 1});
    m.SetTextureOffset("_MainTex", {0, 1.5f});
    m.SetInt("_StencilComp", 6);
    m.SetInt("_Stencil", 2);
    EXPECT_EQ(m.emissionColor, glm::vec4(0.2f, 0.3f, 0.4f, 1));
    EXPECT_EQ(m.mainTextureOffset, glm::vec2(0, 1.5f));
    EXPECT_EQ(m.stencilComp, StencilCompare::NotEqual);
    EXPECT_EQ(m.stencilRef, 2);
    EXPECT_EQ(m.GetColor("_NoSuchColor"), glm::vec4(0.f)); // logged, harmless
    // 42 matches no comparison, and the field falls to Always instead of keeping the NotEqual that
    // 6 gave it.
    m.SetInt("_StencilComp", 42);
    EXPECT_EQ(m.stencilComp, StencilCompare::Always);
}

} // namespace
