/*
 * Runs a line-based script against the engine: each line is split into words, echoed and carried
 * out as a command that sets stored values, plays frames, works controls or checks state. Run and
 * ExecuteLine both lead through Execute, which also logs acting commands when a recorder is
 * attached, to ExecuteCommand, which picks the handler. Handlers that name game state go through
 * Resolve, and those that name a control by caption or object name go through FindOnScreen. Error
 * ends a script, while a failed Check is only counted. The tally, line number and driver live in
 * the runner and carry over from one line to the next.
 */
#include "app/script_runner.h"

#include "app/run_recorder.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <ostream>
#include <sstream>

#include "backends/racing/waypoint_racer.h"
#include "modes/street_drag_race.h"
#include "platform/canvas_items.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/save_store.h"
#include "platform/captions.h"
#include "platform/text_shaper.h"
#include "platform/view.h"
#include "platform/kits/tilt_sensor.h"
#include "platform/touch_driving.h"
#include "platform/widgets.h"
#include "platform/kits/racing_ai.h"
#include "platform/kits/vehicle_kit.h"
#include "world/car_controller.h"

namespace sg {
namespace {

// Escapes the same two characters that TokenizeScriptLine unescapes, so a quoted word survives
// being written out and read again. For example, a word holding say "hi" becomes "say \"hi\"".
std::string Quote(std::string_view s)
{
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Narrows to float first, and to_chars then gives the shortest text that reads back as that float.
// A stored 0.1f, which is 0.10000000149 as a double, therefore prints as 0.1 and not with its
// double digits. The shortest form of a float fits easily in the 64 characters, so the error code
// is not looked at.
std::string FormatFloat(double v)
{
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, float(v));
    return std::string(buf, r.ptr);
}

// The whole word must be a decimal integer. Empty text, a leading plus or space, trailing
// characters as in 12a, and values beyond long long all give false.
bool ParseInt(std::string_view s, long long& v)
{
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Reads with strtod, which needs a terminated string, hence the copy of the view. The end pointer
// must reach the end of the copy, so 3.5x fails. Unlike ParseInt this may change v even when it
// fails, so callers must not use v after a false.
bool ParseDouble(std::string_view s, double& v)
{
    if (s.empty()) return false;
    std::string copy(s);
    char* end = nullptr;
    v = std::strtod(copy.c_str(), &end);
    return end == copy.c_str() + copy.size();
}

// Leaves v alone when the word is none of the six. The words 1 and 0 count as well, which matters
// in Call, where integers are tried before this.
bool ParseBool(std::string_view s, bool& v)
{
    if (s == "true" || s == "on" || s == "1") { v = true; return true; }
    if (s == "false" || s == "off" || s == "0") { v = false; return true; }
    return false;
}

// The comparisons an expectation may use. ParseOp, OpText and both compare functions each list all
// six, so a new one must be added in every one of them.
enum class Op { Eq, Ne, Lt, Le, Gt, Ge };

// Leaves op unchanged when the word is no operator; SplitExpectation relies on that to keep its
// default of equality.
bool ParseOp(std::string_view s, Op& op)
{
    static const std::pair<const char*, Op> kOps[] = {{"==", Op::Eq}, {"!=", Op::Ne}, {"<", Op::Lt},
                                                      {"<=", Op::Le}, {">", Op::Gt},  {">=", Op::Ge}};
    for (auto& [text, o] : kOps)
        if (s == text) { op = o; return true; }
    return false;
}

// Needs only == and < from T and builds the other four from them. Both sides must have the same
// type, which is why ExpectStore widens a stored int to long long before comparing.
template <class T> bool Compare(const T& a, Op op, const T& b)
{
    switch (op) {
    case Op::Eq: return a == b;
    case Op::Ne: return !(a == b);
    case Op::Lt: return a < b;
    case Op::Le: return a < b || a == b;
    case Op::Gt: return b < a;
    case Op::Ge: return b < a || a == b;
    }
    return false;
}

// Values within tol of each other count as equal for every operator, so the strict ones exclude
// that band and the others include it. With a = 1.000001, b = 1 and tol = 0.00001, both == and >=
// hold while > does not.
bool CompareFloat(double a, Op op, double b, double tol)
{
    bool eq = std::abs(a - b) <= tol;
    switch (op) {
    case Op::Eq: return eq;
    case Op::Ne: return !eq;
    case Op::Lt: return a < b && !eq;
    case Op::Le: return a < b || eq;
    case Op::Gt: return a > b && !eq;
    case Op::Ge: return a > b || eq;
    }
    return false;
}

// The inverse of ParseOp, for the text of a check. It shows the operator even where the script
// left it out and equality was assumed.
const char* OpText(Op op)
{
    switch (op) {
    case Op::Eq: return "==";
    case Op::Ne: return "!=";
    case Op::Lt: return "<";
    case Op::Le: return "<=";
    case Op::Gt: return ">";
    case Op::Ge: return ">=";
    }
    return "?";
}

/// The control a field refers to: the component itself, or the first of its kind on the object.
template <class W> W* FindWidget(Component* c, GameObject* obj)
{
    // A component reference is only cast, without falling back to its neighbours on the object. An
    // object reference has no component, so c is null and obj must not be.
    return c ? dynamic_cast<W*>(c) : obj->GetComponent<W>();
}

// Gives null for a null reference and for values that are no reference at all, so callers need a
// single test for both. The component pointer is tested before gameObject() is called on it.
GameObject* ObjectOf(const FieldValue& v)
{
    if (auto* o = std::get_if<GameObject*>(&v)) return *o;
    if (auto* c = std::get_if<Component*>(&v)) return *c ? &(*c)->gameObject() : nullptr;
    return nullptr;
}

/// The widget state a script can read: visible, text, value, interactable, color.
bool WidgetProperty(const FieldValue& v, std::string_view prop, FieldValue& out)
{
    // The first three properties need only the object. The later ones depend on which widget is
    // found, and for an object holding several kinds the order of the tests decides: a label's
    // text comes before an input field's, and that before a button's caption.
    GameObject* obj = ObjectOf(v);
    if (!obj) return false;
    if (prop == "visible") { out = obj->ActiveInHierarchy(); return true; }
    if (prop == "name") { out = obj->name; return true; }
    if (prop == "tag") { out = obj->tag; return true; }
    Component* c = nullptr;
    if (auto* p = std::get_if<Component*>(&v)) c = *p;
    if (prop == "text") {
        if (auto* l = FindWidget<Label>(c, obj)) { out = l->text; return true; }
        if (auto* f = FindWidget<InputField>(c, obj)) { out = f->text(); return true; }
        if (auto* b = FindWidget<Button>(c, obj)) { out = b->caption; return true; }
        return false;
    }
    // The counterpart of text for the language on screen: the written caption goes through
    // ShownCaption. An input field gives its placeholder here, not what was typed into it.
    if (prop == "shown") {
        if (auto* l = FindWidget<Label>(c, obj)) { out = ShownCaption(l->text); return true; }
        if (auto* b = FindWidget<Button>(c, obj)) { out = ShownCaption(b->caption); return true; }
        if (auto* t = FindWidget<Toggle>(c, obj)) { out = ShownCaption(t->caption); return true; }
        if (auto* f = FindWidget<InputField>(c, obj)) { out = ShownCaption(f->placeholder); return true; }
        return false;
    }
    // The type of the result follows the control, such as a bool for a toggle or the fill amount
    // for an image, and Expect chooses its way of comparing by that type.
    if (prop == "value") {
        if (auto* s = FindWidget<Slider>(c, obj)) { out = s->value(); return true; }
        if (auto* t = FindWidget<Toggle>(c, obj)) { out = t->isOn(); return true; }
        if (auto* d = FindWidget<Dropdown>(c, obj)) { out = d->value(); return true; }
        if (auto* i = FindWidget<Image>(c, obj)) { out = i->fillAmount; return true; }
        return false;
    }
    if (prop == "interactable") {
        if (auto* b = FindWidget<Button>(c, obj)) { out = b->interactable; return true; }
        if (auto* s = FindWidget<Slider>(c, obj)) { out = s->interactable; return true; }
        if (auto* t = FindWidget<Toggle>(c, obj)) { out = t->interactable; return true; }
        if (auto* d = FindWidget<Dropdown>(c, obj)) { out = d->interactable; return true; }
        if (auto* f = FindWidget<InputField>(c, obj)) { out = f->interactable; return true; }
        return false;
    }
    if (prop == "color") {
        if (auto* l = FindWidget<Label>(c, obj)) { out = l->color; return true; }
        if (auto* i = FindWidget<Image>(c, obj)) { out = i->color; return true; }
        if (auto* b = FindWidget<Button>(c, obj)) { out = b->color; return true; }
        return false;
    }
    // Otherwise a described field of the referenced component.
    if (c) {
        // Lists are refused here because a property path has no place for a second index; get(0)
        // is how a plain field is read.
        if (const FieldInfo* f = c->Described().FindField(prop); f && !f->isList) {
            out = f->get(0);
            return true;
        }
    }
    return false;
}

/// The properties `print` shows for a widget reference.
std::vector<std::string> PrintedProperties(const FieldValue& v)
{
    // Every property named here must be one that WidgetProperty can answer for the same reference,
    // since Print ignores its result. An empty list tells Print to write the value itself, as for
    // numbers, text and null references.
    GameObject* obj = ObjectOf(v);
    if (!obj) return {};
    Component* c = nullptr;
    if (auto* p = std::get_if<Component*>(&v)) c = *p;
    std::vector<std::string> props{"visible"};
    if ((FindWidget<Label>(c, obj) != nullptr) || (FindWidget<InputField>(c, obj) != nullptr)) props.push_back("text");
    if ((FindWidget<Slider>(c, obj) != nullptr) || (FindWidget<Toggle>(c, obj) != nullptr) || (FindWidget<Dropdown>(c, obj) != nullptr) ||
        (FindWidget<Image>(c, obj) != nullptr))
        props.push_back("value");
    if ((FindWidget<Button>(c, obj) != nullptr)) props.push_back("interactable");
    return props;
}

/// What a player reads on a control: its own caption (or a text input's placeholder), else the
/// first label on its object or beneath it.
std::string VisibleCaption(const Widget& w)
{
    // An empty caption does not count as one, so a button without its own text falls through to
    // the label search below.
    if (auto* b = dynamic_cast<const Button*>(&w); b && !b->caption.empty()) return b->caption;
    if (auto* t = dynamic_cast<const Toggle*>(&w); t && !t->caption.empty()) return t->caption;
    if (auto* f = dynamic_cast<const InputField*>(&w); f && !f->placeholder.empty()) return f->placeholder;
    // A local struct with a static function, because the search has to call itself for the
    // children. It goes depth first and looks at an object before what lies beneath it.
    struct Find {
        static const Label* In(const GameObject& o)
        {
            // An inactive object hides its whole subtree, so a label below it is not considered
            // even if it is itself switched on.
            if (!o.ActiveInHierarchy()) return nullptr;
            if (auto* l = o.GetComponent<Label>(); l && l->IsEnabled() && !l->text.empty()) return l;
            for (const GameObject* child : o.Children())
                if (const Label* l = In(*child)) return l;
            return nullptr;
        }
    };
    const Label* l = Find::In(w.gameObject());
    return l ? l->text : std::string();
}

/// Whether a script's caption names what is shown: as written, or either side shaped for display.
bool CaptionMatches(const std::string& shown, const std::string& wanted, TextShaper* shaper)
{
    // A control without a caption can never be named by one, not even by the empty text "".
    if (shown.empty()) return false;
    if (shown == wanted) return true;
    // Shaping is tried on each side in turn, since the script may hold either the shaped form or
    // the plain one. Without a shaper only the exact text matches.
    return shaper && (shaper->Shape(shown) == wanted || shaper->Shape(wanted) == shown);
}

/// A caption as written or as shown in the language on screen, so a script can name a control in
/// either; the shown one may also be written in reading order.
bool ShownCaptionMatches(const std::string& written, const std::string& wanted, TextShaper* shaper)
{
    return CaptionMatches(written, wanted, shaper) || CaptionMatches(ShownCaption(written), wanted, shaper);
}

// Any verb not listed means a drop-down, which is right for choose, the one remaining verb that
// Act is called with. A new verb needs its own line here, in KindName and in CheckReachable, or it
// will look for drop-downs.
bool WidgetIs(WidgetKind kind, const std::string& verb)
{
    if (verb == "click") return kind == WidgetKind::Button;
    if (verb == "type") return kind == WidgetKind::InputField;
    if (verb == "slide") return kind == WidgetKind::Slider;
    if (verb == "toggle") return kind == WidgetKind::Toggle;
    if (verb == "scroll") return kind == WidgetKind::ScrollView;
    return kind == WidgetKind::Dropdown;
}

// Names for error messages, with the same fallback to a drop-down as WidgetIs.
const char* KindName(const std::string& verb)
{
    if (verb == "click") return "button";
    if (verb == "type") return "text input";
    if (verb == "slide") return "slider";
    if (verb == "toggle") return "toggle";
    if (verb == "scroll") return "list";
    return "drop-down";
}

/// Whether a press at the centre of what shows of item i reaches it: a tap for a control, a drag
/// for a list.
bool Reaches(const std::vector<CanvasItem>& items, int i, const std::string& verb, float& x, float& y)
{
    // Takes the centre of the visible part, not of the whole rectangle, so a control half clipped
    // by a list is tried where it can be seen. A visible part at x = 100 with a width of 40 is
    // pressed at x = 120. x and y are set even when the answer is false, and callers use them to
    // find what lies on top.
    const UiRect shown = VisiblePart(items[std::size_t(i)]);
    x = shown.x + shown.w / 2;
    y = shown.y + shown.h / 2;
    if (verb == "scroll") return ScrollTarget(items, x, y) == items[std::size_t(i)].widget;
    return PointerTarget(items, x, y) == i;
}

} // namespace

// The one text form of a field value, used by Print, by the "got" part of a failed check and for
// comparing values such as colours. Text and object names are quoted and null references read
// null, so an object that is itself called null stays distinguishable. A Vec3 of 1, 0.5 and -2
// gives (1, 0.5, -2).
std::string FormatFieldValue(const FieldValue& v)
{
    struct Visitor {
        std::string operator()(std::monostate) const { return "none"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const { return FormatFloat(f); }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(const std::string& s) const { return Quote(s); }
        std::string operator()(const Color& c) const
        {
            return "(" + FormatFloat(c.r) + ", " + FormatFloat(c.g) + ", " + FormatFloat(c.b) + ", " + FormatFloat(c.a) + ")";
        }
        std::string operator()(const Vec3& p) const
        {
            return "(" + FormatFloat(p.x) + ", " + FormatFloat(p.y) + ", " + FormatFloat(p.z) + ")";
        }
        std::string operator()(GameObject* o) const { return o ? Quote(o->name) : "null"; }
        std::string operator()(Component* c) const
        {
            return c ? std::string(c->TypeName()) + " on " + Quote(c->gameObject().name) : "null";
        }
    };
    return std::visit(Visitor{}, v);
}

// Fills two lists of equal length: the words, and whether each was quoted. The flag matters later,
// since a quoted "@x" is a caption while a bare @x is an object name. A blank line or one with
// only a comment gives true with no words. On false, error is set and the words read so far remain
// in the list.
bool TokenizeScriptLine(std::string_view line, std::vector<std::string>& words, std::vector<bool>& quoted,
                        std::string& error)
{
    words.clear();
    quoted.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') { ++i; continue; }
        // A comment starts only where a word could start, so a#b is one word and a #b is one word
        // followed by a comment.
        if (c == '#') break;
        // Quotes also open only at the start of a word. Inside a bare word they are ordinary
        // characters, so x="a b" splits into x="a and b".
        if (c == '"') {
            std::string text;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char d = line[i++];
                if (d == '\\') {
                    // The length is tested first, so a backslash at the very end of a line is
                    // reported and nothing is read past it.
                    if (i >= line.size() || (line[i] != '"' && line[i] != '\\')) {
                        error = "only \\\" and \\\\ are escapes";
                        return false;
                    }
                    text += line[i++];
                } else if (d == '"') {
                    closed = true;
                    break;
                } else {
                    text += d;
                }
            }
            if (!closed) {
                error = "unterminated text";
                return false;
            }
            // Pushed even when empty, so "" is a real, empty argument. No space is needed after
            // the closing quote: "a"b gives the quoted word a and the bare word b.
            words.push_back(std::move(text));
            quoted.push_back(true);
            continue;
        }
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        words.emplace_back(line.substr(start, i - start));
        quoted.push_back(false);
    }
    return true;
}

// What a path came to, filled by Resolve. Either op is set and value is empty, or value holds what
// was read. Field stays null for the built-in position, so a test for a successful read must not
// rest on it.
struct ScriptRunner::Target {
    Component* component = nullptr;
    const FieldInfo* field = nullptr;
    const OpInfo* op = nullptr;
    bool indexed = false;
    std::size_t index = 0;
    std::string property; // after the field: visible, text, value, ...
    FieldValue value;     // the field's value (the element's for an index)
};

ScriptRunner::ScriptRunner(Engine& engine, std::ostream& out, int fps) : m_engine(engine), m_out(out), m_fps(fps) {}

// Defined here because m_driver owns a LineFollower, and deleting one needs the complete type.
ScriptRunner::~ScriptRunner() = default;

// Opens in binary so the script arrives byte for byte; the carriage returns of Windows line ends
// are skipped as blanks by the tokenizer. An unreadable file still prints a tally and returns 1,
// so the output ends the same way as for a script that ran.
int ScriptRunner::RunFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        m_out << "error: cannot read script " << path << "\n";
        m_out << "0 passed, 1 failed\n";
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Run(text.str());
}

