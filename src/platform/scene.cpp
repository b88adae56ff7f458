/*
 * Owns a scene's objects and answers searches over them by walking the lists in order, so the
 * first match wins. Two mechanisms spare callers repeated full walks: a structure stamp that tells
 * when the cached widget roots are stale, and a change list from which several readers each take
 * what is new to them.
 */
#include "platform/scene.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/widgets.h"

namespace sg {

Scene::Scene(Engine& engine, int buildIndex, std::string name)
    : m_engine(&engine), m_buildIndex(buildIndex), m_name(std::move(name))
{
}

Scene::~Scene() = default;

const std::vector<GameObject*>& Scene::WidgetRoots() const
{
    if (m_widgetRootsStamp == m_structure) return m_widgetRoots;
    std::vector<const GameObject*>& tops = m_widgetTops;
    tops.clear();
    for (const Component* c : m_components)
        if (dynamic_cast<const Widget*>(c)) {
            const GameObject* top = &c->gameObject();
            while (top->Parent()) top = top->Parent();
            tops.push_back(top);
        }
    // Sorted by address only for the binary search. The walk over m_objects below then restores
    // creation order and yields each root once, though tops repeats it for every widget under it.
    std::sort(tops.begin(), tops.end());
    m_widgetRoots.clear();
    for (const auto& o : m_objects)
        if (!o->Parent() && std::binary_search(tops.begin(), tops.end(), o.get())) m_widgetRoots.push_back(o.get());
    m_widgetRootsStamp = m_structure;
    return m_widgetRoots;
}

GameObject* Scene::CreateObject(std::string name, GameObject* parent)
{
    m_objects.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject* o = m_objects.back().get();
    // Makes the cached widget roots stale, so the next WidgetRoots call gathers them again.
    ++m_structure;
    if (parent) o->SetParent(parent, false);
    return o;
}

// Positions count everything ever listed, and m_changedBase is the position of m_changed[0]. The
// reader number is also a bit in an eight-bit mask, so it must lie between 0 and 7.
void Scene::TakeChanged(int reader, std::vector<GameObject*>& out)
{
    out.clear();
    const unsigned long long end = m_changedBase + m_changed.size();
    // A reader new to this scene starts with what is still listed (what others took before is
    // gone; a reader gathers everything on its first look anyway).
    if (std::size_t(reader) >= m_readUpTo.size()) m_readUpTo.resize(std::size_t(reader) + 1, m_changedBase);
    // Each object once, however often it was listed again for the other readers.
    const std::uint8_t bit = std::uint8_t(1u << reader);
    for (std::size_t i = std::size_t(m_readUpTo[std::size_t(reader)] - m_changedBase); i < m_changed.size(); ++i)
        if (GameObject* o = m_changed[i]; o && (o->m_changeUnread & bit)) {
            out.push_back(o);
            o->m_changeUnread = std::uint8_t(o->m_changeUnread & ~bit);
        }
    m_readUpTo[std::size_t(reader)] = end;
    // What every reader has taken is dropped.
    const unsigned long long slowest = *std::min_element(m_readUpTo.begin(), m_readUpTo.end());
    // With base 100, five entries listed and readers at 105 and 102, the first two entries go and
    // the base becomes 102.
    m_changed.erase(m_changed.begin(), m_changed.begin() + std::ptrdiff_t(slowest - m_changedBase));
    m_changedBase = slowest;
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

// Appends to out without clearing it, unlike TakeChanged.
void Scene::FindAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const
{
    for (auto& o : m_objects)
        if (o->tag == tag && o->ActiveInHierarchy() && !o->IsDestroyed()) out.push_back(o.get());
}

// includeInactive lifts only the activity test; a destroyed component is still skipped.
Component* Scene::FindComponentByTypeName(std::string_view typeName, bool includeInactive) const
{
    for (auto* c : m_components)
        if (c->TypeName() == typeName && !c->IsDestroyed() &&
            (includeInactive || c->gameObject().ActiveInHierarchy()))
            return c;
    return nullptr;
}

} // namespace sg
