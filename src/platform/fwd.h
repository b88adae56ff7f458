#pragma once
// Forward declarations of the engine layer's main types, for headers that only pass them around.

namespace sg {
class Engine;
class Scene;
class GameObject;
class Component;
class Texture;
class Material;
class SaveStore;
class Collider;
struct Vec2;
struct Vec3;
struct Quat;
struct Color;
} // namespace sg
