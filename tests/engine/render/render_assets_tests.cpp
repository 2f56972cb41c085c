// Render assets from files: materials, meshes, quality and render textures, PNG textures, and the
// render components in templates.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/template.h"
#include "engine/core/world.h"
#include "engine/platform/engine_state.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_quality.h"
#include "engine/render/render_registration.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen_capture.h"
#include "engine/render/texture.h"

namespace {
// Loads small asset files and checks both the objects they become and the errors that bad ones
// log. The fixture points Resources at a temporary directory and registers the loaders; a test
// then writes JSON there, loads it by a path without its extension and compares fields. A refused
// file shows up as a null result plus a message in the collected errors. The two texture tests at
// the end work without the fixture and hand encoded bytes straight to the decoder.
class RenderAssets : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side apart; with a shared name,
        // one's TearDown would delete files the other is still loading.
        root = std::filesystem::temp_directory_path() / ("fling_render_assets_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "Materials");
        Resources::SetRoot(root.string());
        Resources::Clear();
        RegisterCoreAssetLoaders();
        RegisterRenderAssetLoaders();
        RegisterRenderComponents(ComponentRegistry::Get());
        // The callback captures this fixture, so it must be unsubscribed before the fixture dies.
        // Each message is copied into a string, because a view need not outlive the call.
        logId = Log::Subscribe([this](std::string_view m, std::string_view, LogLevel level) {
            if (level >= LogLevel::Error) errors.emplace_back(m);
        });
        Log::SetEcho(false);
    }
    // Unsubscribing comes first, so nothing logged during the engine reset reaches this fixture,
    // and the directory goes last.
    void TearDown() override {
        Log::Unsubscribe(logId);
        ResetEngineState();
        std::filesystem::remove_all(root);
    }
    // Takes the path with its full extension, unlike Load. The stream is a temporary that closes
    // at the end of its statement, so the text is on disk before the caller loads it.
    void Write(const std::string& path, const std::string& text) {
        std::filesystem::create_directories((root / path).parent_path());
        std::ofstream(root / path) << text;
    }

    std::filesystem::path root;
    // Messages in the order they were logged, so back() is the latest. Tests that loop over bad
    // files clear it per case to keep one case's error from satisfying the next.
    std::vector<std::string> errors;
    int logId = 0;
};

TEST_F(RenderAssets, MaterialFileFillsThePropertyBag) {
    std::vector<uint8_t> red = {255, 0, 0, 255};
    // SetUp creates only Materials, so the first write may fail for want of a Textures directory.
    // The right-hand side then creates it and tries again; create_directories returns true only
    // when it really made something, which holds in that case.
    ASSERT_TRUE(ScreenCapture::WritePng((root / "Textures/Red.png").string(), 1, 1, red) ||
                (std::filesystem::create_directories(root / "Textures") &&
                 ScreenCapture::WritePng((root / "Textures/Red.png").string(), 1, 1, red)));
    Write("Materials/Enemy_Red.mat.json", R"({
        "shader": "Lit",
        "colors": { "_Color": "#FF8000", "_EmissionColor": [0.1, 0.2, 0.3, 1] },
        "floats": { "_Smoothness": 0.25 },
        "vectors": { "_Offset": [1, 2, 3, 4] },
        "textures": { "_MainTex": "Textures/Red" } })");
    auto m = Resources::Load<Material>("Materials/Enemy_Red");
    ASSERT_TRUE(m) << (errors.empty() ? "" : errors[0]);
    EXPECT_EQ(m->name, "Enemy_Red") << "named after the file";
    // The hex form has no alpha and gets 1; its middle byte 0x80 is 128, hence 128/255. The array
    // form below is taken as plain floats.
    EXPECT_EQ(m->color(), Color(1, 128.0f / 255.0f, 0, 1));
    EXPECT_EQ(m->GetColor("_EmissionColor"), Color(0.1f, 0.2f, 0.3f, 1));
    EXPECT_EQ(m->GetFloat("_Smoothness"), 0.25f);
    EXPECT_EQ(m->GetVector("_Offset"), Vec4(1, 2, 3, 4));
    ASSERT_TRUE(m->mainTexture());
    EXPECT_EQ(m->mainTexture()->width, 1);
    EXPECT_EQ(m->mainTexture()->pixels, red);
}