// Returns the exit code: 0 only when no command went wrong and no check failed. The counters are
// not reset here, so a second Run on the same runner adds to the first one's tally and line
// numbers.
int ScriptRunner::Run(std::string_view script)
{
    std::size_t pos = 0;
    bool ok = true;
    // The bound is inclusive so that the text after the last newline is read too, even if empty.
    // For "a\nb", of size 3, pos goes 0, 2, 4: the last line has no newline, so pos is set to one
    // past the size to end the loop.
    while (ok && pos <= script.size()) {
        std::size_t end = script.find('\n', pos);
        std::string_view line = script.substr(pos, end == std::string_view::npos ? script.npos : end - pos);
        // Blank and comment lines are counted as well, so the number in a message matches the line
        // in the script.
        ++m_line;
        pos = end == std::string_view::npos ? script.size() + 1 : end + 1;
        std::vector<std::string> words;
        std::vector<bool> quoted;
        std::string error;
        if (!TokenizeScriptLine(line, words, quoted, error)) {
            ok = Error(error);
            break;
        }
        if (words.empty()) continue;
        std::vector<Token> tokens;
        for (std::size_t i = 0; i < words.size(); ++i) tokens.push_back({words[i], quoted[i]});
        ok = Execute(tokens);
    }
    m_out << m_passed << " passed, " << m_failed << " failed\n";
    m_out.flush();
    return (ok && m_failed == 0) ? 0 : 1;
}

