/*
 * Turns a glTF model held in memory into a ModelAsset and back. Reading parses the bytes, copies
 * the materials, then walks the node tree from its roots; each node's triangles are pulled out of
 * the binary buffers through one bounds-checked accessor lookup, and one vertex budget is shared
 * by the whole walk. Writing packs vertex and index arrays into a single buffer and describes them
 * with views and accessors. Both directions mirror x in positions, normals and rotations, so a
 * model that is read and written again ends up the way it started. Failures return nullopt with a
 * message in the caller's error string.
 */
#include "backends/gltf/gltf_models.h"

#include <tiny_gltf.h>

#include <array>
#include <cmath>
#include <cstring>
#include <sstream>

#include "platform/mesh_shapes.h"

namespace sg {
namespace {

// Checked after parsing and before the walk: 10,000 nodes pass and 10,001 are refused.
constexpr std::size_t kMaxNodes = 10000;

// No file system: a model is one block of bytes, and pictures are not the game's business here.
bool NoFile(const std::string&, void*) { return false; }
// Paths pass through unchanged, because nothing here opens them.
std::string SamePath(const std::string& path, void*) { return path; }
// Adds to the loader's own error text, which Read hands to its caller when the load fails.
bool NoRead(std::vector<unsigned char>*, std::string* err, const std::string& path, void*)
{
    if (err) *err += "the model names an outside file (" + path + "); only embedded data is read\n";
    return false;
}
bool NoWrite(std::string* err, const std::string&, const std::vector<unsigned char>&, void*)
{
    if (err) *err += "no files are written\n";
    return false;
}
// Returning true reports success without decoding, so a model with embedded pictures still loads
// and its shapes stay usable.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) { return true; }

// Read and Write both take their TinyGLTF object from here, so the callbacks that refuse files
// apply to both directions.
tinygltf::TinyGLTF Loader()
{
    tinygltf::TinyGLTF loader;
    loader.SetFsCallbacks({&NoFile, &SamePath, &NoRead, &NoWrite, nullptr});
    loader.SetImageLoader(&SkipImage, nullptr);
    return loader;
}

/// The bytes of `count` elements of an accessor, checked against its view and buffer.
const unsigned char* Elements(const tinygltf::Model& m, int index, int type, int component, std::size_t& count, std::size_t& stride,
                              std::string& error)
{
    // The index may come straight from the file, or be -1 for an attribute the primitive lacks;
    // both cases end here before the vector is touched.
    if (index < 0 || std::size_t(index) >= m.accessors.size()) return error = "an accessor is missing", nullptr;
    const tinygltf::Accessor& a = m.accessors[std::size_t(index)];
    // A component of -1 accepts whichever number type the accessor has, and the caller then has to
    // check it, as Indices does. Sparse accessors are refused because their replacement values sit
    // outside the plain run of elements read here.
    if (a.type != type || (component >= 0 && a.componentType != component) || a.sparse.isSparse)
        return error = "an accessor has a kind the game does not read", nullptr;
    if (a.bufferView < 0 || std::size_t(a.bufferView) >= m.bufferViews.size()) return error = "an accessor has no data", nullptr;
    const tinygltf::BufferView& v = m.bufferViews[std::size_t(a.bufferView)];
    if (v.buffer < 0 || std::size_t(v.buffer) >= m.buffers.size()) return error = "a buffer is missing", nullptr;
    const std::vector<unsigned char>& data = m.buffers[std::size_t(v.buffer)].data;
    // ByteStride gives the view's own stride or, for tightly packed data, the element size. It
    // returns a negative number when the layout is invalid, which the test below turns into an
    // error.
    const int byteStride = a.ByteStride(v);
    const int elementSize = tinygltf::GetComponentSizeInBytes(std::uint32_t(a.componentType)) * tinygltf::GetNumComponentsInType(std::uint32_t(a.type));
    if (byteStride <= 0 || elementSize <= 0) return error = "an accessor's layout is broken", nullptr;
    count = a.count;
    stride = std::size_t(byteStride);
    const std::size_t start = v.byteOffset + a.byteOffset;
    // The last element needs its own bytes but not a full stride. For three float triples
    // interleaved at a stride of 32, the end is start + 32 * 2 + 12, or start + 76, not start +
    // 96. A count of zero is split off because count - 1 would wrap around.
    const std::size_t end = count == 0 ? start : start + stride * (count - 1) + std::size_t(elementSize);
    // The range must fit the view as well as the buffer, since a view can claim more bytes than
    // the buffer holds. An end below the start means that the sum wrapped.
    if (end > v.byteOffset + v.byteLength || end > data.size() || end < start) return error = "an accessor runs past its buffer", nullptr;
    return data.data() + start;
}

// N must match the accessor type passed in: 3 for VEC3, 2 for VEC2. Elements checks the file
// against that type, but nothing ties N to it, and a larger N would copy past the checked element.
template <int N>
bool Floats(const tinygltf::Model& m, int index, int type, std::vector<std::array<float, N>>& out, std::string& error)
{
    std::size_t count = 0, stride = 0;
    const unsigned char* p = Elements(m, index, type, TINYGLTF_COMPONENT_TYPE_FLOAT, count, stride, error);
    if (!p) return false;
    out.resize(count);
    // Copied byte by byte because the data may be interleaved and need not be aligned for float.
    for (std::size_t i = 0; i < count; ++i) std::memcpy(out[i].data(), p + i * stride, sizeof(float) * N);
    return true;
}

// Widens 8, 16 or 32 bit indices to 32 bits. Each is compared with the vertex count, so code that
// uses the mesh later can index the vertices without checking again.
bool Indices(const tinygltf::Model& m, int index, std::size_t vertices, std::vector<std::uint32_t>& out, std::string& error)
{
    std::size_t count = 0, stride = 0;
    const unsigned char* p = Elements(m, index, TINYGLTF_TYPE_SCALAR, -1, count, stride, error);
    if (!p) return false;
    const int component = m.accessors[std::size_t(index)].componentType;
    out.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char* e = p + i * stride;
        if (component == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE) out[i] = *e;
        else if (component == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) { std::uint16_t v; std::memcpy(&v, e, 2); out[i] = v; }
        else if (component == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT) std::memcpy(&out[i], e, 4);
        else return error = "indices must be unsigned integers", false;
        // With 4 vertices the indices 0 to 3 pass and 4 is refused.
        if (out[i] >= vertices) return error = "an index points past the vertices", false;
    }
    // Three indices make one triangle, so 7 would leave one over. Zero passes and gives a
    // primitive without triangles.
    if (count % 3) return error = "the triangles are not whole", false;
    return true;
}

/// One primitive as the game's triangles: x mirrored, which keeps the outside outside.
std::optional<MeshData> Primitive(const tinygltf::Model& m, const tinygltf::Primitive& prim, std::size_t& budget, std::string& error)
{
    // tinygltf leaves the mode at -1 when it is not set, and glTF's default is triangles.
    if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) return error = "only triangles are read", std::nullopt;
    auto attribute = [&](const char* name) {
        // A missing attribute becomes -1. Elements reports that as an error for POSITION, while
        // NORMAL and TEXCOORD_0 are tested first and may be absent.
        auto it = prim.attributes.find(name);
        return it == prim.attributes.end() ? -1 : it->second;
    };
    std::vector<std::array<float, 3>> positions, normals;
    std::vector<std::array<float, 2>> uvs;
    if (!Floats<3>(m, attribute("POSITION"), TINYGLTF_TYPE_VEC3, positions, error)) return std::nullopt;
    // The budget belongs to the whole model, not to one primitive. A mesh used by two nodes is
    // converted and charged twice, so a small file cannot grow without limit by repeating a mesh.
    if (positions.size() > budget) return error = "the model has too many vertices", std::nullopt;
    budget -= positions.size();
    const bool hasNormals = attribute("NORMAL") >= 0;
    // A failed Floats has already described its problem, and that text is kept. An empty error
    // means the data was readable and just the counts differ. The counts must match because the
    // loop below uses one index for all the arrays.
    if (hasNormals && (!Floats<3>(m, attribute("NORMAL"), TINYGLTF_TYPE_VEC3, normals, error) || normals.size() != positions.size()))
        return error = error.empty() ? "normals and positions differ in number" : error, std::nullopt;
    if (attribute("TEXCOORD_0") >= 0 &&
        (!Floats<2>(m, attribute("TEXCOORD_0"), TINYGLTF_TYPE_VEC2, uvs, error) || uvs.size() != positions.size()))
        return error = error.empty() ? "picture places and positions differ in number" : error, std::nullopt;
    MeshData out;
    out.vertices.resize(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        MeshVertex& v = out.vertices[i];
        // Only x changes sign and the index order stays as it is. Going from a right-handed to a
        // left-handed world with the same mirror leaves the picture on screen alike, so
        // counter-clockwise fronts remain counter-clockwise.
        v.position[0] = -positions[i][0];
        v.position[1] = positions[i][1];
        v.position[2] = positions[i][2];
        if (hasNormals) {
            v.normal[0] = -normals[i][0];
            v.normal[1] = normals[i][1];
            v.normal[2] = normals[i][2];
        } else {
            // Zeroed here and filled in by SmoothNormals at the end.
            v.normal[0] = v.normal[1] = v.normal[2] = 0;
        }
        v.uv[0] = uvs.empty() ? 0 : uvs[i][0];
        v.uv[1] = uvs.empty() ? 0 : uvs[i][1];
    }
    if (prim.indices >= 0) {
        if (!Indices(m, prim.indices, positions.size(), out.indices, error)) return std::nullopt;
    } else {
        // Without indices each run of three vertices is a triangle, so 6 positions get the indices
        // 0 to 5 and 7 are refused.
        if (positions.size() % 3) return error = "the triangles are not whole", std::nullopt;
        for (std::uint32_t i = 0; i < positions.size(); ++i) out.indices.push_back(i);
    }
    // Has to wait until both the positions and the indices are in place.
    if (!hasNormals) SmoothNormals(out);
    return out;
}

