#pragma once
// User-interface controls as components. A screen object is any object: shown or hidden by its
// active flag. Controls bind to described operations by name, so a button press runs exactly what
// the script runner's `call` would run.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/media.h"
#include "platform/screen.h"

namespace sg {

/// Placement in a 1280 x 720 reference canvas, relative to the nearest ancestor widget (pixels).
struct UiRect {
    float x = 0, y = 0, w = 0, h = 0;
};

/// How a widget keeps its place when its parent (or the screen) is larger than designed. Left and
/// Right keep the distance to that edge (at the screen, to the safe area), Center to the middle,
/// Stretch to both edges. Auto follows the design: a widget spanning its parent stretches; on the
/// whole screen (or a panel covering it) one drawn in the left or right third keeps to that side,
/// and inside a smaller panel it stays with the middle.
enum class AnchorX : unsigned char { Auto, Left, Center, Right, Stretch };
/// The same upright; Auto keeps a widget at the top or bottom only when it lies at that edge of
/// the screen (within 80 units) or of its panel, so a column of buttons stays together.
enum class AnchorY : unsigned char { Auto, Top, Middle, Bottom, Stretch };

/// A call of a described operation with fixed arguments; controls with a value append it.
class Binding {
public:
    /// Fails (a programmer error) when `target` does not describe `op` with fitting parameters.
    Binding(Component& target, std::string_view op, std::vector<Arg> fixedArgs, bool appendValue,
            ArgType valueType = ArgType::Int);
    /// Runs the operation; does nothing once the target is destroyed.
    void Run(const Arg* value) const;
    const std::string& OpName() const { return m_op; }

private:
    Ref<Component> m_target;
    std::string m_op;
    const OpInfo* m_info = nullptr;
    std::vector<Arg> m_fixed;
    bool m_appendValue;
};

class Widget : public Component {
public:
    UiRect rect;
    AnchorX anchorX = AnchorX::Auto;
    AnchorY anchorY = AnchorY::Auto;
    /// The absolute rectangle on the canvas (Engine::screen), after the anchors of this widget and
    /// its ancestors.
    UiRect CanvasRect() const;
    /// Moves the widget so that its canvas rectangle starts at `canvasX`, `canvasY` (a widget that
    /// follows a place in the world).
    void PlaceOnCanvas(float canvasX, float canvasY);
    /// Unique for the run: a widget made where a destroyed one stood (a reloaded screen) is still
    /// a new widget to the user interface, which keys its entrances by it.
    std::uint64_t Serial() const { return m_serial; }

private:
    std::uint64_t m_serial = NextSerial();
    static std::uint64_t NextSerial();
};

/// Where a rectangle designed inside a parent of `designedW` x `designedH` lies once the parent
/// occupies `parent` on the canvas; `safe` keeps edge-anchored widgets clear of notches.
UiRect AnchoredRect(const UiRect& rect, AnchorX ax, AnchorY ay, float designedW, float designedH, const UiRect& parent,
                    const SafeInsets& safe = {});

class Label : public Widget {
    SG_COMPONENT(Label)
public:
    std::string text;
    Color color = Color::White();
    float fontSize = 24;
    /// A font by name; empty: the renderer's own.
    std::string font;
    /// Start: where the line's reading begins (left for Latin, right for Persian), for paragraphs.
    enum class Align { Left, Center, Right, Start } align = Align::Center;
    void SetText(std::string_view t) { text = t; }
    void Describe(Describer& d) override;
};

class Image : public Widget {
    SG_COMPONENT(Image)
public:
    TexturePtr sprite;
    Color color = Color::White();
    float fillAmount = 1; ///< 0..1 for bars drawn as filled images
    void Describe(Describer& d) override;
};

class Button : public Widget {
    SG_COMPONENT(Button)
public:
    std::string caption;
    bool interactable = true;
    Color color = {0.25f, 0.3f, 0.4f, 1};
    /// The panel's close, back or cancel button: the back key presses the front-most one a tap reaches.
    bool cancel = false;
    /// Binds a press to `op` of `target` with fixed arguments.
    void OnClick(Component& target, std::string_view op, std::vector<Arg> args = {});
    void OnClick(std::function<void()> listener) { m_listeners.push_back(std::move(listener)); }
    /// A press: runs the bindings in order; nothing when not interactable.
    void Click();
    const std::vector<Binding>& Bindings() const { return m_bindings; }
    void Describe(Describer& d) override;

private:
    std::vector<Binding> m_bindings;
    std::vector<std::function<void()>> m_listeners;
};

class Slider : public Widget {
    SG_COMPONENT(Slider)
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    bool interactable = true;
    float value() const { return m_value; }
    /// Clamps (and rounds for whole numbers); fires the change event when the value changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    void OnValueChanged(Component& target, std::string_view op);
    void OnValueChanged(std::function<void(float)> listener) { m_listeners.push_back(std::move(listener)); }
    void Describe(Describer& d) override;

private:
    float Fit(float v) const;
    float m_value = 0;
    std::vector<Binding> m_bindings;
    std::vector<std::function<void(float)>> m_listeners;
};

class Toggle : public Widget {
    SG_COMPONENT(Toggle)
public:
    std::string caption;
    bool interactable = true;
    bool isOn() const { return m_on; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on) { m_on = on; }
    void OnValueChanged(Component& target, std::string_view op);
    void OnValueChanged(std::function<void(bool)> listener) { m_listeners.push_back(std::move(listener)); }
    void Describe(Describer& d) override;

private:
    bool m_on = false;
    std::vector<Binding> m_bindings;
    std::vector<std::function<void(bool)>> m_listeners;
};

class Dropdown : public Widget {
    SG_COMPONENT(Dropdown)
public:
    std::vector<std::string> options;
    bool interactable = true;
    int value() const { return m_value; }
    /// Fires the change event when the index changes; out-of-range indices are clamped.
    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    void OnValueChanged(Component& target, std::string_view op);
    void OnValueChanged(std::function<void(int)> listener) { m_listeners.push_back(std::move(listener)); }
    /// Forgets every handler of the change event.
    void RemoveAllListeners()
    {
        m_bindings.clear();
        m_listeners.clear();
    }
    void Describe(Describer& d) override;

private:
    int m_value = 0;
    std::vector<Binding> m_bindings;
    std::vector<std::function<void(int)>> m_listeners;
};

/// A window onto a taller column: the object's children are placed from the top of its rect, shown
/// moved up by the scroll offset and cut to the rect. The player moves the offset with the wheel or
/// by dragging the content (a finger on a touch screen).
class ScrollView : public Widget {
    SG_COMPONENT(ScrollView)
public:
    /// How far the content is moved up, in canvas pixels: from 0 (the top) to MaxScroll().
    float ScrollOffset() const { return m_offset; }
    /// Sets the offset, kept within 0..MaxScroll().
    void ScrollTo(float offset);
    /// Moves the content up by `pixels` (down when negative), as a drag or the wheel does.
    void ScrollBy(float pixels) { ScrollTo(m_offset + pixels); }
    /// The bottom of the lowest shown child widget, from the view's top, unscrolled.
    float ContentHeight() const;
    /// How far the content can move: what does not fit in the view, or 0.
    float MaxScroll() const;
    /// Scrolls as little as needed for `widget`, a descendant, to lie wholly in the view (its top
    /// first when it is taller than the view).
    void ScrollIntoView(const Widget& widget);
    /// Brings the offset back within range after the content changed.
    void KeepInRange() { ScrollTo(m_offset); }
    void Describe(Describer& d) override;

private:
    float m_offset = 0;
};

class InputField : public Widget {
    SG_COMPONENT(InputField)
public:
    std::string placeholder;
    bool interactable = true;
    int characterLimit = 0; ///< 0: no limit (counted in code points)
    const std::string& text() const { return m_text; }
    /// Sets the text and fires the change event when it differs.
    void SetText(std::string_view t);
    void SetTextWithoutNotify(std::string_view t) { m_text = t; }
    /// The player finished editing (enter or focus lost).
    void EndEdit();
    void OnValueChanged(Component& target, std::string_view op);
    void OnValueChanged(std::function<void(const std::string&)> listener) { m_listeners.push_back(std::move(listener)); }
    void OnEndEdit(Component& target, std::string_view op);
    void Describe(Describer& d) override;

private:
    std::string m_text;
    std::vector<Binding> m_bindings;
    std::vector<Binding> m_endBindings;
    std::vector<std::function<void(const std::string&)>> m_listeners;
};

} // namespace sg