// Always returns false, so a handler can report and stop in one statement. That false travels up
// through Execute and ends the loop in Run, and the error counts as one failure in the tally.
bool ScriptRunner::Error(const std::string& message)
{
    ++m_failed;
    m_out << "error: line " << m_line << ": " << message << "\n";
    return false;
}

// Unlike Error this returns nothing, and the script goes on after a failure, so one run can report
// several failed expectations.
void ScriptRunner::Check(bool ok, const std::string& what, const std::string& detail)
{
    if (ok) {
        ++m_passed;
        m_out << "  ok   " << what << "\n";
    } else {
        ++m_failed;
        m_out << "  FAIL line " << m_line << ": " << what << " (" << detail << ")\n";
    }
}

// Plays frames of equal length taken from the runner's rate: at 60 frames a second dt is 1/60.
// Each frame is reported to the recorder before it is played, so the log keeps the order in which
// things happen.
void ScriptRunner::Advance(int frames)
{
    const float dt = 1.0f / float(m_fps);
    for (int i = 0; i < frames; ++i) {
        if (recorder) recorder->Frame(dt);
        PlayFrame(dt);
    }
}

// Plays one frame without telling the recorder, which is what sets it apart from Advance. The
// driver must set its inputs before the engine's frame, or the car would react one frame late. The
// hook comes last and sees the finished frame.
void ScriptRunner::PlayFrame(float dt)
{
    if (m_driver) DriveFrame();
    m_engine.Frame(dt);
    if (afterFrame) afterFrame();
}

// Fingers stay on the screen until the next `touch`; a finger names an on-screen driving control
// by its caption, a place on it as CAPTION@DX,DY from its middle (to turn the wheel or push the
// stick), or a canvas point as X,Y. Touching makes the screen a touch screen.
bool ScriptRunner::Touch(const std::vector<Token>& t)
{
    Input& input = m_engine.input;
    // Set before anything else, so the device already counts as touch when the driving controls
    // are prepared.
    input.lastDevice = InputDevice::Touch;
    std::vector<Vec2> fingers;
    // False both without driving controls and when they cannot be prepared. Canvas points still
    // work then, and only a finger named by a caption is refused.
    const bool controls = touchDriving && touchDriving->Prepare(m_engine);
    // Splits at the first comma and needs a whole number on either side, so a word like Gas@10,-5
    // is not taken for a point: Gas@10 does not parse.
    auto point = [](const std::string& text, Vec2& p) {
        double x, y;
        const auto comma = text.find(',');
        if (comma == std::string::npos || !ParseDouble(text.substr(0, comma), x) || !ParseDouble(text.substr(comma + 1), y)) return false;
        p = {float(x), float(y)};
        return true;
    };
    for (std::size_t i = 1; i < t.size(); ++i) {
        std::string f = t[i].text;
        Vec2 p;
        // A quoted word skips this test, so a control whose caption looks like 1,2 can still be
        // named.
        if (!t[i].quoted && point(f, p)) {
            fingers.push_back(p);
            continue;
        }
        Vec2 offset;
        // The last @ divides caption and offset, so a caption may hold one itself. An @ at the
        // very start does not divide: the word is then a caption as a whole. Quoted words have no
        // offset form.
        if (const auto at = f.rfind('@'); !t[i].quoted && at != std::string::npos && at > 0) {
            if (!point(f.substr(at + 1), offset)) return Error("usage: CAPTION@DX,DY, not " + f);
            f.resize(at);
        }
        const TouchControl* found = nullptr;
        // The search does not stop at a match, so of several shown controls with one caption the
        // last is used.
        if (controls)
            for (const TouchControl& c : touchDriving->Controls())
                if (c.shown && c.caption == f) found = &c;
        if (!found) return Error("no on-screen control \"" + f + "\" is shown" + (controls ? "" : " (not driving)"));
        // Offsets count from the middle of the control. For Gas@10,-5 on a control at 100,200 of
        // size 40 by 40 the finger lands at 130,215.
        fingers.push_back({found->rect.x + found->rect.w / 2 + offset.x, found->rect.y + found->rect.h / 2 + offset.y});
    }
    // All fingers are replaced together and only once every word has been understood, so a bad
    // word leaves the earlier fingers in place. A bare touch gives an empty list and lifts them
    // all.
    input.pointer.touches = fingers;
    return true;
}