TEST_F(RenderAssets, BadMaterialFilesNameTheFileAndTheValue) {
    struct Case {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({"colors": {"_Color": "red"}})", "$.colors._Color: expected a colour"},
        {R"({"floats": {"_Smoothness": "high"}})", "$.floats._Smoothness: expected a number"},
        {R"({"shader": "Toon"})", "unknown shader \"Toon\""},
        {R"({"colours": {}})", "$.colours: unknown key"},
        {R"({"textures": {"_MainTex": "Textures/Missing"}})", "no texture \"Textures/Missing\""},
        {R"({"colors": )", "parse error"},
    };
    int n = 0;
    for (const Case& c : cases) {
        errors.clear();
        // Each case gets a path of its own, Bad0, Bad1 and so on, so no load can be answered by an
        // earlier one.
        const std::string path = "Materials/Bad" + std::to_string(n++);
        Write(path + ".mat.json", c.json);
        EXPECT_FALSE(Resources::Load<Material>(path)) << c.json;
        bool found = false;
        // Looks through all the messages, since a failed load may log more than one, as with a
        // missing texture. The reason and the file name must stand in the same message.
        for (const auto& e : errors)
            found |=
                e.find(c.message) != std::string::npos && e.find(path + ".mat.json") != std::string::npos;
        EXPECT_TRUE(found) << c.json << " -> " << (errors.empty() ? "(no error)" : errors.back());
    }
}

TEST_F(RenderAssets, MeshFileWithSubmeshesAndComputedNormals) {
    // A square on the XZ plane facing up (clockwise seen from above), with a cap submesh.
    Write("Meshes/Square.mesh.json", R"({
        "positions": [0, 0, 0,  0, 0, 1,  1, 0, 1,  1, 0, 0],
        "submeshes": [[0, 1, 2], [0, 2, 3]] })");
    auto mesh = Resources::Load<Mesh>("Meshes/Square");
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->submeshes.size(), 2u);
    EXPECT_EQ(mesh->uvs.size(), 4u);
    // The file gives no normals, so they come from the winding. For the first triangle the edges
    // are (0, 0, 1) and (1, 0, 1), and their cross product is (0, 1, 0), straight up.
    for (Vec3 n : mesh->normals) EXPECT_NEAR(n.y, 1.0f, 1e-5);
    EXPECT_EQ(mesh->LocalBounds().extents, Vec3(0.5f, 0, 0.5f));

    // Six numbers make two vertices, so only indices 0 and 1 are valid.
    Write("Meshes/Broken.mesh.json", R"({"positions": [0, 0, 0, 1, 1, 1], "indices": [0, 1, 5]})");
    EXPECT_FALSE(Resources::Load<Mesh>("Meshes/Broken"));
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("index 5 is out of range"), std::string::npos) << errors.back();
}