// Takes a column-major 4x4 matrix and splits its upper 3x3 part into scale and rotation. The
// length of each column is the scale along that axis, and the translation in elements 12 to 14 is
// left to the caller.
Quat FromMatrixColumns(const double* c, Vec3& scale)
{
    Vec3 x{float(c[0]), float(c[1]), float(c[2])}, y{float(c[4]), float(c[5]), float(c[6])}, z{float(c[8]), float(c[9]), float(c[10])};
    scale = {x.Length(), y.Length(), z.Length()};
    x = x.Normalized();
    y = y.Normalized();
    z = z.Normalized();
    // The standard rotation-matrix to quaternion conversion, on the normalised columns.
    const float trace = x.x + y.y + z.z;
    Quat q;
    // Each branch divides by a term built from the largest part of the quaternion, which keeps s
    // well away from zero. A quarter turn about z has the columns (0,1,0), (-1,0,0), (0,0,1): the
    // trace is 1, s is 2.828, and the result is (0, 0, 0.707, 0.707).
    if (trace > 0) {
        const float s = std::sqrt(trace + 1) * 2;
        q = {(y.z - z.y) / s, (z.x - x.z) / s, (x.y - y.x) / s, 0.25f * s};
    } else if (x.x > y.y && x.x > z.z) {
        const float s = std::sqrt(1 + x.x - y.y - z.z) * 2;
        q = {0.25f * s, (y.x + x.y) / s, (z.x + x.z) / s, (y.z - z.y) / s};
    } else if (y.y > z.z) {
        // A half turn about y lands here: its diagonal is -1, 1, -1, so s is 4 and the result is
        // (0, 1, 0, 0). The trace is -1, and the first branch would have divided by zero.
        const float s = std::sqrt(1 + y.y - x.x - z.z) * 2;
        q = {(y.x + x.y) / s, 0.25f * s, (z.y + y.z) / s, (z.x - x.z) / s};
    } else {
        const float s = std::sqrt(1 + z.z - x.x - y.y) * 2;
        q = {(z.x + x.z) / s, (z.y + y.z) / s, 0.25f * s, (x.y - y.x) / s};
    }
    return q;
}