// `tilt DEGREES` holds the phone turned that far clockwise, like a wheel; `tilt off` is a
// device without an accelerometer.
bool ScriptRunner::Tilt(const std::vector<Token>& t)
{
    double degrees = 0;
    // The word off is tested before parsing, so it is not rejected as a bad number.
    if (t.size() != 2 || (t[1].text != "off" && !ParseDouble(t[1].text, degrees))) return Error("usage: tilt DEGREES|off");
    if (!tilt) return Error("no accelerometer to hold");
    if (t[1].text == "off") tilt->present = false;
    else tilt->Hold(float(degrees));
    return true;
}

bool ScriptRunner::Execute(const std::vector<Token>& t)
{
    const std::string& cmd = t[0].text;
    std::string echo;
    // Rebuilt from the words, not copied from the script: comments and extra blanks are gone, and
    // quoted words are quoted again. The result tokenizes to the same words, which is what allows
    // it to be logged as a command for replay.
    for (auto& tok : t) echo += (echo.empty() ? "" : " ") + (tok.quoted ? Quote(tok.text) : tok.text);
    m_out << m_line << ": " << echo << "\n";

    // A recording keeps the commands that act on the game; the frames a command plays itself
    // (start) come again when the command is replayed. In the window a script's typed keys reach
    // the game as presses on the interface, which the window records itself.
    static constexpr std::string_view kActing[] = {"set", "start", "input", "call", "click", "type",
                                                   "slide", "toggle", "choose", "scroll", "pick", "keys", "drive", "tap",
                                                   "touch", "tilt"};
    if (recorder && std::find(std::begin(kActing), std::end(kActing), cmd) != std::end(kActing) &&
        !(cmd == "keys" && typeKeys)) {
        // Logged before it runs, so the command stands ahead of the events it causes. It is logged
        // even if it then fails. Begin and end must stay paired on both outcomes, which is why the
        // result is kept and returned only after EndCommand.
        recorder->Command(echo);
        recorder->BeginCommand();
        const bool ok = ExecuteCommand(t);
        recorder->EndCommand();
        return ok;
    }
    return ExecuteCommand(t);
}

// Runs a single line from outside a script, without printing a tally. A blank line is a success
// and is not counted, so m_line here numbers the commands given and not the lines.
bool ScriptRunner::ExecuteLine(std::string_view line)
{
    std::vector<std::string> words;
    std::vector<bool> quoted;
    std::string error;
    if (!TokenizeScriptLine(line, words, quoted, error)) return Error(error);
    if (words.empty()) return true;
    std::vector<Token> tokens;
    for (std::size_t i = 0; i < words.size(); ++i) tokens.push_back({words[i], quoted[i]});
    ++m_line;
    return Execute(tokens);
}

// The handlers return false only for a command that could not be carried out. A new command that
// acts on the game also needs its name in the list in Execute, or a recording will lack it.
bool ScriptRunner::ExecuteCommand(const std::vector<Token>& t)
{
    const std::string& cmd = t[0].text;
    if (cmd == "set") {
        if (t.size() != 4) return Error("usage: set int|float|text KEY VALUE");
        const std::string& type = t[1].text;
        const std::string& key = t[2].text;
        SaveStore& store = m_engine.Store();
        if (type == "int") {
            long long v;
            if (!ParseInt(t[3].text, v)) return Error("not an integer: " + t[3].text);
            store.SetInt(key, std::int32_t(v));
        } else if (type == "float") {
            double v;
            if (!ParseDouble(t[3].text, v)) return Error("not a number: " + t[3].text);
            store.SetFloat(key, float(v));
        } else if (type == "text") {
            store.SetString(key, t[3].text);
        } else {
            return Error("unknown type " + type + " (int, float or text)");
        }
        // Committed with each set, so a script needs no separate command to save.
        store.Commit();
        return true;
    }
    if (cmd == "start") {
        long long index = 0;
        if (t.size() > 2 || (t.size() == 2 && !ParseInt(t[1].text, index))) return Error("usage: start [BUILD_INDEX]");
        // Checked before loading, so an unknown index leaves the current scene running. Without an
        // argument the index is 0.
        if (!m_engine.Scenes().Has(int(index))) return Error("no scene with build index " + std::to_string(index));
        m_engine.LoadSceneNow(int(index));
        // One frame is played at once, so the next command meets a scene that has already run a
        // frame.
        Advance(1);
        return true;
    }
    if (cmd == "wait" || cmd == "frames") {
        double amount;
        if (t.size() != 2 || !ParseDouble(t[1].text, amount) || amount < 0)
            return Error("usage: wait SECONDS | frames N");
        // Seconds are rounded to the nearest frame: at 60 frames a second 0.5 gives 30 and 0.01
        // gives 1, while 0.008 gives none. A fractional count for frames is cut off instead, so
        // 2.7 plays 2.
        Advance(cmd == "wait" ? int(std::llround(amount * m_fps)) : int(amount));
        return true;
    }
    if (cmd == "input") {
        if (t.size() < 2) return Error("usage: input NAME=VALUE ...");
        // Pairs take effect one by one, so those before a bad one stay applied.
        for (std::size_t i = 1; i < t.size(); ++i) {
            auto eq = t[i].text.find('=');
            double v;
            if (eq == std::string::npos || !ParseDouble(t[i].text.substr(eq + 1), v))
                return Error("bad input " + t[i].text + " (NAME=VALUE)");
            std::string name = t[i].text.substr(0, eq);
            // A name alone does not tell an axis from a button, so both are set. For Steer=-0.5
            // the axis gets -0.5 and the button counts as held, since anything other than 0 does.
            m_engine.input.SetAxis(name, float(v));
            m_engine.input.SetButton(name, v != 0);
        }
        return true;
    }
    if (cmd == "call") return Call(t);
    if (cmd == "tap") return Tap(t);
    if (cmd == "click" || cmd == "type" || cmd == "slide" || cmd == "toggle" || cmd == "choose" || cmd == "scroll")
        return Act(cmd, t);
    if (cmd == "expect") return Expect(t);
    if (cmd == "print") {
        if (t.size() != 2) return Error("usage: print TYPE");
        return Print(t[1].text);
    }
    if (cmd == "dump") {
        if (t.size() != 2 || t[1].text != "store") return Error("usage: dump store");
        DumpStore();
        return true;
    }
    if (cmd == "echo") {
        for (std::size_t i = 1; i < t.size(); ++i) m_out << (i > 1 ? " " : "") << t[i].text;
        m_out << "\n";
        return true;
    }
    if (cmd == "pick") {
        // Alpha is 1 unless a fourth number is given. The size test just below keeps i - 1 within
        // these four places.
        double c[4] = {0, 0, 0, 1};
        if (t.size() < 4 || t.size() > 5) return Error("usage: pick R G B [A]");
        for (std::size_t i = 1; i < t.size(); ++i)
            if (!ParseDouble(t[i].text, c[i - 1])) return Error("not a number: " + t[i].text);
        if (!pickColor) return Error("no colour picker");
        pickColor(Color{float(c[0]), float(c[1]), float(c[2]), float(c[3])});
        return true;
    }
    if (cmd == "keys") return Keys(t);
    if (cmd == "drive") return Drive(t);
    if (cmd == "touch") return Touch(t);
    if (cmd == "tilt") return Tilt(t);
    if (cmd == "background") {
        // The player takes a call or presses home, and comes back in the next frame.
        if (t.size() != 1) return Error("usage: background");
        m_engine.Pause();
        m_engine.Resume();
        return true;
    }
    if (cmd == "capture") {
        if (t.size() != 2) return Error("usage: capture FILE.png");
        // Having no window is no error, so one script can run both with a window and without.
        if (!capture) {
            m_out << "  (no window: capture skipped)\n";
            return true;
        }
        if (!capture(t[1].text)) return Error("could not write " + t[1].text);
        return true;
    }
    return Error("unknown command " + cmd);
}