TEST_F(RenderAssets, MeshFileBlendShapesMustFitTheVertices) {
    // Nine numbers make three offsets, one per vertex; the first two vertices rise by 1 and the
    // third stays. With no normals in the shape, its deltaNormals stay empty rather than being
    // filled with zeros.
    Write("Meshes/Lifted.mesh.json", R"({
        "positions": [0, 0, 0,  0, 0, 1,  1, 0, 1], "indices": [0, 1, 2],
        "blendShapes": [{"name": "Lift", "positions": [0, 1, 0,  0, 1, 0,  0, 0, 0]}] })");
    auto mesh = Resources::Load<Mesh>("Meshes/Lifted");
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->BlendShapeIndex("Lift"), 0);
    EXPECT_EQ(mesh->blendShapes[0].deltaPositions[1], Vec3(0, 1, 0));
    EXPECT_TRUE(mesh->blendShapes[0].deltaNormals.empty());
    EXPECT_EQ(mesh->Clone()->blendShapes.size(), 1u);

    // "Short" has one whole offset for three vertices, so it fails the count against the mesh.
    // "Odd" has two numbers, which don't make even one offset, and gets a different message.
    const struct {
        const char* shapes;
        const char* message;
    } cases[] = {
        {R"([{"name": "Short", "positions": [0, 1, 0]}])",
         "blend shape \"Short\": expected 3 position offsets"},
        {R"([{"positions": []}])", "$.blendShapes[0]: expected an object with a \"name\""},
        {R"([{"name": "Odd", "positions": [0, 1]}])", "$.blendShapes[0].positions: expected a multiple of 3"},
    };
    for (const auto& c : cases) {
        errors.clear();
        Write("Meshes/Bad.mesh.json",
              std::string(R"({"positions": [0, 0, 0, 0, 0, 1, 1, 0, 1], "indices": [0, 1, 2],
            "blendShapes": )") +
                  c.shapes + "}");
        // Every case rewrites the same path, so anything kept from an earlier load is dropped
        // first.
        Resources::Clear();
        EXPECT_FALSE(Resources::Load<Mesh>("Meshes/Bad")) << c.shapes;
        ASSERT_FALSE(errors.empty()) << c.shapes;
        EXPECT_NE(errors.back().find(c.message), std::string::npos) << errors.back();
    }
}

TEST_F(RenderAssets, QualityAndRenderTextureRecords) {
    Write("Quality/High.quality.json",
          R"({"renderScale": 0.75, "msaaSamples": 4, "shadowCascades": 2, "shadowDistance": 256,
              "mainLightShadowmapResolution": 4096})");
    auto q = Resources::Load<RenderQuality>("Quality/High");
    ASSERT_TRUE(q);
    EXPECT_EQ(q->renderScale, 0.75f);
    EXPECT_EQ(q->msaaSamples, 4);
    EXPECT_EQ(q->mainLightShadowmapResolution, 4096);
    RenderQuality::SetCurrent(q);
    EXPECT_EQ(RenderQuality::Current(), q);
    // Null means the default quality, not none: Current() still returns an object, with a
    // renderScale of 1. Resetting it here also keeps the loaded record from staying in force.
    RenderQuality::SetCurrent(nullptr);
    EXPECT_EQ(RenderQuality::Current()->renderScale, 1.0f) << "the default pipeline is back";

    Write("Textures/Capture.rendertexture.json", R"({"width": 320, "height": 180})");
    auto rt = Resources::Load<RenderTexture>("Textures/Capture");
    ASSERT_TRUE(rt);
    EXPECT_EQ(rt->texture->width, 320);
    EXPECT_EQ(rt->texture->height, 180);
}

TEST_F(RenderAssets, TemplatesBuildRenderComponentsWithAssetReferences) {
    // This file sets _BaseColor where the material test set _Color; color() returns the value in
    // both cases, as the last check of this test relies on.
    Write("Materials/Crate.mat.json", R"({"colors": {"_BaseColor": [0.5, 0.4, 0.3, 1]}})");
    Write("Prefabs/Crate.json", R"({
        "name": "Crate",
        "components": [
            {"type": "MeshFilter", "primitive": "Box"},
            {"type": "MeshRenderer", "materials": ["Materials/Crate"], "castShadows": false},
            {"type": "ParticleSystem", "looping": true, "bursts": [{"time": 0.1, "count": 4}],
             "stopAction": "Disable", "startLifetime": [0.5, 1.0]}
        ],
        "children": [{"name": "Eye", "components": [{"type": "Camera", "clearFlags": "SolidColor", "fieldOfView": 40}]}]
    })");
    World world;
    Node* crate = Instantiate(world, "Prefabs/Crate");
    ASSERT_TRUE(crate) << (errors.empty() ? "" : errors[0]);
    auto* renderer = crate->GetComponent<MeshRenderer>();
    ASSERT_TRUE(renderer && renderer->sharedMaterial());
    EXPECT_EQ(renderer->sharedMaterial()->name, "Crate");
    EXPECT_FALSE(renderer->castShadows);
    auto* ps = crate->GetComponent<ParticleSystem>();
    ASSERT_TRUE(ps);
    EXPECT_EQ(ps->bursts.at(0).count, 4);
    EXPECT_EQ(ps->stopAction, ParticleStopAction::Disable);
    EXPECT_EQ(ps->startLifetime, Vec2(0.5f, 1.0f));
    auto* cam = crate->Find("Eye")->GetComponent<Camera>();
    ASSERT_TRUE(cam);
    EXPECT_EQ(cam->clearFlags, CameraClearFlags::SolidColor);
    EXPECT_EQ(cam->fieldOfView, 40.0f);

    // A clone shares the material until one of them writes through material().
    Node* copy = Instantiate(*crate);
    auto* copyRenderer = copy->GetComponent<MeshRenderer>();
    EXPECT_EQ(copyRenderer->sharedMaterial(), renderer->sharedMaterial());
    // The first write through material() gives this renderer a material of its own. Red lands
    // there, while the original crate keeps 0.5, 0.4, 0.3 from the file.
    copyRenderer->material()->SetColor(Color::Red());
    EXPECT_EQ(renderer->sharedMaterial()->color(), Color(0.5f, 0.4f, 0.3f, 1));
}
}  // namespace