ModelNode NodeOf(const tinygltf::Node& n)
{
    ModelNode out;
    out.name = n.name;
    Vec3 t{}, s = Vec3::One();
    Quat r;
    // A full matrix takes precedence over separate translation, rotation and scale. Without one,
    // whichever of the three is missing keeps its starting value.
    if (n.matrix.size() == 16) {
        r = FromMatrixColumns(n.matrix.data(), s);
        t = {float(n.matrix[12]), float(n.matrix[13]), float(n.matrix[14])};
    } else {
        if (n.translation.size() == 3) t = {float(n.translation[0]), float(n.translation[1]), float(n.translation[2])};
        if (n.rotation.size() == 4) r = {float(n.rotation[0]), float(n.rotation[1]), float(n.rotation[2]), float(n.rotation[3])};
        if (n.scale.size() == 3) s = {float(n.scale[0]), float(n.scale[1]), float(n.scale[2])};
    }
    // Mirrored across x: the position's x, and the rotation's turn about y and z, change sign.
    out.position = {-t.x, t.y, t.z};
    out.rotation = {r.x, -r.y, -r.z, r.w};
    // Scale keeps its signs, since scaling along the axes and mirroring across x give the same
    // result in either order.
    out.scale = s;
    return out;
}

// Three numbers get an alpha of 1, so {1, 0.5, 0} becomes (1, 0.5, 0, 1). Fewer than three give
// the fallback.
Color ColorOf(const std::vector<double>& v, Color fallback)
{
    if (v.size() < 3) return fallback;
    return {float(v[0]), float(v[1]), float(v[2]), v.size() > 3 ? float(v[3]) : 1.0f};
}

} // namespace