// Only installs or removes the driver and plays no frames: the car moves during later ones, when
// PlayFrame calls DriveFrame. A new speed replaces the driver there is.
bool ScriptRunner::Drive(const std::vector<Token>& t)
{
    double kmh = 0;
    if (t.size() == 2 && t[1].text == "off") {
        m_driver.reset();
        // DriveFrame writes these four each frame, so without this the last throttle or steering
        // would stay on after the driver is gone.
        for (std::string_view axis : {car_input::kThrottle, car_input::kSteer, car_input::kBrake, car_input::kHandbrake}) {
            m_engine.input.SetAxis(axis, 0);
            m_engine.input.SetButton(axis, false);
        }
        return true;
    }
    if (t.size() != 2 || !ParseDouble(t[1].text, kmh) || kmh <= 0) return Error("usage: drive KMH | drive off");
    // The player's own lane of the race course that stands in the world: beside the racing line
    // by the grid slot's offset.
    auto* race = dynamic_cast<StreetDragRace*>(m_engine.FindComponentByTypeName("StreetDragRace"));
    // A line to follow needs at least two points.
    if (!race || race->line.size() < 2) return Error("drive: no race course in the world");
    const float lane = race->_playerPosition ? race->_playerPosition->localPosition->x : 0;
    m_driver = std::make_unique<LineFollower>(LineFollower{LaneBeside(race->line, lane), float(kmh), 0, 4.5f, 3.5f});
    return true;
}

void ScriptRunner::DriveFrame()
{
    // The driver lets go of the wheel when the course goes (the race's end panel reloads the world).
    if (!m_engine.FindComponentByTypeName("StreetDragRace")) {
        // This destroys the driver, so the method must return without touching m_driver again.
        Drive({{"drive"}, {"off"}});
        return;
    }
    Component* car = m_engine.FindComponentByTypeName("CarController");
    VehicleKit* kit = m_engine.services.vehicles;
    VehicleController* vehicle = kit ? kit->PlayerVehicle() : nullptr;
    // With no car or player vehicle at the moment the frame passes with the inputs as they were.
    // The driver is kept and carries on when both are there.
    if (!car || !vehicle) return;
    const DriverInput in = m_driver->Drive(car->gameObject(), vehicle->SpeedKmh());
    const std::pair<std::string_view, float> axes[] = {
        {car_input::kThrottle, in.throttle}, {car_input::kSteer, in.steer}, {car_input::kBrake, in.brake}, {car_input::kHandbrake, in.handbrake}};
    // Set as axis and as button, as the input command does. Steering to the left is a negative
    // value and still counts as a held button.
    for (auto [axis, value] : axes) {
        m_engine.input.SetAxis(axis, value);
        m_engine.input.SetButton(axis, value != 0);
    }
}

// Reads TYPE.FIELD, with an optional [INDEX] and .PROPERTY. In Menu.items[2].text the type is
// Menu, the field part items[2] and the property text; the index is cut from between the brackets.
// On false an error has already been printed, so callers just return.
bool ScriptRunner::Resolve(std::string_view path, Target& out)
{
    auto dot = path.find('.');
    if (dot == std::string_view::npos) return Error("expected TYPE.FIELD, got " + std::string(path));
    std::string typeName(path.substr(0, dot));
    Component* c = m_engine.FindComponentByTypeName(typeName);
    // The second lookup, with its flag set, runs only when the plain one finds nothing, so a
    // component found the ordinary way is preferred. Call and Print look up in the same order.
    if (!c) c = m_engine.FindComponentByTypeName(typeName, true);
    if (!c) return Error("no live " + typeName + " in the scene");
    out.component = c;
    std::string_view rest = path.substr(dot + 1);
    auto nextDot = rest.find('.');
    std::string_view fieldPart = rest.substr(0, nextDot);
    // Everything after the second dot belongs to the property, further dots included.
    if (nextDot != std::string_view::npos) out.property = std::string(rest.substr(nextDot + 1));
    std::string fieldName(fieldPart);
    auto bracket = fieldPart.find('[');
    if (bracket != std::string_view::npos) {
        if (fieldPart.back() != ']') return Error("bad index in " + std::string(path));
        long long idx;
        if (!ParseInt(fieldPart.substr(bracket + 1, fieldPart.size() - bracket - 2), idx) || idx < 0)
            return Error("bad index in " + std::string(path));
        out.indexed = true;
        out.index = std::size_t(idx);
        fieldName = std::string(fieldPart.substr(0, bracket));
    }
    const Describer& d = c->Described();
    // Where the component's object stands in the world, unless the component has its own field.
    if (fieldName == "position" && !out.indexed && !d.FindField(fieldName)) {
        const Vec3 p = c->gameObject().Position();
        if (out.property.empty()) out.value = p;
        else if (out.property == "x") out.value = p.x;
        else if (out.property == "y") out.value = p.y;
        else if (out.property == "z") out.value = p.z;
        else return Error(std::string(path) + ": a position has x, y and z");
        return true;
    }
    // Fields come before operations, so a name used for both reads the field.
    out.field = d.FindField(fieldName);
    if (!out.field) {
        out.op = d.FindOp(fieldName);
        // An operation is accepted only as a bare name. Callers that want a value must test op,
        // because value is left empty here.
        if (out.op && !out.indexed && out.property.empty()) return true;
        return Error(typeName + " has no field " + fieldName);
    }
    if (out.indexed) {
        if (!out.field->isList) return Error(typeName + "." + fieldName + " is not a list");
        std::size_t n = out.field->count();
        if (out.index >= n)
            return Error(typeName + "." + fieldName + "[" + std::to_string(out.index) + "] is out of range (count " +
                         std::to_string(n) + ")");
    } else if (out.field->isList && out.property != "count") {
        return Error(typeName + "." + fieldName + " is a list: give an index or .count");
    }
    // Only .count gets a list this far without an index. The property is used up by this and is
    // cleared so that it is not looked up again.
    if (out.field->isList && !out.indexed) {
        out.value = int(out.field->count());
        out.property.clear();
        return true;
    }
    // For a plain field the index is still 0, the same value Print passes to read one.
    out.value = out.field->get(out.index);
    // A property replaces the value of the reference it was read from, so callers see just the
    // final result and its type.
    if (!out.property.empty()) {
        FieldValue prop;
        if (!WidgetProperty(out.value, out.property, prop))
            return Error(std::string(path) + ": no property " + out.property + " here");
        out.value = prop;
    }
    return true;
}

