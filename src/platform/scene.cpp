#include "platform/scene.h"

#include "platform/engine.h"

namespace sg {

Scene::Scene(Engine& engine, int buildIndex, std::string name)
    : m_engine(&engine), m_buildIndex(buildIndex), m_name(std::move(name))
{
}

Scene::~Scene() = default;

GameObject* Scene::CreateObject(std::string name, GameObject* parent)
{
    m_objects.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject* o = m_objects.back().get();
    ++m_structure;
    if (parent) o->SetParent(parent, false);
    return o;
}

void Scene::TakeChanged(std::vector<GameObject*>& out)
{
    out.clear();
    out.swap(m_changed);
    for (GameObject* o : out) o->m_changeListed = false;
}

GameObject* Scene::Find(std::string_view name) const
{
    for (auto& o : m_objects)
        if (o->name == name && o->ActiveInHierarchy() && !o->IsDestroyed()) return o.get();
    return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const
{
    for (auto& o : m_objects)
        if (o->tag == tag && o->ActiveInHierarchy() && !o->IsDestroyed()) return o.get();
    return nullptr;
}

void Scene::FindAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const
{
    for (auto& o : m_objects)
        if (o->tag == tag && o->ActiveInHierarchy() && !o->IsDestroyed()) out.push_back(o.get());
}

Component* Scene::FindComponentByTypeName(std::string_view typeName, bool includeInactive) const
{
    for (auto* c : m_components)
        if (c->TypeName() == typeName && !c->IsDestroyed() &&
            (includeInactive || c->gameObject().ActiveInHierarchy()))
            return c;
    return nullptr;
}

} // namespace sg
