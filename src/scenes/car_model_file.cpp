/*
 * Turns a built car into a model and lays a model over a built car. CarModelAsset walks the
 * objects below the root and records their local transforms, custom meshes and material roles;
 * ApplyCarModelAsset goes through such nodes in order and finds or creates the objects they stand
 * for. The two meet in names: a node's name picks the object to take over, and a material's role,
 * its name without the model's prefix, picks the member of CarMaterials through kRoles.
 */
#include "scenes/car_model_file.h"

#include <functional>
#include <utility>

#include "platform/game_object.h"
#include "platform/mesh_shapes.h"
#include "platform/scene.h"

namespace sg {
namespace {

using Role = std::pair<const char*, MaterialPtr CarMaterials::*>;
// The keys must equal the role strings MakeCarMaterials gives its materials. A role missing here
// gets a separate material in ApplyCarModelAsset, which does not follow a change to the car's own.
constexpr Role kRoles[] = {
    {"Body", &CarMaterials::body},           {"Ring", &CarMaterials::ring},         {"Glass", &CarMaterials::glass},
    {"GlassIn", &CarMaterials::glassIn},     {"Interior", &CarMaterials::interior}, {"Underglow", &CarMaterials::underglow},
    {"FrontLight", &CarMaterials::frontLight}, {"BackLight", &CarMaterials::backLight}, {"Trim", &CarMaterials::trim},
    {"Tyre", &CarMaterials::tyre},           {"LWire", &CarMaterials::lightWire},   {"Dashboard", &CarMaterials::dashboard},
    {"Killometer", &CarMaterials::killometer}, {"Plate", &CarMaterials::plate},    {"DashboardBtns", &CarMaterials::dashboardBtns},
    {"Brake", &CarMaterials::brake},           {"Cabin", &CarMaterials::cabin},
};

/// A material's role name: its name without the model's prefix.
std::string RoleOf(const std::string& name, const CarSpec& spec)
{
    const std::string prefix = spec.name + "_";
    // Only a prefix at the very start counts: for a car named Taxi, "Taxi_Glass" gives "Glass",
    // and a plain "Glass" stays as it is.
    return name.rfind(prefix, 0) == 0 ? name.substr(prefix.size()) : name;
}

} // namespace

std::string CarModelFileName(const CarSpec& spec) { return "models/" + spec.name + ".glb"; }

ModelAsset CarModelAsset(const GameObject& root, const CarSpec& spec)
{
    ModelAsset out;
    std::function<void(const GameObject&, int)> walk = [&](const GameObject& o, int parent) {
        ModelNode node;
        node.name = o.name;
        node.parent = parent;
        node.position = o.localPosition;
        node.rotation = o.localRotation;
        node.scale = o.localScale;
        // Plain shapes, such as the daylight strip, become nodes without parts; laying the model
        // back then places the object but leaves its renderer alone.
        if (const auto* r = o.GetComponent<MeshRenderer>(); r && r->mesh.kind == MeshKind::Custom && r->mesh.data) {
            int material = -1;
            if (const MaterialPtr& m = r->material()) {
                const std::string role = RoleOf(m->name, spec);
                for (std::size_t i = 0; i < out.materials.size() && material < 0; ++i)
                    if (out.materials[i].name == role) material = int(i);
                if (material < 0) {
                    ModelMaterial mm;
                    mm.name = role;
                    mm.color = m->color();
                    if (m->HasProperty("_EmissionColor")) mm.emission = m->GetColor("_EmissionColor");
                    mm.metallic = m->GetFloat("_Metallic");
                    out.materials.push_back(mm);
                    material = int(out.materials.size() - 1);
                }
            }
            node.parts.push_back({r->mesh.data, material});
        }
        // The index is taken before the push, and the node goes in before its children, so a
        // parent precedes them in the list.
        const int self = int(out.nodes.size());
        out.nodes.push_back(std::move(node));
        for (const GameObject* child : o.Children()) walk(*child, self);
    };
    for (const GameObject* child : root.Children()) walk(*child, -1);
    return out;
}

void ApplyCarModelAsset(GameObject& root, const ModelAsset& model, const CarSpec& spec, const CarMaterials& materials,
                        std::vector<MaterialPtr>& own)
{
    // The file's materials as the car's: by role, else made once from the file's values.
    if (own.size() != model.materials.size()) {
        // Equal sizes mean an earlier copy has filled the list, so `own` must stay with one model.
        // Its order follows model.materials, because a part's material number is used as an index
        // into it.
        own.clear();
        for (const ModelMaterial& mm : model.materials) {
            MaterialPtr found;
            const std::string role = RoleOf(mm.name, spec);
            for (const auto& [name, member] : kRoles)
                if (role == name) found = materials.*member;
            if (!found) {
                found = std::make_shared<Material>(spec.name + "_" + role);
                found->SetMainColor(mm.color);
                found->SetColor("_EmissionColor", mm.emission);
                found->SetFloat("_Metallic", mm.metallic);
            }
            own.push_back(found);
        }
    }
    Scene& scene = root.GetScene();
    std::vector<GameObject*> objects(model.nodes.size(), nullptr);
    for (std::size_t i = 0; i < model.nodes.size(); ++i) {
        const ModelNode& node = model.nodes[i];
        GameObject* parent = node.parent < 0 ? &root : objects[std::size_t(node.parent)];
        // A parent listed after its child is not placed yet, and the child is left out.
        if (!parent) continue;
        GameObject* o = parent->FindChild(node.name);
        // A file's own top node (the car as a whole) stands for the car's root.
        if (!o && node.parent < 0 && node.parts.empty() && model.nodes.size() > 1) {
            // Children of this node then hang on the root and find the car's objects by name; the
            // node's own transform is not used.
            objects[i] = &root;
            continue;
        }
        if (!o) o = scene.CreateObject(node.name, parent);
        objects[i] = o;
        o->localPosition = node.position;
        o->localRotation = node.rotation;
        o->localScale = node.scale;
        for (std::size_t k = 0; k < node.parts.size(); ++k) {
            const ModelPart& part = node.parts[k];
            if (!part.mesh) continue;
            // The first part replaces the object's own look; more parts of one node become children.
            GameObject* holder = k == 0 ? o : scene.CreateObject(node.name + " " + std::to_string(k), o);
            auto* r = holder->GetComponent<MeshRenderer>();
            if (!r) r = holder->AddComponent<MeshRenderer>();
            r->mesh = Mesh{};
            r->mesh.kind = MeshKind::Custom;
            r->mesh.data = part.mesh;
            r->mesh.size = MeshBounds(*part.mesh);
            // A part without a valid index, such as the -1 CarModelAsset writes for a missing
            // material, gets the trim.
            const MaterialPtr m = part.material >= 0 && std::size_t(part.material) < own.size() ? own[std::size_t(part.material)] : materials.trim;
            r->materials = {m};
        }
    }
}

} // namespace sg