// Calls an operation by name after turning each word into the type its parameter wants. The
// arguments are all converted before the call, so a bad one means the operation does not run at
// all.
bool ScriptRunner::Call(const std::vector<Token>& t)
{
    if (t.size() < 2) return Error("usage: call TYPE.OPERATION [ARGS...]");
    const std::string& path = t[1].text;
    auto dot = path.find('.');
    if (dot == std::string::npos) return Error("expected TYPE.OPERATION, got " + path);
    std::string typeName = path.substr(0, dot), opName = path.substr(dot + 1);
    Component* c = m_engine.FindComponentByTypeName(typeName);
    if (!c) c = m_engine.FindComponentByTypeName(typeName, true);
    if (!c) return Error("no live " + typeName + " in the scene");
    const OpInfo* op = c->Described().FindOp(opName);
    if (!op) return Error(typeName + " has no operation " + opName);
    // The length was checked above, so this unsigned subtraction cannot wrap.
    if (t.size() - 2 != op->params.size())
        return Error(typeName + "." + opName + " takes " + std::to_string(op->params.size()) + " argument(s)");
    std::vector<Arg> args;
    for (std::size_t i = 0; i < op->params.size(); ++i) {
        const Token& tok = t[2 + i];
        Arg parsed;
        long long iv;
        double dv;
        bool bv;
        // Quoting forces text. A bare word is tried as integer, number, truth value and last as
        // text: 1 becomes an int, 1e3 a float, on a bool. ConvertArg then fits that to the
        // parameter or refuses it.
        if (tok.quoted) parsed = tok.text;
        else if (ParseInt(tok.text, iv)) parsed = int(iv);
        else if (ParseDouble(tok.text, dv)) parsed = float(dv);
        else if (ParseBool(tok.text, bv)) parsed = bv;
        else parsed = tok.text;
        Arg converted;
        if (!ConvertArg(parsed, op->params[i], converted))
            return Error("argument " + std::to_string(i + 1) + " of " + opName + " must be " + ArgTypeName(op->params[i]));
        args.push_back(std::move(converted));
    }
    op->call(args);
    return true;
}

// Finds a control the way a player would, by what is on the canvas, and takes the front-most match
// that a tap or drag can reach. Sets found only on success. Otherwise it prints the most telling
// reason, so callers need only return false.
bool ScriptRunner::FindOnScreen(const std::string& verb, const Token& which, Widget*& found)
{
    std::vector<CanvasItem> items;
    if (Scene* s = m_engine.ActiveScene()) CollectCanvas(*s, items);
    // Persistent objects are added after the scene's and so count as lying in front of them.
    CollectCanvas(m_engine.Persistent(), items);
    const bool byName = !which.quoted;
    // A bare word arrives here with its leading @, which is dropped to get the object's name.
    const std::string wanted = byName ? which.text.substr(1) : which.text;
    const std::string what = std::string(KindName(verb)) + (byName ? " named " : " captioned ") + Quote(wanted);
    int covered = -1, coveredBy = -1;
    // Front-most first, as a tap would find it.
    for (int i = int(items.size()) - 1; i >= 0; --i) {
        const CanvasItem& item = items[std::size_t(i)];
        if (!WidgetIs(item.kind, verb)) continue;
        const bool match = byName ? item.widget->gameObject().name == wanted
                                  : ShownCaptionMatches(VisibleCaption(*item.widget), wanted, m_engine.services.shaper);
        if (!match) continue;
        float x, y;
        if (Reaches(items, i, verb, x, y)) {
            found = item.widget;
            return true;
        }
        // A blocked match does not end the search, as another control with the same caption may be
        // reachable further back. Only the first blocked one is remembered, for the message.
        if (covered < 0) {
            covered = i;
            coveredBy = TopItemAt(items, x, y);
        }
    }
    // The order of these tests matters: the first means nothing matched, and only after it is
    // covered a valid index. A control without size is reported as such before anything is said
    // about cover.
    if (covered < 0) return Error("no shown " + what);
    const UiRect& r = items[std::size_t(covered)].rect;
    if (r.w <= 0 || r.h <= 0) return Error("the " + what + " has no size on screen");
    if (coveredBy < 0) return Error("the " + what + " cannot be reached by a tap");
    return Error("the " + what + " is covered by " + Quote(items[std::size_t(coveredBy)].widget->gameObject().name));
}

// The reach test for controls named by a field path, which FindOnScreen has not already checked.
// Callers make sure beforehand that the object is active. A reference of the wrong kind passes,
// because the caller then reports it with a clearer message.
bool ScriptRunner::CheckReachable(const std::string& verb, GameObject* obj, Component* c, const std::string& name)
{
    Widget* w = nullptr;
    if (verb == "click") w = FindWidget<Button>(c, obj);
    else if (verb == "type") w = FindWidget<InputField>(c, obj);
    else if (verb == "slide") w = FindWidget<Slider>(c, obj);
    else if (verb == "toggle") w = FindWidget<Toggle>(c, obj);
    else if (verb == "scroll") w = FindWidget<ScrollView>(c, obj);
    else w = FindWidget<Dropdown>(c, obj);
    // Controls without a place on the canvas (a label typed into, a test's bare widget) have no
    // cover to check.
    if (!w || w->rect.w <= 0 || w->rect.h <= 0) return true;
    std::vector<CanvasItem> items;
    if (Scene* s = m_engine.ActiveScene()) CollectCanvas(*s, items);
    CollectCanvas(m_engine.Persistent(), items);
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The widget is looked for by identity, as its index in the item list is what Reaches
        // compares against.
        if (items[i].widget != w) continue;
        float x, y;
        if (Reaches(items, int(i), verb, x, y)) return true;
        const int top = TopItemAt(items, x, y);
        if (top < 0) return Error(name + " cannot be reached by a tap");
        return Error(name + " is covered by " + Quote(items[std::size_t(top)].widget->gameObject().name));
    }
    // Shown, with a size, and yet not on the canvas: a list has moved it out of its view.
    for (const GameObject* o = obj->Parent(); o; o = o->Parent())
        if (o->GetComponent<ScrollView>()) return Error(name + " is scrolled out of view");
    // Not on the canvas and not inside a list: there is nothing to say it is covered, so the
    // action is allowed.
    return true;
}