std::optional<ModelAsset> GltfModels::Read(std::string_view bytes, std::string& error) const
{
    // Comes before the parser sees anything, and also keeps the size small enough for the casts to
    // unsigned below.
    if (bytes.size() > kMaxBytes) return error = "the model file is larger than 32 MB", std::nullopt;
    tinygltf::TinyGLTF loader = Loader();
    tinygltf::Model m;
    std::string err, warn;
    // Binary glTF starts with these four characters; anything else is tried as JSON text.
    const bool binary = bytes.size() >= 4 && bytes.substr(0, 4) == "glTF";
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const bool ok = binary ? loader.LoadBinaryFromMemory(&m, &err, &warn, data, unsigned(bytes.size()), "")
                           : loader.LoadASCIIFromString(&m, &err, &warn, bytes.data(), unsigned(bytes.size()), "");
    if (!ok) return error = err.empty() ? "not a glTF 2.0 model" : err, std::nullopt;
    if (m.nodes.size() > kMaxNodes) return error = "the model has more than 10,000 nodes", std::nullopt;

    ModelAsset out;
    for (const tinygltf::Material& mat : m.materials) {
        ModelMaterial mm;
        mm.name = mat.name;
        mm.color = ColorOf(mat.pbrMetallicRoughness.baseColorFactor, Color::White());
        mm.emission = ColorOf(mat.emissiveFactor, Color::Black());
        // glTF emission has no alpha, so it is fixed at 1 whether the colour came from the file or
        // the fallback.
        mm.emission.a = 1;
        mm.metallic = float(mat.pbrMetallicRoughness.metallicFactor);
        mm.roughness = float(mat.pbrMetallicRoughness.roughnessFactor);
        out.materials.push_back(mm);
    }
    // Parents before children, walked from the scene's roots; a node reached twice is refused.
    std::vector<int> roots;
    if (!m.scenes.empty()) {
        // A default scene that is unset or out of range falls back to the first one.
        const std::size_t scene = m.defaultScene >= 0 && std::size_t(m.defaultScene) < m.scenes.size() ? std::size_t(m.defaultScene) : 0;
        roots = m.scenes[scene].nodes;
    } else {
        for (int i = 0; i < int(m.nodes.size()); ++i) roots.push_back(i);
    }
    std::vector<bool> seen(m.nodes.size(), false);
    std::vector<std::pair<int, int>> stack; // node, parent in `out`
    // Pushed in reverse because the stack hands back the last entry first: the roots 4 and 7 go in
    // as 7, 4 and come out as 4, 7.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back({*it, -1});
    std::size_t budget = kMaxVertices;
    while (!stack.empty()) {
        const auto [index, parent] = stack.back();
        stack.pop_back();
        // Besides bad indices, this stops cycles and nodes with two parents, so the walk visits a
        // node at most once and must end.
        if (index < 0 || std::size_t(index) >= m.nodes.size() || seen[std::size_t(index)])
            return error = "the model's node tree is broken", std::nullopt;
        seen[std::size_t(index)] = true;
        const tinygltf::Node& n = m.nodes[std::size_t(index)];
        ModelNode node = NodeOf(n);
        // This is an index into the output list, not into the file's nodes, whose order may
        // differ.
        node.parent = parent;
        if (n.mesh >= 0) {
            if (std::size_t(n.mesh) >= m.meshes.size()) return error = "a node's mesh is missing", std::nullopt;
            for (const tinygltf::Primitive& prim : m.meshes[std::size_t(n.mesh)].primitives) {
                std::optional<MeshData> mesh = Primitive(m, prim, budget, error);
                if (!mesh) return std::nullopt;
                // A material index outside the list becomes -1, and the part is kept without a
                // material.
                const int material = prim.material >= 0 && std::size_t(prim.material) < out.materials.size() ? prim.material : -1;
                node.parts.push_back({std::make_shared<const MeshData>(std::move(*mesh)), material});
            }
        }
        // Taken before the push, so it is the index this node is about to get. Children are
        // stacked with it and popped later, which gives a parent a lower index than its children,
        // the order Write insists on.
        const int self = int(out.nodes.size());
        out.nodes.push_back(std::move(node));
        for (auto it = n.children.rbegin(); it != n.children.rend(); ++it) stack.push_back({*it, self});
    }
    return out;
}

