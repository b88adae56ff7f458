#pragma once
// A scene: the live objects of one build index, plus its render settings.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/game_object.h"
#include "platform/media.h"

namespace sg {

class Engine;

class Scene {
public:
    Scene(Engine& engine, int buildIndex, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    int BuildIndex() const { return m_buildIndex; }
    const std::string& Name() const { return m_name; }
    Engine& GetEngine() const { return *m_engine; }

    /// A new object (active) under `parent`, or a root when null.
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);

    /// First active object with that name, or with that tag; null when none.
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    void FindAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
    /// First live component of the type among active objects, in creation order.
    Component* FindComponentByTypeName(std::string_view typeName, bool includeInactive = false) const;
    template <class T> T* FindObjectOfType(bool includeInactive = false) const
    {
        for (auto* c : m_components)
            if (auto* t = dynamic_cast<T*>(c))
                if (!c->IsDestroyed() && (includeInactive || c->gameObject().ActiveInHierarchy())) return t;
        return nullptr;
    }
    template <class T> void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const
    {
        for (auto* c : m_components)
            if (auto* t = dynamic_cast<T*>(c))
                if (!c->IsDestroyed() && (includeInactive || c->gameObject().ActiveInHierarchy())) out.push_back(t);
    }

    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return m_objects; }
    /// Components in creation order; the engine's per-frame walk.
    const std::vector<Component*>& ComponentsInOrder() const { return m_components; }

    /// Moves `out` to the objects noted changed since `reader` (from `Engine::TrackChanges`) last
    /// asked (see `GameObject::NoteChanged`), each once. A change of an object stands for its
    /// subtree.
    void TakeChanged(int reader, std::vector<GameObject*>& out);
    /// Bumped whenever components or objects come or go or an object changes parent: what was
    /// gathered from the scene, and which objects are whose ancestors, must be looked at again.
    unsigned long long StructureStamp() const { return m_structure; }
    /// The top objects with a widget somewhere under them, in creation order: where the canvas
    /// is. Gathered again only when the structure changes, so the frame's walk of the canvas
    /// passes over the city's thousands of objects.
    const std::vector<GameObject*>& WidgetRoots() const;

    RenderSettings renderSettings;

    /// A `Ref<const Scene>` reads as null once the scene has been unloaded, so a kit can tell a new
    /// scene from the old one even at the same address.
    const LifeToken& Life() const { return m_life; }

private:
    friend class Engine;
    friend class GameObject;

    Engine* m_engine;
    int m_buildIndex;
    std::string m_name;
    std::vector<std::unique_ptr<GameObject>> m_objects;
    std::vector<Component*> m_components;
    /// Per step (fixed, frame, late): the components that may do something in it, in the order of
    /// m_components; rebuilt when `m_stepsDirty` is set.
    std::vector<Component*> m_stepLists[3];
    bool m_stepsDirty = true;
    // Objects noted changed that some reader has not taken yet; a destroyed one reads as null.
    std::vector<GameObject*> m_changed;
    unsigned long long m_changedBase = 0;       ///< the place of m_changed[0] in everything ever listed
    std::vector<unsigned long long> m_readUpTo; ///< per reader, how far it has taken
    unsigned long long m_structure = 0;
    mutable std::vector<GameObject*> m_widgetRoots;
    mutable std::vector<const GameObject*> m_widgetTops; ///< kept for its capacity
    mutable unsigned long long m_widgetRootsStamp = ~0ull;
    LifeToken m_life = std::make_shared<const bool>(true);
};

} // namespace sg