// Touches an object in the world, not a widget, at the place where the main camera shows it. The
// object must be active and its projected position on the screen, edges included.
bool ScriptRunner::Tap(const std::vector<Token>& t)
{
    if (t.size() != 2 || t[1].quoted || t[1].text.size() < 2 || t[1].text[0] != '@') return Error("usage: tap @ObjectName");
    GameObject* obj = m_engine.Find(std::string_view(t[1].text).substr(1));
    if (!obj || !obj->ActiveInHierarchy()) return Error("no shown object named " + t[1].text.substr(1));
    Camera* camera = MainCamera(m_engine);
    Vec2 at;
    if (!camera || !WorldToCanvas(*camera, obj->Position(), at) || at.x < 0 || at.y < 0 || at.x > m_engine.screen.width || at.y > m_engine.screen.height)
        return Error(t[1].text.substr(1) + " is not on the screen");
    // The press and the release each get a frame of their own, so the game can see both. The same
    // point is used for both, even if the object moves in between, which keeps it a tap and not a
    // drag.
    m_engine.input.SetPointer(at, true);
    Advance(1);
    m_engine.input.SetPointer(at, false);
    Advance(1);
    return true;
}

bool ScriptRunner::Keys(const std::vector<Token>& t)
{
    if (t.size() != 3) return Error("usage: keys TYPE.FIELD|@ObjectName \"TEXT\"");
    const std::string& name = t[1].quoted ? Quote(t[1].text) : t[1].text;
    GameObject* obj = nullptr;
    Component* c = nullptr;
    if (t[1].quoted || (!t[1].text.empty() && t[1].text[0] == '@')) {
        Widget* w = nullptr;
        if (!FindOnScreen("type", t[1], w)) return false;
        c = w;
        obj = &w->gameObject();
    } else {
        Target target;
        if (!Resolve(t[1].text, target)) return false;
        // An operation yields no object and so ends in the message that it is no text input.
        obj = target.op ? nullptr : ObjectOf(target.value);
        if (auto* p = std::get_if<Component*>(&target.value)) c = *p;
        if (obj && !obj->ActiveInHierarchy()) return Error(name + " is not shown");
        if (obj && !CheckReachable("type", obj, c, name)) return false;
    }
    auto* f = obj ? FindWidget<InputField>(c, obj) : nullptr;
    if (!f) return Error(name + " is not a text input");
    if (!f->interactable) return Error(name + " is not interactable");
    // Without a window there is no keyboard: the text arrives at once, as `type` gives it.
    if (!typeKeys) f->SetText(t[2].text);
    else typeKeys(*f, t[2].text);
    return true;
}

bool ScriptRunner::Act(const std::string& verb, const std::vector<Token>& t)
{
    // Clicking takes no value, while the other verbs need exactly one.
    const std::size_t want = verb == "click" ? 2 : 3;
    if (t.size() != want)
        return Error("usage: " + verb + " TYPE.FIELD|\"Caption\"|@ObjectName" + (want == 3 ? " VALUE" : ""));
    const std::string& name = t[1].quoted ? Quote(t[1].text) : t[1].text;
    GameObject* obj = nullptr;
    Component* c = nullptr;
    // A caption or object name is searched on the canvas, where reach is part of the search. A
    // field path goes through Resolve and has to be checked separately. Both branches leave obj
    // set, which the code below relies on.
    if (t[1].quoted || (!t[1].text.empty() && t[1].text[0] == '@')) {
        Widget* w = nullptr;
        if (!FindOnScreen(verb, t[1], w)) return false;
        c = w;
        obj = &w->gameObject();
    } else {
        Target target;
        if (!Resolve(t[1].text, target)) return false;
        if (target.op) return Error(t[1].text + " is an operation: use call");
        obj = ObjectOf(target.value);
        if (!obj) return Error(t[1].text + " is not a control");
        if (auto* p = std::get_if<Component*>(&target.value)) c = *p;
        // A player can only use what is on screen, and only what a tap reaches.
        if (!obj->ActiveInHierarchy()) return Error(t[1].text + " is not shown");
        if (!CheckReachable(verb, obj, c, name)) return false;
    }
    // The conditional yields a string of its own, and binding it to a const reference keeps it
    // alive until the method ends.
    const std::string& value = t.size() > 2 ? t[2].text : std::string();
    if (verb == "click") {
        auto* b = FindWidget<Button>(c, obj);
        if (!b) return Error(name + " is not a button");
        if (!b->interactable) return Error(name + " is not interactable");
        b->Click();
        return true;
    }
    if (verb == "type") {
        // The input field is tried first, so an object that has both a field and a label gets the
        // text in the field.
        if (auto* f = FindWidget<InputField>(c, obj)) {
            if (!f->interactable) return Error(name + " is not interactable");
            f->SetText(value);
            // Ends the edit as well, so the field is told that typing is over and not just that
            // its text changed.
            f->EndEdit();
            return true;
        }
        if (auto* l = FindWidget<Label>(c, obj)) {
            l->SetText(value);
            return true;
        }
        return Error(name + " is not a text input or label");
    }
    if (verb == "slide") {
        double v;
        if (!ParseDouble(value, v)) return Error("not a number: " + value);
        auto* s = FindWidget<Slider>(c, obj);
        if (!s) return Error(name + " is not a slider or bar");
        if (!s->interactable) return Error(name + " is not interactable");
        s->SetValue(float(v));
        return true;
    }
    if (verb == "toggle") {
        bool on;
        // ParseBool would also take true or 1, so the two words allowed here are checked first.
        // After that it cannot fail, and on is certain to be set.
        if (value != "on" && value != "off") return Error("usage: toggle TYPE.FIELD|\"Caption\"|@ObjectName on|off");
        ParseBool(value, on);
        auto* tg = FindWidget<Toggle>(c, obj);
        if (!tg) return Error(name + " is not a toggle");
        if (!tg->interactable) return Error(name + " is not interactable");
        tg->SetIsOn(on);
        return true;
    }
    if (verb == "scroll") {
        double pixels;
        if (!ParseDouble(value, pixels)) return Error("not a number of pixels: " + value);
        auto* view = FindWidget<ScrollView>(c, obj);
        if (!view) return Error(name + " is not a list");
        view->ScrollBy(float(pixels));
        return true;
    }
    // Only choose is left at this point. Options count from 0, so a drop-down with three of them
    // takes 0 to 2.
    long long n;
    if (!ParseInt(value, n)) return Error("not an index: " + value);
    auto* dd = FindWidget<Dropdown>(c, obj);
    if (!dd) return Error(name + " is not a drop-down");
    if (!dd->interactable) return Error(name + " is not interactable");
    if (n < 0 || n >= (long long)dd->options.size()) return Error("option " + value + " is out of range");
    dd->SetValue(int(n));
    return true;
}

namespace {
/// Parses "[OP] VALUE [TOL]" from t[from..].
bool SplitExpectation(const std::vector<std::string>& words, Op& op, std::string& value, bool& quoted,
                      const std::vector<bool>& q, double& tol, bool& hasTol)
{
    std::size_t i = 0;
    op = Op::Eq;
    // A quoted operator is a value: expect text KEY "<" compares with the text < itself. A bare
    // operator with nothing after it fails at the next test.
    if (i < words.size() && !q[i] && ParseOp(words[i], op)) ++i;
    if (i >= words.size()) return false;
    value = words[i];
    quoted = q[i];
    ++i;
    hasTol = false;
    // A third part must be a number, the tolerance. For the words <= 0.5 0.01 the result is op Le,
    // value 0.5 and tol 0.01. A text value of several words therefore has to be quoted.
    if (i < words.size()) {
        if (!ParseDouble(words[i], tol)) return false;
        hasTol = true;
        ++i;
    }
    // False when words are left over, so a surplus word is an error and not silently dropped.
    return i == words.size();
}
} // namespace

