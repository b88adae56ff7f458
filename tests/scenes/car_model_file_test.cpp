/*
 * Generated cars are turned into a ModelAsset, written as glTF bytes by the codec, and then either
 * read back for comparison or registered as the car's own model file. In the second case
 * RegisterCarModels and Spawn run as in the game, and the spawned object shows whether the file or
 * the generated look was used. FileFixture supplies what these steps share: an engine that knows
 * the codec, and an active scene in which the cars are built.
 */
#include <gtest/gtest.h>

#include <string>

#include "backends/gltf/gltf_models.h"
#include "core/game_fixture.h"
#include "platform/game_object.h"
#include "platform/mesh_shapes.h"
#include "platform/physics.h"
#include "platform/kits/vehicle_kit.h"
#include "scenes/car_mesh.h"
#include "scenes/car_model_file.h"
#include "scenes/car_roster.h"
#include "scenes/shipped_roster.h"

namespace sg {
namespace {

// The spec is returned as a copy, so it doesn't depend on the roster list. An unknown name records
// a failure and gives an empty spec, as ADD_FAILURE doesn't end the test.
CarSpec RosterCar(std::string_view name)
{
    for (const CarSpec& spec : test::ShippedRoster())
        if (spec.name == name) return spec;
    ADD_FAILURE() << "no " << name;
    return {};
}

// The engine is given the address of the codec member, so a fixture has to stay where it was made
// and not be copied. The scene's builder does nothing, and loading it in the constructor gives
// scene() an active scene to return.
struct FileFixture {
    test::GameFixture game;
    GltfModels codec;
    FileFixture()
    {
        game.engine.services.models = &codec;
        game.engine.Scenes().Register(1, "Bare", [](Scene&) {});
        game.engine.LoadSceneNow(1);
    }
    Scene& scene() { return *game.engine.ActiveScene(); }
    GameObject& Generated(const CarSpec& spec, const CarMaterials& materials)
    {
        GameObject* root = scene().CreateObject(spec.name + "(Clone)");
        BuildCarModel(*root, spec, materials, nullptr);
        return *root;
    }
};

Vec3 P(const MeshVertex& v) { return {v.position[0], v.position[1], v.position[2]}; }

TEST(CarModelFile, AGeneratedCarWrittenAsGltfReadsBackTheSame)
{
    FileFixture f;
    for (const char* name : {"Car_Torvik", "Car_Nocturne"}) {
        SCOPED_TRACE(name);
        const CarSpec spec = RosterCar(name);
        const ModelAsset asset = CarModelAsset(f.Generated(spec, MakeCarMaterials(spec)), spec);
        std::string error;
        const std::optional<std::string> bytes = f.codec.Write(asset, error);
        ASSERT_TRUE(bytes) << error;
        EXPECT_EQ(bytes->substr(0, 4), "glTF");
        const std::optional<ModelAsset> back = f.codec.Read(*bytes, error);
        ASSERT_TRUE(back) << error;

        // Sizes are asserted before each loop because both lists are read with the same index.
        ASSERT_EQ(back->materials.size(), asset.materials.size());
        for (std::size_t i = 0; i < asset.materials.size(); ++i) {
            EXPECT_EQ(back->materials[i].name, asset.materials[i].name);
            EXPECT_NEAR(back->materials[i].color.a, asset.materials[i].color.a, 1e-6f);
            EXPECT_NEAR(back->materials[i].emission.r, asset.materials[i].emission.r, 1e-6f);
        }
        ASSERT_EQ(back->nodes.size(), asset.nodes.size());
        int vertices = 0;
        for (std::size_t i = 0; i < asset.nodes.size(); ++i) {
            const ModelNode &a = asset.nodes[i], &b = back->nodes[i];
            SCOPED_TRACE(a.name);
            EXPECT_EQ(b.name, a.name);
            // Parents are indices into the node list, so equal numbers mean the same tree only
            // while the nodes keep their order; the name check above holds that.
            EXPECT_EQ(b.parent, a.parent);
            EXPECT_NEAR((b.position - a.position).Length(), 0, 1e-5f);
            // The dot product of two unit quaternions is 1 or -1 when they stand for the same
            // rotation, since q and -q turn alike: (0,0,0,1) and (0,0,0,-1) give -1, and abs makes
            // it 1.
            EXPECT_NEAR(std::abs(b.rotation.x * a.rotation.x + b.rotation.y * a.rotation.y + b.rotation.z * a.rotation.z +
                                 b.rotation.w * a.rotation.w),
                        1, 1e-5f);
            ASSERT_EQ(b.parts.size(), a.parts.size());
            for (std::size_t k = 0; k < a.parts.size(); ++k) {
                EXPECT_EQ(b.parts[k].material, a.parts[k].material);
                const MeshData &ma = *a.parts[k].mesh, &mb = *b.parts[k].mesh;
                ASSERT_EQ(mb.vertices.size(), ma.vertices.size());
                // Indices are compared exactly and in order, as 0,1,2 read back as 0,2,1 would
                // turn the triangle inside out. Positions and normals get a small tolerance
                // instead.
                EXPECT_EQ(mb.indices, ma.indices) << "the same triangles, wound the same way";
                for (std::size_t v = 0; v < ma.vertices.size(); ++v) {
                    EXPECT_NEAR((P(mb.vertices[v]) - P(ma.vertices[v])).Length(), 0, 1e-6f);
                    EXPECT_NEAR(mb.vertices[v].normal[0], ma.vertices[v].normal[0], 1e-6f);
                }
                vertices += int(ma.vertices.size());
            }
        }
        // Without this, a car with no parts would pass, because the loops above would compare
        // nothing.
        EXPECT_GT(vertices, 500);
        bool body = false, glass = false;
        for (const ModelMaterial& m : back->materials) body |= m.name == "Body", glass |= m.name == "Glass";
        EXPECT_TRUE(body && glass) << "materials are named by their role, not by the model";
    }
}

TEST(CarModelFile, AnArtistsFileReplacesTheGeneratedLookAndKeepsPaintSlotsAndAnchors)
{
    FileFixture f;
    const CarSpec spec = RosterCar("Car_Rook");
    ModelAsset file = CarModelAsset(f.Generated(spec, MakeCarMaterials(spec)), spec);
    // The artist's version: a top node for the whole car, a new body, a wheel moved, a wing added.
    MeshData box;
    AddBox(box, {}, {1.7f, 0.7f, 3.9f});
    const auto boxMesh = std::make_shared<const MeshData>(box);
    float wheelY = 0;
    for (ModelNode& n : file.nodes) {
        // The new top node goes in at index 0 below, so every node moves up by one: parent 2
        // becomes 3, and a former root's -1 becomes 0, which hangs it under the new node.
        n.parent += 1;
        if (n.name == "Body") n.parts = {{boxMesh, 0}};
        // The wheel is raised first and the new height kept, to be compared with the spawned car's
        // wheel.
        if (n.name == "Wheel FL") wheelY = n.position.y += 0.05f;
    }
    file.nodes.insert(file.nodes.begin(), ModelNode{"Rook", -1, {}, {}, Vec3::One(), {}});
    file.materials.push_back({"Carbon", {0.1f, 0.1f, 0.1f, 1}, Color::Black(), 0.3f, 0.4f});
    // Added after the shift, so parent 0 already means the new top node. Carbon has to be in the
    // list by now, as the wing takes the last material's index.
    file.nodes.push_back(ModelNode{"Wing", 0, {0, 1.2f, -1.8f}, {}, Vec3::One(), {{boxMesh, int(file.materials.size() - 1)}}});
    // The replaced body uses material 0, and this name is what ties it to the paint slot checked
    // below.
    file.materials[0].name = "Body";
    std::string error;
    const auto bytes = f.codec.Write(file, error);
    ASSERT_TRUE(bytes) << error;
    f.game.engine.resources.RegisterText(CarModelFileName(spec), *bytes);
    RegisterCarModels(f.game.engine, {spec}, {});

    std::vector<Material*> wings;
    for (int copy = 0; copy < 2; ++copy) {
        GameObject* car = f.game.engine.Spawn(spec.name, nullptr);
        ASSERT_NE(car, nullptr);
        const auto* body = car->FindChild("Body")->GetComponent<MeshRenderer>();
        // A box with its own four corners on each of six faces has 24 vertices, so this count
        // shows that the mesh came from the file; a generated body has over 100.
        EXPECT_EQ(body->mesh.data->vertices.size(), 24u);
        EXPECT_EQ(body->material()->name, "Car_Rook_Body") << "the paint slot paints the artist's body";
        EXPECT_NE(car->FindChild("Body")->GetComponent<Collider>(), nullptr);
        EXPECT_NEAR(car->FindChild("Wheel FL")->localPosition->y, wheelY, 1e-5f);
        for (std::string_view anchor : {car_anchor::kPlateRear, car_anchor::kTrunkOpen, car_anchor::kExhaust, car_anchor::kCabin, kHeadlightsObjectName})
            EXPECT_NE(car->FindDescendant(anchor), nullptr) << anchor;
        GameObject* wing = car->FindChild("Wing");
        ASSERT_NE(wing, nullptr);
        wings.push_back(wing->GetComponent<MeshRenderer>()->material().get());
        EXPECT_EQ(wings.back()->name, "Car_Rook_Carbon");
    }
    EXPECT_EQ(wings[0], wings[1]) << "one material per model, shared by its copies";
}

TEST(CarModelFile, FilesTheGameCannotShowAreRefusedAndTheGeneratedCarStays)
{
    FileFixture f;
    std::string error;
    const CarSpec spec = RosterCar("Car_Pippet");
    const auto good = f.codec.Write(CarModelAsset(f.Generated(spec, MakeCarMaterials(spec)), spec), error);
    ASSERT_TRUE(good);
    // The JSON is left open after its comma, and the cases that use it add their own ending.
    const std::string header = R"({"asset":{"version":"2.0"},"scenes":[{"nodes":[0]}],"nodes":[{"name":"Body","mesh":0}],)";
    struct Case {
        const char* name;
        std::string bytes;
    };
    // In the last case the layout itself adds up: 36 bytes of positions and 12 of indices fill the
    // 48-byte buffer. The refusal therefore has to come from an index value, as three vertices
    // allow only 0 to 2. The truncated case keeps the signature of a good file but loses most of
    // what follows.
    const Case cases[] = {
        {"NotAModel", "hello"},
        {"TruncatedBinary", good->substr(0, 60)},
        {"OutsideFile", header + R"("buffers":[{"uri":"../../secret.bin","byteLength":48}]})"},
        {"IndexPastTheVertices",
         header + R"("meshes":[{"primitives":[{"attributes":{"POSITION":0},"indices":1}]}],)"
                  R"("accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3","min":[0,0,0],"max":[1,1,0]},)"
                  R"({"bufferView":1,"componentType":5125,"count":3,"type":"SCALAR"}],)"
                  R"("bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":36},{"buffer":0,"byteOffset":36,"byteLength":12}],)"
                  R"("buffers":[{"byteLength":48,"uri":"data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAAAAAAAAEAAAAHAAAA"}]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so that a message left by an earlier one can't satisfy the check
        // below.
        error.clear();
        EXPECT_FALSE(f.codec.Read(c.bytes, error));
        EXPECT_FALSE(error.empty());
    }
    // An unreadable file under the car's own name must not stop the car from being registered or
    // spawned.
    f.game.engine.resources.RegisterText(CarModelFileName(spec), "hello");
    RegisterCarModels(f.game.engine, {spec}, {});
    GameObject* car = f.game.engine.Spawn(spec.name, nullptr);
    ASSERT_NE(car, nullptr);
    EXPECT_GT(car->FindChild("Body")->GetComponent<MeshRenderer>()->mesh.data->vertices.size(), 100u) << "the generated body";
}

} // namespace
} // namespace sg
