/*
 * Checks how materials store values, keywords and queue numbers, and how renderers share or copy
 * them. A small shader with two passes and three declared properties supplies the defaults that a
 * material falls back on when nothing was set. The first two tests use materials without a
 * Runtime; renderers and global shader state are tested with one alive.
 */
#include <gtest/gtest.h>

#include "RenderTestUtil.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

using namespace Engine;
using namespace RenderTest;

namespace {

ShaderPtr TrackShader() {
    return std::make_shared<Shader>(
        "Custom/TrackShader_Unlit", std::vector<std::string>{"Shadow", "Track"},
        std::vector<ShaderPropertyDeclaration>{{"_Glow", ShaderPropertyType::Float, {0.5f, 0, 0, 0}},
                                               {"_Tint", ShaderPropertyType::Color, {1, 0, 0, 1}},
                                               {"_Lightmap", ShaderPropertyType::Texture, {}}});
}

TEST(MaterialTest, ValuesReadBackByNameOrInternedId) {
    Material m(TrackShader(), "Road");
    static const ShaderProperty kIntensity("Vector1_LightIntensity");
    m.SetFloat(kIntensity, 2.5f);
    m.SetInt("Boolean_InvertFogDensity", 1);
    m.SetColor("Color_LightColor", Color(0.1f, 0.2f, 0.3f, 1));
    m.SetVector("_LightmapBounds", {-10, 10, -20, 20});
    auto tex = std::make_shared<Texture2D>(4, 4);
    m.SetTexture("_Lightmap", tex);
    m.SetTextureOffset("_Lightmap", {0.25f, 0.5f});

    EXPECT_FLOAT_EQ(m.GetFloat("Vector1_LightIntensity"), 2.5f);
    // The same property reads as float or int, and 2.5 comes back as 2.
    EXPECT_EQ(m.GetInt(kIntensity), 2);
    EXPECT_EQ(m.GetInt("Boolean_InvertFogDensity"), 1);
    EXPECT_EQ(m.GetColor("Color_LightColor"), Color(0.1f, 0.2f, 0.3f, 1));
    EXPECT_EQ(m.GetVector("_LightmapBounds"), Vector4(-10, 10, -20, 20));
    EXPECT_EQ(m.GetTexture("_Lightmap"), tex);
    EXPECT_EQ(m.GetTextureOffset("_Lightmap"), Vector2(0.25f, 0.5f));
    // Setting the offset leaves the scale at its default of 1.
    EXPECT_EQ(m.GetTextureScale("_Lightmap"), Vector2(1, 1));

    // Declared defaults, and HasProperty for declared or set names only.
    EXPECT_FLOAT_EQ(m.GetFloat("_Glow"), 0.5f);
    EXPECT_EQ(m.GetColor("_Tint"), Color(1, 0, 0, 1));
    EXPECT_TRUE(m.HasProperty("_Glow"));
    EXPECT_TRUE(m.HasProperty("Color_LightColor"));
    EXPECT_FALSE(m.HasProperty("ChassiTex"));
    // Reading a name that was neither declared nor set gives 0 rather than a failure.
    EXPECT_FLOAT_EQ(m.GetFloat("ChassiTex"), 0.0f);

    EXPECT_EQ(m.FindPass("Track"), 1);
    EXPECT_EQ(m.FindPass("VerticalBlur"), -1);
    EXPECT_TRUE(m.SetPass(1));
    // The shader has passes 0 and 1, so 2 is out of range and is refused by the return value.
    EXPECT_FALSE(m.SetPass(2));
}

TEST(MaterialTest, KeywordsAndRenderQueue) {
    Material m(TrackShader());
    m.EnableKeyword("_USECUSTOMLIGHTMAP_ON");
    m.SetKeyword("_FOG", true);
    m.SetKeyword("_FOG", false);
    EXPECT_TRUE(m.IsKeywordEnabled("_USECUSTOMLIGHTMAP_ON"));
    EXPECT_EQ(m.shaderKeywords(), (std::vector<std::string>{"_USECUSTOMLIGHTMAP_ON"}));
    EXPECT_EQ(m.renderQueue(), 2000);
    m.SetRenderQueue(3000);
    EXPECT_TRUE(m.isTransparent());
    // A value of -1 removes the override and brings back the default queue of 2000.
    m.SetRenderQueue(-1);
    EXPECT_EQ(m.renderQueue(), 2000);
}

TEST(MaterialTest, RendererCopiesSharedMaterialOnceOnFirstUse) {
    Runtime rt;
    auto paint = std::make_shared<Material>(TrackShader(), "Paint");
    paint->SetColor("_BaseColor", Color::white());
    MeshRenderer* a = MakeCube("A", 10, 0, paint);
    MeshRenderer* b = MakeCube("B", 10, 0, paint);

    MaterialPtr own = a->material();
    EXPECT_NE(own, paint);
    EXPECT_EQ(own->name, "Paint (Instance)");
    EXPECT_EQ(a->material(), own);  // no second copy
    // The copy also takes the place of the shared material on this renderer, so both getters
    // return it from now on, while the other renderer keeps the original.
    EXPECT_EQ(a->sharedMaterial(), own);
    EXPECT_TRUE(a->HasOwnMaterial());
    own->SetColor("_BaseColor", Color::red());
    EXPECT_EQ(paint->GetColor("_BaseColor"), Color::white());
    EXPECT_EQ(b->sharedMaterial(), paint);

    // Changing the shared material reaches every renderer still sharing it.
    paint->SetFloat("_Glow", 1.0f);
    EXPECT_FLOAT_EQ(b->sharedMaterial()->GetFloat("_Glow"), 1.0f);
    // The copy was made before the change to the original and is no longer tied to it, so it still
    // reads the declared default of 0.5.
    EXPECT_FLOAT_EQ(own->GetFloat("_Glow"), 0.5f);

    // A material given with SetMaterial is the renderer's own; a shared one is not.
    auto given = std::make_shared<Material>("Reveal");
    b->SetMaterial(given);
    EXPECT_EQ(b->material(), given);
    // Going back to a shared material ends the ownership gained above, so the next call to
    // material() has to make a copy again.
    b->SetSharedMaterial(paint);
    EXPECT_NE(b->material(), paint);

    // The same material in two slots gives two separate copies, so a change to one slot doesn't
    // show in the other.
    a->SetSharedMaterials({paint, paint});
    auto mats = a->materials();
    ASSERT_EQ(mats.size(), 2u);
    EXPECT_NE(mats[0], mats[1]);
}

TEST(MaterialTest, GlobalKeywordsAndValuesBelongToTheRuntime) {
    {
        Runtime rt;
        Shader::EnableKeyword("_GLOBAL_FOG");
        Shader::SetGlobalFloat("_Time", 3.0f);
        EXPECT_TRUE(Shader::IsKeywordEnabled("_GLOBAL_FOG"));
        EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_Time"), 3.0f);
    }
    // The first runtime has to be gone before this one starts, hence the inner scope above. A
    // keyword left on would show that the state outlived its runtime.
    Runtime fresh;
    EXPECT_FALSE(Shader::IsKeywordEnabled("_GLOBAL_FOG"));
}

}  // namespace