// Compares a stored value under the type the script names. The caller has already seen at least
// three words, so reading the type before the length test is in bounds.
bool ScriptRunner::ExpectStore(const std::vector<Token>& t)
{
    const std::string& type = t[1].text;
    if (t.size() < 4) return Error("usage: expect " + type + " KEY [OP] VALUE");
    const std::string& key = t[2].text;
    std::vector<std::string> words;
    std::vector<bool> q;
    for (std::size_t i = 3; i < t.size(); ++i) {
        words.push_back(t[i].text);
        q.push_back(t[i].quoted);
    }
    Op op;
    std::string value;
    bool quoted, hasTol;
    double tol = 0;
    if (!SplitExpectation(words, op, value, quoted, q, tol, hasTol)) return Error("usage: expect " + type + " KEY [OP] VALUE");
    SaveStore& store = m_engine.Store();
    std::string what = type + " " + key + " " + OpText(op) + " " + (quoted ? Quote(value) : value);
    if (type == "int") {
        long long want;
        if (!ParseInt(value, want)) return Error("not an integer: " + value);
        long long got = store.GetInt(key);
        // Integers compare exactly; a tolerance given for one is accepted but has no effect.
        Check(Compare(got, op, want), what, "got " + std::to_string(got));
    } else if (type == "float") {
        double want;
        if (!ParseDouble(value, want)) return Error("not a number: " + value);
        double got = store.GetFloat(key);
        // The default tolerance absorbs the difference between a stored float and the double read
        // from the script, which for 0.1 is about 0.0000000015.
        Check(CompareFloat(got, op, want, hasTol ? tol : 1e-5), what, "got " + FormatFloat(got));
    } else {
        std::string got = store.GetString(key);
        // Text is ordered character by character, so "10" < "9" holds.
        Check(Compare(got, op, value), what, "got " + Quote(got));
    }
    return true;
}

// Returns true even when the expectation is not met, since Check has counted that. False is kept
// for lines that cannot be evaluated, and those end the script.
bool ScriptRunner::Expect(const std::vector<Token>& t)
{
    if (t.size() < 3) return Error("usage: expect scene N | expect int|float|text KEY [OP] VALUE | expect TYPE.FIELD [OP] VALUE");
    if (t[1].text == "scene") {
        long long want;
        if (t.size() != 3 || !ParseInt(t[2].text, want)) return Error("usage: expect scene N");
        int got = m_engine.Scenes().ActiveBuildIndex();
        Check(got == want, "scene " + t[2].text, "active scene is " + std::to_string(got));
        return true;
    }
    // These words are taken as store types before any path is resolved.
    if (t[1].text == "int" || t[1].text == "float" || t[1].text == "text") return ExpectStore(t);

    Target target;
    if (!Resolve(t[1].text, target)) return false;
    if (target.op) return Error(t[1].text + " is an operation, not a field");
    std::vector<std::string> words;
    std::vector<bool> q;
    for (std::size_t i = 2; i < t.size(); ++i) {
        words.push_back(t[i].text);
        q.push_back(t[i].quoted);
    }
    Op op;
    std::string value;
    bool quoted, hasTol;
    double tol = 0;
    if (!SplitExpectation(words, op, value, quoted, q, tol, hasTol)) return Error("usage: expect TYPE.FIELD [OP] VALUE [TOL]");
    std::string what = t[1].text + " " + OpText(op) + " " + (quoted ? Quote(value) : value);
    const FieldValue& got = target.value;
    std::string gotText = "got " + FormatFieldValue(got);
    if (auto* i = std::get_if<int>(&got)) {
        double want;
        if (!ParseDouble(value, want)) return Error("not a number: " + value);
        // An int field is compared as a number with no tolerance by default, so expecting 2.5 of
        // it fails as a check and is not an error. With a tolerance of 3, a value of 7 passes
        // against 10.
        Check(CompareFloat(*i, op, want, hasTol ? tol : 0), what, gotText);
    } else if (auto* f = std::get_if<float>(&got)) {
        double want;
        if (!ParseDouble(value, want)) return Error("not a number: " + value);
        Check(CompareFloat(*f, op, want, hasTol ? tol : 1e-5), what, gotText);
    } else if (auto* b = std::get_if<bool>(&got)) {
        bool want;
        if (!ParseBool(value, want)) return Error("not true or false: " + value);
        Check(Compare(*b, op, want), what, gotText);
    } else if (auto* s = std::get_if<std::string>(&got)) {
        Check(Compare(*s, op, value), what, gotText);
    } else if (std::holds_alternative<GameObject*>(got) || std::holds_alternative<Component*>(got)) {
        // A reference is compared by the name of its object, a component included. A null
        // reference compares as the bare word null.
        GameObject* o = ObjectOf(got);
        std::string name = o ? o->name : "null";
        Check(Compare(name, op, value), what, gotText);
    } else {
        // Colours and positions are compared as formatted text, so the script must write them the
        // same way and quote them because of the spaces: "(1, 0, 0, 1)".
        Check(Compare(FormatFieldValue(got), op, value), what, gotText);
    }
    return true;
}

// Writes the component's described fields in the form that Expect takes as a path, such as
// TYPE.FIELD[0].text, so a line can be turned into an expectation.
bool ScriptRunner::Print(const std::string& typeName)
{
    Component* c = m_engine.FindComponentByTypeName(typeName);
    if (!c) c = m_engine.FindComponentByTypeName(typeName, true);
    if (!c) return Error("no live " + typeName + " in the scene");
    auto line = [&](const std::string& name, const FieldValue& v) {
        std::vector<std::string> props = PrintedProperties(v);
        if (props.empty()) {
            m_out << typeName << "." << name << " = " << FormatFieldValue(v) << "\n";
            return;
        }
        for (const auto& p : props) {
            FieldValue pv;
            // The result can be ignored, because PrintedProperties names only what this reference
            // can answer.
            WidgetProperty(v, p, pv);
            m_out << typeName << "." << name << "." << p << " = " << FormatFieldValue(pv) << "\n";
        }
    };
    for (const FieldInfo& f : c->Described().fields) {
        if (!f.isList) {
            line(f.name, f.get(0));
            continue;
        }
        std::size_t n = f.count();
        m_out << typeName << "." << f.name << ".count = " << n << "\n";
        for (std::size_t i = 0; i < n; ++i) line(f.name + "[" + std::to_string(i) + "]", f.get(i));
    }
    // The same rule as in Resolve: a component's own position field takes the place of the
    // object's.
    if (!c->Described().FindField("position")) {
        const Vec3 p = c->gameObject().Position();
        m_out << typeName << ".position = " << FormatFloat(p.x) << " " << FormatFloat(p.y) << " " << FormatFloat(p.z) << "\n";
    }
    return true;
}

void ScriptRunner::DumpStore() { WriteStoreDump(m_engine.Store(), m_out); }

// Written in the store's sorted order with floats in their shortest exact form, so two stores with
// equal entries give the same text whatever order they were filled in. Text is quoted, and the
// type stands first on each line. The recorder's header speaks of a digest of the store dump, so a
// change to this format must be weighed against existing recordings.
void WriteStoreDump(const SaveStore& store, std::ostream& out)
{
    store.ForEachSorted([&out](const std::string& key, const StoreValue& value) {
        switch (TypeOf(value)) {
        case StoreType::Int: out << "int " << key << " = " << std::get<std::int32_t>(value) << "\n"; break;
        case StoreType::Float: out << "float " << key << " = " << FormatFloat(std::get<float>(value)) << "\n"; break;
        case StoreType::Text: out << "text " << key << " = " << Quote(std::get<std::string>(value)) << "\n"; break;
        }
    });
}

} // namespace sg
