#include "platform/widgets.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/mirroring.h"

namespace sg {

Binding::Binding(Component& target, std::string_view op, std::vector<Arg> fixedArgs, bool appendValue, ArgType valueType)
    : m_target(&target), m_op(op), m_fixed(std::move(fixedArgs)), m_appendValue(appendValue)
{
    // Overloads (a button's fixed index, a slider's value) are told apart by their argument types.
    std::vector<ArgType> types;
    for (const Arg& a : m_fixed) types.push_back(ArgType(a.index()));
    if (appendValue) types.push_back(valueType);
    m_info = target.Described().FindOp(op, types);
    SG_CHECK(m_info, std::string("binding to unknown operation ") + std::string(target.TypeName()) + "." + m_op);
    std::size_t want = m_fixed.size() + (appendValue ? 1 : 0);
    SG_CHECK(m_info->params.size() == want,
             std::string("binding to ") + std::string(target.TypeName()) + "." + m_op + " with the wrong argument count");
    for (std::size_t i = 0; i < m_fixed.size(); ++i) {
        Arg converted;
        SG_CHECK(ConvertArg(m_fixed[i], m_info->params[i], converted),
                 std::string("binding to ") + std::string(target.TypeName()) + "." + m_op + " with a wrong argument type");
        m_fixed[i] = converted;
    }
    if (appendValue) {
        Arg probe;
        switch (valueType) {
        case ArgType::Int: probe = 0; break;
        case ArgType::Float: probe = 0.0f; break;
        case ArgType::Bool: probe = false; break;
        case ArgType::Text: probe = std::string(); break;
        }
        Arg out;
        SG_CHECK(ConvertArg(probe, m_info->params.back(), out),
                 std::string("binding to ") + std::string(target.TypeName()) + "." + m_op + " with a wrong value type");
    }
}

void Binding::Run(const Arg* value) const
{
    if (!m_target) return;
    if (!m_appendValue) {
        m_info->call(m_fixed);
        return;
    }
    std::vector<Arg> args = m_fixed;
    Arg converted;
    ConvertArg(*value, m_info->params.back(), converted);
    args.push_back(std::move(converted));
    m_info->call(args);
}

UiRect AnchoredRect(const UiRect& rect, AnchorX ax, AnchorY ay, float designedW, float designedH, const UiRect& parent,
                    const SafeInsets& safe)
{
    // Auto follows the design. A widget spanning its parent stretches with it. On the whole screen
    // (or a panel that covers it), a widget keeps to the side of the screen it was drawn in: by
    // thirds across, so a caption and its value stay together, and up or down only when it lies
    // at the top or bottom edge, so a column of buttons stays one column. Inside a smaller panel
    // everything else stays with the panel's middle.
    constexpr float kSpan = 0.5f, kEdge = 80;
    // Only the screen or a panel covering it spreads its widgets: in a bar or a dialog the widgets
    // form rows and columns that must stay together.
    const bool screenWide = designedW == kReferenceWidth && designedH == kReferenceHeight, screenHigh = screenWide;
    if (ax == AnchorX::Auto) {
        const float centre = rect.x + rect.w / 2;
        ax = rect.x <= kSpan && rect.x + rect.w >= designedW - kSpan ? AnchorX::Stretch
             : !screenWide                                             ? AnchorX::Center
             : centre < designedW / 3                                  ? AnchorX::Left
             : centre > designedW * 2 / 3                              ? AnchorX::Right
                                                                       : AnchorX::Center;
    }
    if (ay == AnchorY::Auto) {
        const bool spans = rect.y <= kSpan && rect.y + rect.h >= designedH - kSpan;
        const float edge = screenHigh ? kEdge : kSpan;
        const bool top = rect.y <= edge, bottom = rect.y + rect.h >= designedH - edge;
        // A tall dialog near both edges stays a dialog in the middle.
        ay = spans ? AnchorY::Stretch : top == bottom ? AnchorY::Middle : top ? AnchorY::Top : AnchorY::Bottom;
    }
    const float dw = parent.w - designedW, dh = parent.h - designedH;
    UiRect r{parent.x + rect.x, parent.y + rect.y, rect.w, rect.h};
    switch (ax) {
    case AnchorX::Left: r.x += safe.left; break;
    case AnchorX::Right: r.x += dw - safe.right; break;
    case AnchorX::Stretch: r.w += dw; break;
    default: r.x += dw / 2; break;
    }
    switch (ay) {
    case AnchorY::Top: r.y += safe.top; break;
    case AnchorY::Bottom: r.y += dh - safe.bottom; break;
    case AnchorY::Stretch: r.h += dh; break;
    default: r.y += dh / 2; break;
    }
    return r;
}

namespace {

// The insets as this widget is anchored: a mirrored screen turns its widgets around after
// anchoring, so a notch at the left is kept clear of on the right first; a widget that keeps its
// direction is not turned.
SafeInsets AnchoringInsets(const GameObject& object, const Screen& screen)
{
    SafeInsets safe = screen.safe;
    if (safe.left == safe.right || !MirroredLayout()) return safe;
    for (const GameObject* o = &object; o; o = o->Parent())
        if (o->GetComponent<KeepDirection>()) return safe;
    std::swap(safe.left, safe.right);
    return safe;
}

} // namespace

std::uint64_t Widget::NextSerial()
{
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

UiRect Widget::CanvasRect() const
{
    const Screen& screen = GetEngine().screen;
    for (GameObject* p = gameObject().Parent(); p; p = p->Parent())
        if (auto* w = p->GetComponent<Widget>()) {
            UiRect base = w->CanvasRect();
            AnchorY ay = anchorY;
            // A list's rows hang from its top however tall the view has grown.
            const ScrollView* view = p->GetComponent<ScrollView>();
            if (view) {
                base.y -= view->ScrollOffset();
                if (ay == AnchorY::Auto) ay = AnchorY::Top;
            }
            // A panel covering the screen (a driving screen's layer, a backdrop) lays its widgets
            // out as the screen does, clear of a notch.
            const bool coversScreen = !view && w->rect.w == kReferenceWidth && w->rect.h == kReferenceHeight &&
                                      base.x == 0 && base.y == 0 && base.w == screen.width && base.h == screen.height;
            return AnchoredRect(rect, anchorX, ay, w->rect.w, w->rect.h, base,
                                coversScreen ? AnchoringInsets(gameObject(), screen) : SafeInsets{});
        }
    return AnchoredRect(rect, anchorX, anchorY, kReferenceWidth, kReferenceHeight, {0, 0, screen.width, screen.height},
                        AnchoringInsets(gameObject(), screen));
}

void Widget::PlaceOnCanvas(float canvasX, float canvasY)
{
    // Anchored to the middle, a widget moves as its rectangle does, wherever it goes.
    if (anchorX == AnchorX::Auto) anchorX = AnchorX::Center;
    if (anchorY == AnchorY::Auto) anchorY = AnchorY::Middle;
    const UiRect now = CanvasRect();
    rect.x += canvasX - now.x;
    rect.y += canvasY - now.y;
}

void ScrollView::ScrollTo(float offset)
{
    m_offset = std::isfinite(offset) ? std::clamp(offset, 0.0f, MaxScroll()) : 0.0f;
}

float ScrollView::ContentHeight() const
{
    float bottom = 0;
    for (const GameObject* child : gameObject().Children()) {
        if (!child->ActiveSelf() || child->IsDestroyed()) continue;
        for (const auto& c : child->Components())
            if (const auto* w = dynamic_cast<const Widget*>(c.get()); w && w->IsEnabled())
                bottom = std::max(bottom, w->rect.y + w->rect.h);
    }
    return bottom;
}

float ScrollView::MaxScroll() const { return std::max(0.0f, ContentHeight() - rect.h); }

void ScrollView::ScrollIntoView(const Widget& widget)
{
    const UiRect view = CanvasRect();
    const UiRect r = widget.CanvasRect();
    const float top = r.y - view.y + m_offset; // in the content's own terms
    if (top + r.h > m_offset + rect.h) ScrollTo(top + r.h - rect.h);
    if (top < m_offset) ScrollTo(top);
}

void ScrollView::Describe(Describer& d)
{
    d.Computed("scrollOffset", [this] { return FieldValue(m_offset); });
    d.Computed("maxScroll", [this] { return FieldValue(MaxScroll()); });
    SG_OP(d, ScrollTo);
    SG_OP(d, ScrollBy);
}

void Label::Describe(Describer& d)
{
    SG_FIELD(d, text);
    SG_FIELD(d, color);
}

void Image::Describe(Describer& d)
{
    SG_FIELD(d, color);
    SG_FIELD(d, fillAmount);
}

void Button::OnClick(Component& target, std::string_view op, std::vector<Arg> args)
{
    m_bindings.emplace_back(target, op, std::move(args), false);
}

void Button::Click()
{
    if (!interactable) return;
    for (const auto& b : m_bindings) b.Run(nullptr);
    for (const auto& l : m_listeners) l();
}

void Button::Describe(Describer& d)
{
    SG_FIELD(d, interactable);
    SG_FIELD(d, caption);
    SG_OP(d, Click);
}

float Slider::Fit(float v) const
{
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValueWithoutNotify(float v) { m_value = Fit(v); }

void Slider::SetValue(float v)
{
    float fitted = Fit(v);
    if (fitted == m_value) return;
    m_value = fitted;
    Arg a = m_value;
    for (const auto& b : m_bindings) b.Run(&a);
    for (const auto& l : m_listeners) l(m_value);
}

void Slider::OnValueChanged(Component& target, std::string_view op)
{
    m_bindings.emplace_back(target, op, std::vector<Arg>{}, true, ArgType::Float);
}

void Slider::Describe(Describer& d)
{
    d.Computed("value", [this] { return FieldValue(m_value); });
    SG_FIELD(d, minValue);
    SG_FIELD(d, maxValue);
    SG_FIELD(d, interactable);
    SG_OP(d, SetValue);
}

void Toggle::SetIsOn(bool on)
{
    if (on == m_on) return;
    m_on = on;
    Arg a = m_on;
    for (const auto& b : m_bindings) b.Run(&a);
    for (const auto& l : m_listeners) l(m_on);
}

void Toggle::OnValueChanged(Component& target, std::string_view op)
{
    m_bindings.emplace_back(target, op, std::vector<Arg>{}, true, ArgType::Bool);
}

void Toggle::Describe(Describer& d)
{
    d.Computed("isOn", [this] { return FieldValue(m_on); });
    SG_FIELD(d, interactable);
    SG_OP(d, SetIsOn);
}

void Dropdown::SetValueWithoutNotify(int index)
{
    int last = int(options.size()) - 1;
    m_value = index < 0 ? 0 : (last >= 0 && index > last ? last : index);
}

void Dropdown::SetValue(int index)
{
    int before = m_value;
    SetValueWithoutNotify(index);
    if (m_value == before) return;
    Arg a = m_value;
    for (const auto& b : m_bindings) b.Run(&a);
    for (const auto& l : m_listeners) l(m_value);
}

void Dropdown::OnValueChanged(Component& target, std::string_view op)
{
    m_bindings.emplace_back(target, op, std::vector<Arg>{}, true, ArgType::Int);
}

void Dropdown::Describe(Describer& d)
{
    d.Computed("value", [this] { return FieldValue(m_value); });
    SG_FIELD(d, options);
    SG_FIELD(d, interactable);
    SG_OP(d, SetValue);
}

namespace {
std::string LimitCodePoints(std::string_view s, int limit)
{
    if (limit <= 0) return std::string(s);
    std::size_t i = 0;
    int count = 0;
    while (i < s.size() && count < limit) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        i += len;
        ++count;
    }
    return std::string(s.substr(0, std::min(i, s.size())));
}
} // namespace

void InputField::SetText(std::string_view t)
{
    std::string limited = LimitCodePoints(t, characterLimit);
    if (limited == m_text) return;
    m_text = std::move(limited);
    Arg a = m_text;
    for (const auto& b : m_bindings) b.Run(&a);
    for (const auto& l : m_listeners) l(m_text);
}

void InputField::EndEdit()
{
    Arg a = m_text;
    for (const auto& b : m_endBindings) b.Run(&a);
}

void InputField::OnValueChanged(Component& target, std::string_view op)
{
    m_bindings.emplace_back(target, op, std::vector<Arg>{}, true, ArgType::Text);
}

void InputField::OnEndEdit(Component& target, std::string_view op)
{
    m_endBindings.emplace_back(target, op, std::vector<Arg>{}, true, ArgType::Text);
}

void InputField::Describe(Describer& d)
{
    d.Computed("text", [this] { return FieldValue(m_text); });
    SG_FIELD(d, interactable);
    SG_OP(d, SetText);
    SG_OP(d, EndEdit);
}

} // namespace sg