std::optional<std::string> GltfModels::Write(const ModelAsset& model, std::string& error) const
{
    tinygltf::Model m;
    m.asset.version = "2.0";
    m.asset.generator = "Street Garage";
    m.buffers.resize(1);
    std::vector<unsigned char>& data = m.buffers[0].data;
    // Appends a block to the shared buffer and returns the index of the view that describes it.
    // The start is padded to a multiple of 4 because the blocks hold 4-byte floats and indices;
    // the padding is not counted in the view's length.
    auto view = [&](const void* bytes, std::size_t size, int target) {
        while (data.size() % 4) data.push_back(0);
        tinygltf::BufferView v;
        v.buffer = 0;
        v.byteOffset = data.size();
        v.byteLength = size;
        v.target = target;
        const auto* p = static_cast<const unsigned char*>(bytes);
        data.insert(data.end(), p, p + size);
        m.bufferViews.push_back(v);
        return int(m.bufferViews.size() - 1);
    };
    auto accessor = [&](int bufferView, std::size_t count, int type, int component) {
        tinygltf::Accessor a;
        a.bufferView = bufferView;
        a.count = count;
        a.type = type;
        a.componentType = component;
        m.accessors.push_back(a);
        return int(m.accessors.size() - 1);
    };
    // Materials keep their order, so the material index of a part can be written out unchanged.
    for (const ModelMaterial& mm : model.materials) {
        tinygltf::Material mat;
        mat.name = mm.name;
        mat.pbrMetallicRoughness.baseColorFactor = {mm.color.r, mm.color.g, mm.color.b, mm.color.a};
        mat.pbrMetallicRoughness.metallicFactor = mm.metallic;
        mat.pbrMetallicRoughness.roughnessFactor = mm.roughness;
        mat.emissiveFactor = {mm.emission.r, mm.emission.g, mm.emission.b};
        // glTF treats a material as opaque and ignores its alpha unless another mode is set.
        if (mm.color.a < 1) mat.alphaMode = "BLEND";
        m.materials.push_back(mat);
    }
    tinygltf::Scene scene;
    for (std::size_t i = 0; i < model.nodes.size(); ++i) {
        const ModelNode& node = model.nodes[i];
        // The parent must already be in m.nodes, because this node is added to the parent's
        // children at the end of the loop body.
        if (node.parent >= int(i)) return error = "a node comes before its parent", std::nullopt;
        tinygltf::Node n;
        n.name = node.name;
        // The same sign changes as in NodeOf; applying them twice restores the original.
        n.translation = {-node.position.x, node.position.y, node.position.z};
        n.rotation = {node.rotation.x, -node.rotation.y, -node.rotation.z, node.rotation.w};
        n.scale = {node.scale.x, node.scale.y, node.scale.z};
        if (!node.parts.empty()) {
            tinygltf::Mesh mesh;
            mesh.name = node.name;
            for (const ModelPart& part : node.parts) {
                // A part without vertices is dropped, and a node left with no primitives is
                // written without a mesh.
                if (!part.mesh || part.mesh->vertices.empty()) continue;
                std::vector<float> positions, normals, uvs;
                // The bounds start inside out, so the first vertex replaces both. They are taken
                // from the mirrored values: game x positions of 2 and -1 give a low of -2 and a
                // high of 1.
                std::vector<double> lo(3, 1e30), hi(3, -1e30);
                for (const MeshVertex& v : part.mesh->vertices) {
                    const float p[3] = {-v.position[0], v.position[1], v.position[2]};
                    positions.insert(positions.end(), p, p + 3);
                    for (int k = 0; k < 3; ++k) {
                        lo[std::size_t(k)] = std::min(lo[std::size_t(k)], double(p[k]));
                        hi[std::size_t(k)] = std::max(hi[std::size_t(k)], double(p[k]));
                    }
                    normals.insert(normals.end(), {-v.normal[0], v.normal[1], v.normal[2]});
                    uvs.insert(uvs.end(), {v.uv[0], v.uv[1]});
                }
                const std::size_t count = part.mesh->vertices.size();
                tinygltf::Primitive prim;
                prim.mode = TINYGLTF_MODE_TRIANGLES;
                prim.attributes["POSITION"] = accessor(view(positions.data(), positions.size() * 4, TINYGLTF_TARGET_ARRAY_BUFFER), count,
                                                       TINYGLTF_TYPE_VEC3, TINYGLTF_COMPONENT_TYPE_FLOAT);
                // glTF requires these bounds on POSITION. They must be set before the next
                // accessor is added, since back() would then be the one for the normals.
                m.accessors.back().minValues = lo;
                m.accessors.back().maxValues = hi;
                prim.attributes["NORMAL"] = accessor(view(normals.data(), normals.size() * 4, TINYGLTF_TARGET_ARRAY_BUFFER), count,
                                                     TINYGLTF_TYPE_VEC3, TINYGLTF_COMPONENT_TYPE_FLOAT);
                prim.attributes["TEXCOORD_0"] = accessor(view(uvs.data(), uvs.size() * 4, TINYGLTF_TARGET_ARRAY_BUFFER), count,
                                                         TINYGLTF_TYPE_VEC2, TINYGLTF_COMPONENT_TYPE_FLOAT);
                const auto& idx = part.mesh->indices;
                prim.indices = accessor(view(idx.data(), idx.size() * 4, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER), idx.size(),
                                        TINYGLTF_TYPE_SCALAR, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT);
                prim.material = part.material;
                mesh.primitives.push_back(prim);
            }
            if (!mesh.primitives.empty()) {
                m.meshes.push_back(mesh);
                n.mesh = int(m.meshes.size() - 1);
            }
        }
        m.nodes.push_back(n);
        if (node.parent < 0) scene.nodes.push_back(int(i));
        else m.nodes[std::size_t(node.parent)].children.push_back(int(i));
    }
    m.scenes.push_back(scene);
    m.defaultScene = 0;
    tinygltf::TinyGLTF writer = Loader();
    std::ostringstream out;
    // The two flags ask for compact output and the binary container, whose leading characters send
    // it down the binary path in Read.
    if (!writer.WriteGltfSceneToStream(&m, out, false, true)) return error = "the model could not be written", std::nullopt;
    return out.str();
}

} // namespace sg