TEST(TextureDecoding, AHeaderClaimingAHugeImageIsRefusedBeforeDecoding) {
    // The PNG signature and an IHDR chunk; the decoder reads the size before any pixel data.
    auto png = [](uint32_t w, uint32_t h) {
        std::vector<uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                  0,    0,   0,   13,  'I',  'H',  'D',  'R'};
        // PNG stores its sizes with the high byte first, so 8193, which is 0x2001, goes out as 00
        // 00 20 01.
        for (uint32_t v : {w, h})
            for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<uint8_t>(v >> shift));
        for (uint8_t v : {8, 6, 0, 0, 0, 0, 0, 0, 0}) b.push_back(v);  // RGBA8, then a CRC
        return b;
    };
    // The last two have few pixels in total, 131072 and 320000, but one long side each, so a check
    // on area alone would let them pass.
    for (auto [w, h] : {std::pair{100000u, 100000u}, std::pair{8193u, 16u}, std::pair{16u, 20000u}}) {
        std::string error;
        EXPECT_EQ(Texture::FromEncoded(png(w, h), "huge.png", &error), nullptr) << w << "x" << h;
        EXPECT_NE(error.find("huge.png: cannot decode the image (Very large image"), std::string::npos)
            << error;
    }
}

TEST(TextureDecoding, EmptyImageDataChunksChangeNothing) {
    // The decoder used to copy an empty first IDAT to a null buffer (the sanitizers flag it).
    std::ifstream in(std::string(FLING_ASSET_DIR) + "/UI/MainUi/Coin.png", std::ios::binary);
    const std::vector<uint8_t> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string text(png.begin(), png.end());
    // A chunk is a four-byte length, a four-byte type, the data and a CRC. The type is found here,
    // so the chunk itself begins at idat - 4, and that is where the file is split.
    const size_t idat = text.find("IDAT");
    // Also stops the test when the file could not be read: the text is then empty, nothing is
    // found, and the offsets below would be meaningless.
    ASSERT_NE(idat, std::string::npos);
    std::vector<uint8_t> padded(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(idat - 4));
    // A complete chunk with length zero, its type and the CRC, which covers the type even when
    // there is no data.
    const uint8_t emptyChunk[] = {0, 0, 0, 0, 'I', 'D', 'A', 'T', 0x35, 0xaf, 0x06, 0x1e};
    padded.insert(padded.end(), std::begin(emptyChunk), std::end(emptyChunk));
    padded.insert(padded.end(), png.begin() + static_cast<std::ptrdiff_t>(idat - 4), png.end());
    std::string error;
    auto plain = Texture::FromEncoded(png, "coin", &error);
    auto withEmpty = Texture::FromEncoded(padded, "coin", &error);
    ASSERT_TRUE(plain && withEmpty) << error;
    // Image data may be split over several chunks that are joined before decompression, so an
    // empty one in front must give the very same pixels.
    EXPECT_EQ(withEmpty->pixels, plain->pixels);
}
