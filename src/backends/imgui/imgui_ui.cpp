#include "backends/imgui/imgui_ui.h"
#include "backends/imgui/imgui_color_picker.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <malloc.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <unordered_map>

#include "platform/canvas_items.h"
#include "platform/captions.h"
#include "backends/imgui/plain_runs.h"
#include "backends/imgui/list_gesture.h"
#include "backends/imgui/text_layout.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/text_shaper.h"
#include "platform/touch_driving.h"
#include "platform/widgets.h"

namespace sg {
namespace {

constexpr float kLargeFontPx = 40;  // canvas text is drawn from this raster, scaled
constexpr float kSmallFontPx = 17;  // the inspector
/// The one accent colour of the interface: gauge needles, panel edges, the focus ring.
constexpr Color kAccent{0.95f, 0.6f, 0.1f, 1.0f};
/// Frames a panel and what is on it take to come in (fade and rise).
constexpr int kEntranceFrames = 10;
/// Plain shapes covering fewer pixels than this are drawn with the text around them, a draw call
/// fewer.
constexpr float kMinPlainRun = 1500;

// Latin, punctuation, currency, arrows and check marks come from the Latin font; the Arabic block
// and the presentation forms the shaper produces (letters and lam-alef; of the ligature block only
// the rial sign) from the Persian one, merged into the same ImGui font so both scripts mix in one
// line.
const ImWchar kLatinRanges[] = {0x0020, 0x024F, 0x2000, 0x206F, 0x20A0, 0x20CF, 0x2190, 0x21FF, 0x2713, 0x2717, 0};
const ImWchar kPersianRanges[] = {0x0600, 0x06FF, 0xFB50, 0xFBFF, 0xFDFC, 0xFDFC, 0xFE70, 0xFEFF, 0};
// Without a Persian font the Latin one (DejaVu Sans has Arabic) draws everything.
const ImWchar kAllRanges[] = {0x0020, 0x024F, 0x0600, 0x06FF, 0x2000, 0x206F, 0x20A0, 0x20CF, 0x2190, 0x21FF,
                              0x2713, 0x2717, 0xFB50, 0xFBFF, 0xFDFC, 0xFDFC, 0xFE70, 0xFEFF, 0};

ImU32 ToU32(const Color& c, float alphaScale = 1)
{
    return ImGui::ColorConvertFloat4ToU32(ImVec4(Clamp01(c.r), Clamp01(c.g), Clamp01(c.b), Clamp01(c.a * alphaScale)));
}

Color Shade(const Color& c, float k)
{
    if (k >= 0) return {c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, c.a};
    return {c.r * (1 + k), c.g * (1 + k), c.b * (1 + k), c.a};
}

float Luma(const Color& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

// Fonts are read through SDL's files, so on a phone they come out of the application's package.
std::vector<unsigned char> ReadWhole(const std::string& path)
{
    std::size_t size = 0;
    void* data = path.empty() ? nullptr : SDL_LoadFile(path.c_str(), &size);
    if (!data) return {};
    std::vector<unsigned char> bytes(static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
    SDL_free(data);
    return bytes;
}

std::string FirstFile(const std::vector<std::string>& candidates)
{
    for (const auto& c : candidates)
        if (SDL_RWops* f = SDL_RWFromFile(c.c_str(), "rb")) {
            SDL_RWclose(f);
            return c;
        }
    return {};
}

std::string FindLatinFont(const UiOptions& o)
{
    std::vector<std::string> candidates;
    if (!o.fontPath.empty()) candidates.push_back(o.fontPath);
    if (!o.assetDir.empty()) candidates.push_back(o.assetDir + "/fonts/DejaVuSans.ttf");
    for (const char* p : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/TTF/DejaVuSans.ttf",
                          "/usr/share/fonts/dejavu/DejaVuSans.ttf", "/usr/local/share/fonts/DejaVuSans.ttf",
                          "/system/fonts/DejaVuSans.ttf"})
        candidates.emplace_back(p);
    std::string found = FirstFile(candidates);
    if (found.empty() && !o.fontPath.empty()) LogWarning("ui", "font not found: " + o.fontPath);
    return found;
}

std::string FindPersianFont(const UiOptions& o)
{
    std::vector<std::string> candidates;
    if (!o.assetDir.empty()) candidates.push_back(o.assetDir + "/fonts/NotoSansArabic-Regular.ttf");
    for (const char* p : {"/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf",
                          "/usr/share/fonts/noto/NotoSansArabic-Regular.ttf", "/system/fonts/NotoSansArabic-Regular.ttf"})
        candidates.emplace_back(p);
    return FirstFile(candidates);
}

// A font's line height (ascender - descender of its 'hhea' table) in units of its em, or 0 when
// the file cannot be read. ImGui sizes a font by its line height; fonts made for Arabic have a
// much taller one, so merged at the same size their letters would come out half as big.
float LineHeightPerEm(const std::vector<unsigned char>& d)
{
    auto u16 = [&](std::size_t at) { return at + 2 <= d.size() ? unsigned(d[at] << 8 | d[at + 1]) : 0u; };
    auto u32 = [&](std::size_t at) { return std::size_t(u16(at)) << 16 | u16(at + 2); };
    std::size_t head = 0, hhea = 0;
    const unsigned tables = u16(4);
    for (unsigned i = 0; i < tables; ++i) {
        const std::size_t entry = 12 + 16 * std::size_t(i);
        if (entry + 16 > d.size()) return 0;
        const std::string_view tag(reinterpret_cast<const char*>(&d[entry]), 4);
        if (tag == "head") head = u32(entry + 8);
        if (tag == "hhea") hhea = u32(entry + 8);
    }
    const unsigned em = head ? u16(head + 18) : 0;
    if (!em || !hhea) return 0;
    const int ascender = std::int16_t(u16(hhea + 4)), descender = std::int16_t(u16(hhea + 6));
    return float(ascender - descender) / float(em);
}

class Ui final : public ImguiUi {
public:
    ~Ui() override;
    bool Init(void* window, void* context, const UiOptions& options, std::string& error);

    void ProcessEvent(const void* sdlEvent) override { ImGui_ImplSDL2_ProcessEvent(static_cast<const SDL_Event*>(sdlEvent)); }
    bool WantsKeyboard() const override { return ImGui::GetIO().WantTextInput; }
    void Build(Engine& engine, const Dashboard& dashboard, bool interactive) override;
    void Render() override;
    void TypeKeys(InputField& field, std::string_view text) override;
    float PointerX() const override { return m_pointerX; }
    float PointerY() const override { return m_pointerY; }
    bool PointerHeld() const override { return m_pointerHeld; }
    bool PointerOverControl() const override { return m_pointerCaught; }

private:
    struct Action {
        enum Kind { Click, Slide, SetToggle, Choose, Type, EndEdit, Call } kind;
        Ref<Component> target;
        float value = 0;
        int index = 0;
        std::string text = {};
    };
    struct TextCache {
        std::string text;
        float px = 0, width = 0;
        std::vector<std::string> lines;
        std::vector<float> widths;
        std::vector<bool> persian; ///< the line holds Persian letters
        std::int64_t frame = 0;
    };
    struct EditCache {
        std::string text;
        float px = 0;
        EditLine line;
        std::vector<float> x; ///< left edge of each visual code point, and the line's end
        float width = 0;
        float origin = 0;     ///< screen x of the line's left end as last drawn
        float scroll = 0;
        std::int64_t frame = 0;
    };
    enum class Align { Left, Center, Right, Start };

    ImVec2 ToScreen(float x, float y) const { return {m_offset.x + x * m_scale, m_offset.y + y * m_scale}; }
    ImVec2 Min(const UiRect& r) const { return ToScreen(r.x, r.y); }
    ImVec2 Max(const UiRect& r) const { return ToScreen(r.x + r.w, r.y + r.h); }
    float Measure(std::string_view s, float px) const
    {
        return m_large->CalcTextSizeA(px, FLT_MAX, 0, s.data(), s.data() + s.size()).x;
    }
    const TextCache& Layout(const void* key, const std::string& text, float px, float width);
    const EditCache& EditLayout(const InputField* key, const std::string& text, float px);
    void DrawText(ImDrawList* dl, const void* key, const std::string& text, ImVec2 mn, ImVec2 mx, float px, ImU32 col,
                  Align align);

    void CollectItems(Engine& engine);
    /// Moves the list under the pointer by the wheel or a drag; true while a drag is under way.
    bool Scroll(Engine& engine, float px, float py);
    void DrawScrollBar(ImDrawList* dl, const CanvasItem& item);
    void DrawItem(const CanvasItem& item, bool submit);
    void DrawImage(ImDrawList* dl, const Image& image, ImVec2 mn, ImVec2 mx);
    void DrawButton(ImDrawList* dl, Button& button, ImVec2 mn, ImVec2 mx, bool submit);
    void DrawSlider(ImDrawList* dl, Slider& slider, ImVec2 mn, ImVec2 mx, bool submit);
    void DrawToggle(ImDrawList* dl, Toggle& toggle, ImVec2 mn, ImVec2 mx, bool submit);
    void DrawDropdown(ImDrawList* dl, Dropdown& dropdown, ImVec2 mn, ImVec2 mx, bool submit);
    void DrawInput(ImDrawList* dl, InputField& field, ImVec2 mn, ImVec2 mx, bool submit);
    void DrawHud(ImDrawList* dl, const Dashboard& d);
    void DrawTouchControls(ImDrawList* dl, const Dashboard& d);
    /// The tachometer and the speedometer side by side in the canvas rectangle `r`.
    void DrawGauges(ImDrawList* dl, const Dashboard& d, const UiRect& r);
    /// A round gauge of `value` from 0 to `top`, red from `redFrom`; `major` numbered steps of
    /// `minor` ticks each, labels every `labelEvery` shown times `labelScale`.
    void DrawDial(ImDrawList* dl, ImVec2 centre, float radius, float value, float top, float redFrom, int major, int minor,
                  float labelEvery, float labelScale);
    /// How far a widget is into its entrance (0 just shown .. 1 settled); once a frame per widget.
    float Entrance(const Widget& widget);
    /// Fades and lifts what was drawn from vertex `first` on, by the entrance `t`.
    void Enter(ImDrawList* dl, int first, float t) const;
    void DrawInspector(Engine& engine);
    void DrawObjectNode(GameObject& o);
    void ApplyActions();
    /// Gives the plain shapes of the frame's draw commands draw commands of their own, drawn from
    /// the unfiltered white texel.
    void SplitPlainRuns(ImDrawData& data);

    std::vector<unsigned char> m_latinFont, m_persianFont; ///< the font files, until the atlas is made
    ImFont* m_large = nullptr;
    ImFont* m_small = nullptr;
    float m_scale = 1;
    ImVec2 m_offset{0, 0};
    Screen m_screen;
    std::int64_t m_frame = 0;
    std::vector<CanvasItem> m_items;
    ListGesture m_lists;
    std::vector<Action> m_actions;
    std::vector<Action> m_running;
    std::unordered_map<const void*, TextCache> m_text;
    // When each widget was last drawn and since when it has been shown without a break.
    struct Appearance {
        std::int64_t first = 0, last = -10;
    };
    std::unordered_map<std::uint64_t, Appearance> m_appear;
    std::unordered_map<const InputField*, std::string> m_editBuffers;
    std::unordered_map<const InputField*, EditCache> m_edits;
    Ref<Component> m_scriptField;
    std::u32string m_scriptKeys;
    bool m_scriptFocus = false;
    const InputField* m_activeInput = nullptr;
    const InputField* m_activeNow = nullptr;
    Ref<GameObject> m_selected;
    bool m_initialised = false;
    GLuint m_fontTexture = 0;
    GLuint m_plainTexture = 0; ///< one white texel, unfiltered: what plain shapes are drawn from
    ImVector<ImDrawCmd> m_commands;
    std::vector<DrawRun> m_runs;
    float m_pointerX = 0, m_pointerY = 0;
    bool m_pointerHeld = false;
    bool m_pointerCaught = false;
    bool m_mirrored = false; ///< the item being drawn is turned around (a mirrored screen)
    /// The low quality level: panels and buttons square and without shadows. A software
    /// rasteriser pays for every blended pixel and every sliver of a rounded edge's smoothing.
    bool m_flat = false;
};

Ui::~Ui()
{
    if (!m_initialised) return;
    glDeleteTextures(1, &m_fontTexture);
    glDeleteTextures(1, &m_plainTexture);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

bool Ui::Init(void* window, void* context, const UiOptions& options, std::string& error)
{
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableGamepad;

    // The atlas is as tall as its glyphs: rounded up to a power of two it was half empty (1 MB).
    io.Fonts->Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
    const std::string latin = FindLatinFont(options);
    const std::string persian = FindPersianFont(options);
    m_latinFont = ReadWhole(latin);
    m_persianFont = ReadWhole(persian);
    const float latinHeight = LineHeightPerEm(m_latinFont);
    const float persianHeight = LineHeightPerEm(m_persianFont);
    const bool merge = latinHeight > 0 && persianHeight > 0;
    if (!latin.empty() && !merge)
        LogWarning("ui", "Noto Sans Arabic not found (fonts-noto-core): Persian is drawn with " + latin);
    auto load = [&](float px, int oversample) -> ImFont* {
        ImFontConfig cfg;
        cfg.OversampleH = oversample;
        cfg.PixelSnapH = false;
        cfg.FontDataOwnedByAtlas = false;
        ImFont* font = io.Fonts->AddFontFromMemoryTTF(m_latinFont.data(), int(m_latinFont.size()), px, &cfg,
                                                      merge ? kLatinRanges : kAllRanges);
        if (font && merge) {
            ImFontConfig more;
            more.MergeMode = true;
            more.OversampleH = oversample;
            more.PixelSnapH = false;
            more.FontDataOwnedByAtlas = false;
            // The same em as the Latin letters.
            io.Fonts->AddFontFromMemoryTTF(m_persianFont.data(), int(m_persianFont.size()), px * persianHeight / latinHeight, &more,
                                           kPersianRanges);
        }
        return font;
    };
    if (!m_latinFont.empty()) {
        m_large = load(kLargeFontPx, 1);
        m_small = load(kSmallFontPx, 2);
    }
    if (!m_large || !m_small) {
        LogWarning("ui", "DejaVu Sans not found (fonts-dejavu-core): Persian letters will not show");
        ImFontConfig cfg;
        cfg.SizePixels = kSmallFontPx;
        m_small = io.Fonts->AddFontDefault(&cfg);
        m_large = m_small;
    }

    ImGui::StyleColorsDark();
    ImGuiStyle& style = ImGui::GetStyle();
    style.FrameRounding = 6;
    style.GrabRounding = 6;
    style.WindowRounding = 6;
    style.ScrollbarSize = 18;
    style.Colors[ImGuiCol_FrameBg] = ImVec4(0.06f, 0.07f, 0.1f, 1);
    style.Colors[ImGuiCol_PopupBg] = ImVec4(0.1f, 0.11f, 0.14f, 1);

    if (!ImGui_ImplSDL2_InitForOpenGL(static_cast<SDL_Window*>(window), context)) {
        error = "the user interface could not attach to the window";
        ImGui::DestroyContext();
        return false;
    }
    if (!ImGui_ImplOpenGL3_Init(options.gles ? "#version 300 es" : "#version 330 core")) {
        error = "the user interface could not start its renderer";
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
        return false;
    }
    // The glue uploads the glyphs as colour; one byte a texel (white, the glyph's coverage as its
    // opacity) holds the same picture in a quarter of the memory.
    if (!ImGui_ImplOpenGL3_CreateDeviceObjects()) {
        error = "the user interface could not start its renderer";
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
        return false;
    }
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    unsigned char* glyphs = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsAlpha8(&glyphs, &width, &height);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glGenTextures(1, &m_fontTexture);
    glBindTexture(GL_TEXTURE_2D, m_fontTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, glyphs);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glGenTextures(1, &m_plainTexture);
    glBindTexture(GL_TEXTURE_2D, m_plainTexture);
    const std::uint8_t whiteTexel[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, whiteTexel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, GLuint(bound));
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(m_fontTexture)));
    // The glyph pictures live in the driver now; the copies here, and the font files the atlas was
    // made from (the atlas copied each one for every size), would only take memory.
    io.Fonts->ClearTexData();
    io.Fonts->ClearInputData();
    std::vector<unsigned char>().swap(m_latinFont);
    std::vector<unsigned char>().swap(m_persianFont);
    malloc_trim(0);
    m_initialised = true;
    return true;
}

const Ui::TextCache& Ui::Layout(const void* key, const std::string& text, float px, float width)
{
    TextCache& c = m_text[key];
    c.frame = m_frame;
    if (c.text == text && c.px == px && c.width == width && !c.lines.empty()) return c;
    c.text = text;
    c.px = px;
    c.width = width;
    c.lines = LayoutLines(text, width, [this, px](std::string_view s) { return Measure(s, px); }, shaper);
    c.widths.clear();
    c.persian.clear();
    for (const auto& line : c.lines) {
        c.widths.push_back(Measure(line, px));
        c.persian.push_back(ClassifyText(line) != TextOrder::LeftToRight);
    }
    return c;
}

void Ui::DrawText(ImDrawList* dl, const void* key, const std::string& text, ImVec2 mn, ImVec2 mx, float px, ImU32 col,
                  Align align)
{
    if (text.empty() || px < 1) return;
    const bool boxed = mx.x - mn.x > 1;
    const TextCache& c = Layout(key, text, px, boxed ? mx.x - mn.x : FLT_MAX);
    const float lineHeight = px * 1.15f;
    const float total = lineHeight * float(c.lines.size());
    float y = (mx.y - mn.y) > 1 ? mn.y + ((mx.y - mn.y) - total) / 2 : mn.y;
    for (std::size_t i = 0; i < c.lines.size(); ++i, y += lineHeight) {
        const float w = c.widths[i];
        float x = mn.x;
        // A paragraph begins where its reading starts: Persian at the right edge.
        const Align lineAlign = align != Align::Start ? align : boxed && c.persian[i] ? Align::Right : Align::Left;
        if (lineAlign == Align::Center) x = boxed ? mn.x + ((mx.x - mn.x) - w) / 2 : mn.x - w / 2;
        else if (lineAlign == Align::Right) x = boxed ? mx.x - w : mn.x - w;
        dl->AddText(m_large, px, ImVec2(std::floor(x), std::floor(y + (lineHeight - px) / 2)), col, c.lines[i].c_str());
    }
}

void Ui::Build(Engine& engine, const Dashboard& dashboard, bool interactive)
{
    ++m_frame;
    // A controller moves between the screen's buttons in menus; while driving its stick and
    // buttons drive, and must not press a button that happens to have the focus.
    ImGuiIO& nav = ImGui::GetIO();
    if (dashboard.driving) nav.ConfigFlags &= ~ImGuiConfigFlags_NavEnableGamepad;
    else nav.ConfigFlags |= ImGuiConfigFlags_NavEnableGamepad;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    // The canvas has the window's shape, so it fills the window from the top left corner.
    m_scale = std::max(0.05f, engine.screen.scale);
    m_screen = engine.screen;
    m_flat = engine.renderQuality.level <= 0;

    const float px = (io.MousePos.x - m_offset.x) / m_scale;
    const float py = (io.MousePos.y - m_offset.y) / m_scale;
    CollectItems(engine);
    // Scrolling first, so that what is drawn and pressed this frame is where it now shows.
    const bool dragging = interactive && Scroll(engine, px, py);
    const int target = interactive && !dragging ? PointerTarget(m_items, px, py) : -1;

    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
    ImGui::PushFont(m_large);
    ImGui::Begin("##canvas", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoFocusOnAppearing |
                     ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoMove);
    ImDrawList* dl = ImGui::GetWindowDrawList();
    if (dashboard.driving) DrawHud(dl, dashboard);
    m_activeNow = nullptr;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const CanvasItem& item = m_items[i];
        // A control under the pointer takes part only when the pointer reaches it; otherwise the
        // one on top of it would lose the press to it.
        const bool inside = px >= item.rect.x && py >= item.rect.y && px < item.rect.x + item.rect.w &&
                            py < item.rect.y + item.rect.h;
        const int firstVertex = dl->VtxBuffer.Size;
        DrawItem(item, interactive && !dragging && (int(i) == target || !inside));
        if (const float t = Entrance(*item.widget); t < 1) Enter(dl, firstVertex, t);
    }
    for (const CanvasItem& item : m_items)
        if (item.kind == WidgetKind::ScrollView) DrawScrollBar(dl, item);
    DrawTouchControls(dl, dashboard);
    m_activeInput = m_activeNow;
    ImGui::End();
    ImGui::PopFont();
    ImGui::PopStyleVar(2);

    if (colorPicker) colorPicker->Build(m_scale, interactive);
    m_pointerX = px;
    m_pointerY = py;
    m_pointerHeld = io.MouseDown[0];
    m_pointerCaught = TopItemAt(m_items, px, py) >= 0 || (colorPicker && colorPicker->Hovered());
    if (inspectorVisible) DrawInspector(engine);
    ApplyActions();

    if (m_frame % 600 == 0)
        for (auto it = m_text.begin(); it != m_text.end();)
            it = m_frame - it->second.frame > 600 ? m_text.erase(it) : std::next(it);
    if (m_frame % 600 == 0)
        std::erase_if(m_appear, [this](const auto& e) { return m_frame - e.second.last > 600; });
    if (m_frame % 600 == 0)
        for (auto it = m_edits.begin(); it != m_edits.end();)
            it = m_frame - it->second.frame > 600 ? m_edits.erase(it) : std::next(it);
}

float Ui::Entrance(const Widget& widget)
{
    // A panel and everything on it come in together, because they appear in the same frame.
    Appearance& a = m_appear[widget.Serial()];
    if (a.last < m_frame - 1) a.first = m_frame;
    a.last = m_frame;
    return std::min(1.0f, float(m_frame - a.first) / float(kEntranceFrames));
}

void Ui::Enter(ImDrawList* dl, int first, float t) const
{
    const float e = 1 - (1 - t) * (1 - t) * (1 - t);
    const float lift = (1 - e) * 16 * m_scale;
    for (int i = first; i < dl->VtxBuffer.Size; ++i) {
        ImDrawVert& v = dl->VtxBuffer[i];
        v.pos.y += lift;
        const auto alpha = float((v.col & IM_COL32_A_MASK) >> IM_COL32_A_SHIFT);
        v.col = (v.col & ~ImU32(IM_COL32_A_MASK)) | (ImU32(alpha * e) << IM_COL32_A_SHIFT);
    }
}

void Ui::TypeKeys(InputField& field, std::string_view text)
{
    m_scriptField = &field;
    m_scriptFocus = true;
    m_scriptKeys.clear();
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length && i + std::size_t(k) < text.size(); ++k) cp = cp << 6 | (text[i + std::size_t(k)] & 0x3F);
        m_scriptKeys.push_back(cp);
        i += std::size_t(length);
    }
}

void Ui::Render()
{
    ImGui::Render();
    static_assert(sizeof(ImDrawIdx) == sizeof(std::uint16_t));
    ImDrawData* data = ImGui::GetDrawData();
    SplitPlainRuns(*data);
    ImGui_ImplOpenGL3_RenderDrawData(data);
}

void Ui::SplitPlainRuns(ImDrawData& data)
{
    const auto atlas = reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(m_fontTexture));
    const auto plain = reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(m_plainTexture));
    const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
    for (int l = 0; l < data.CmdListsCount; ++l) {
        ImDrawList* list = data.CmdLists[l];
        m_commands.resize(0);
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback || cmd.TextureId != atlas) {
                m_commands.push_back(cmd);
                continue;
            }
            const ImDrawVert* v = list->VtxBuffer.Data + cmd.VtxOffset;
            PlainRuns({list->IdxBuffer.Data + cmd.IdxOffset, cmd.ElemCount},
                      [v, white](std::uint16_t i) {
                          return RunVertex{v[i].pos.x, v[i].pos.y, v[i].uv.x == white.x && v[i].uv.y == white.y};
                      },
                      kMinPlainRun, m_runs);
            for (const DrawRun& run : m_runs) {
                ImDrawCmd part = cmd;
                part.IdxOffset += run.first;
                part.ElemCount = run.count;
                if (run.plain) part.TextureId = plain;
                m_commands.push_back(part);
            }
        }
        list->CmdBuffer.swap(m_commands);
    }
}

void Ui::CollectItems(Engine& engine)
{
    m_items.clear();
    if (Scene* s = engine.ActiveScene()) CollectCanvas(*s, m_items);
    CollectCanvas(engine.Persistent(), m_items);
}

bool Ui::Scroll(Engine& engine, float px, float py)
{
    const ImGuiIO& io = ImGui::GetIO();
    if (m_lists.Update(m_items, {px, py, io.MouseClicked[0], io.MouseDown[0], io.MouseWheel})) CollectItems(engine);
    return m_lists.Dragging();
}

void Ui::DrawScrollBar(ImDrawList* dl, const CanvasItem& item)
{
    const auto& view = static_cast<const ScrollView&>(*item.widget);
    const float max = view.MaxScroll();
    if (max <= 0 || item.rect.h <= 0) return;
    const float length = item.rect.h * item.rect.h / (item.rect.h + max);
    const float top = item.rect.y + (item.rect.h - length) * view.ScrollOffset() / max;
    // Along the edge where the rows end: the left one on a mirrored screen.
    const float right = item.mirrored ? item.rect.x + 9 : item.rect.x + item.rect.w - 3;
    dl->PushClipRect(Min(item.clip), Max(item.clip), true);
    dl->AddRectFilled(ToScreen(right - 6, item.rect.y), ToScreen(right, item.rect.y + item.rect.h), IM_COL32(255, 255, 255, 30),
                      3 * m_scale);
    dl->AddRectFilled(ToScreen(right - 6, top), ToScreen(right, top + length), IM_COL32(255, 255, 255, 150), 3 * m_scale);
    dl->PopClipRect();
}

void Ui::DrawItem(const CanvasItem& item, bool submit)
{
    ImDrawList* dl = ImGui::GetWindowDrawList();
    ImVec2 mn = Min(item.rect), mx = Max(item.rect);
    // Inside a scroll view only the part in its view shows and takes the pointer.
    const bool clipped = item.clip.w < kNoClip.w;
    if (clipped) ImGui::PushClipRect(Min(item.clip), Max(item.clip), true);
    ImGui::PushID(item.widget);
    m_mirrored = item.mirrored;
    switch (item.kind) {
    case WidgetKind::Image: DrawImage(dl, static_cast<const Image&>(*item.widget), mn, mx); break;
    case WidgetKind::Label: {
        const auto& l = static_cast<const Label&>(*item.widget);
        const std::string& shown = ShownCaption(l.text);
        // A left-aligned caption shown in another language starts where that language's reading does.
        const bool translated = &shown != &l.text;
        // On a mirrored screen a caption set against one edge is set against the other.
        const Align left = m_mirrored ? Align::Right : Align::Left, right = m_mirrored ? Align::Left : Align::Right;
        const Align a = l.align == Label::Align::Left    ? (translated ? Align::Start : left)
                        : l.align == Label::Align::Right ? right
                        : l.align == Label::Align::Start ? Align::Start
                                                         : Align::Center;
        std::string signs;
        const std::string& drawn = m_mirrored && MirrorSigns(shown, signs) ? signs : shown;
        DrawText(dl, &l, drawn, mn, mx, l.fontSize * m_scale, ToU32(l.color), a);
        break;
    }
    case WidgetKind::Button: DrawButton(dl, static_cast<Button&>(*item.widget), mn, mx, submit); break;
    case WidgetKind::Slider: DrawSlider(dl, static_cast<Slider&>(*item.widget), mn, mx, submit); break;
    case WidgetKind::Toggle: DrawToggle(dl, static_cast<Toggle&>(*item.widget), mn, mx, submit); break;
    case WidgetKind::Dropdown: DrawDropdown(dl, static_cast<Dropdown&>(*item.widget), mn, mx, submit); break;
    case WidgetKind::InputField: DrawInput(dl, static_cast<InputField&>(*item.widget), mn, mx, submit); break;
    case WidgetKind::ScrollView:
    case WidgetKind::Other: break;
    }
    ImGui::PopID();
    if (clipped) ImGui::PopClipRect();
}

void Ui::DrawImage(ImDrawList* dl, const Image& image, ImVec2 mn, ImVec2 mx)
{
    if (image.color.a <= 0.003f) return;
    const float fill = Clamp01(image.fillAmount);
    if (fill <= 0) return;
    // A bar fills from where reading starts: from the right on a mirrored screen.
    const float filled = (mx.x - mn.x) * fill;
    const ImVec2 from = m_mirrored ? ImVec2(mx.x - filled, mn.y) : mn;
    const ImVec2 to = m_mirrored ? mx : ImVec2(mn.x + filled, mx.y);
    if (image.sprite && textureName) {
        auto id = reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(textureName(image.sprite)));
        dl->AddImage(id, from, to, ImVec2(m_mirrored ? 1 - fill : 0, 0), ImVec2(m_mirrored ? 1 : fill, 1), ToU32(image.color));
        return;
    }
    // A plain block big enough to hold controls is a panel: rounded, lifted off the scene by a soft
    // shadow, with the accent colour along its top. Bars, strips and full-screen backdrops stay flat.
    const float w = (mx.x - mn.x) / m_scale, h = (mx.y - mn.y) / m_scale;
    const bool panel = fill >= 1 && w >= 100 && h >= 44 && image.color.a >= 0.3f && !(w >= 1200 && h >= 660);
    if (!panel) {
        dl->AddRectFilled(from, to, ToU32(image.color));
        return;
    }
    // At the low level a panel is a square face with the accent along its top, nothing under it.
    if (m_flat) {
        dl->AddRectFilled(mn, mx, ToU32(image.color));
        dl->AddRectFilled(mn, ImVec2(mx.x, mn.y + 3 * m_scale), ToU32(kAccent, image.color.a));
        return;
    }
    const float rounding = std::min(12 * m_scale, (mx.y - mn.y) * 0.25f);
    // Under a nearly opaque face the shadow hardly shows: it is drawn only as a band round the
    // panel's edge, wide enough to reach under the face's rounded corners (on a software
    // rasteriser every blended pixel counts: filled, the three layers were a third of the HUD's).
    const bool banded = image.color.a >= 0.8f;
    for (int i = 3; i >= 1; --i) {
        const float spread = float(i) * 3 * m_scale;
        const ImVec2 a(mn.x - spread * 0.5f, mn.y + spread * 0.5f), b(mx.x + spread * 0.5f, mx.y + spread * 1.2f);
        const ImU32 shade = IM_COL32(0, 0, 0, int(38 * image.color.a) / i);
        const float band = spread * 1.2f + rounding * 0.3f + m_scale;
        if (!banded || band * 2 >= b.y - a.y) {
            dl->AddRectFilled(a, b, shade, rounding + spread);
            continue;
        }
        const float half = band * 0.5f;
        dl->AddRect(ImVec2(a.x + half, a.y + half), ImVec2(b.x - half, b.y - half), shade, rounding + spread - half, 0, band);
    }
    dl->AddRectFilled(mn, mx, ToU32(image.color), rounding);
    dl->AddRectFilled(ImVec2(mn.x + rounding, mn.y), ImVec2(mx.x - rounding, mn.y + 3 * m_scale), ToU32(kAccent, image.color.a), 1.5f * m_scale);
    dl->AddRect(mn, mx, IM_COL32(255, 255, 255, int(22 * image.color.a)), rounding, 0, 1 * m_scale);
}

void Ui::DrawButton(ImDrawList* dl, Button& button, ImVec2 mn, ImVec2 mx, bool submit)
{
    const ImVec2 size(mx.x - mn.x, mx.y - mn.y);
    if (size.x < 1 || size.y < 1) return;
    bool hovered = false, held = false;
    if (submit) {
        ImGui::SetCursorScreenPos(mn);
        if (ImGui::InvisibleButton("##b", size) && button.interactable)
            m_actions.push_back({Action::Click, &button});
        hovered = ImGui::IsItemHovered() && button.interactable;
        held = ImGui::IsItemActive() && button.interactable;
    }
    const bool pictured = button.gameObject().GetComponent<Image>() != nullptr;
    const float rounding = m_flat ? 0 : std::min(10 * m_scale, size.y * 0.3f);
    Color c = button.color;
    if (!button.interactable) c = {Lerp(c.r, 0.45f, 0.6f), Lerp(c.g, 0.45f, 0.6f), Lerp(c.b, 0.45f, 0.6f), c.a * 0.7f};
    if (held) c = Shade(c, -0.25f);
    else if (hovered) c = Shade(c, 0.18f);
    if (!pictured) dl->AddRectFilled(mn, mx, ToU32(c), rounding);
    else if (held) dl->AddRectFilled(mn, mx, IM_COL32(0, 0, 0, 60), rounding);
    else if (hovered) dl->AddRectFilled(mn, mx, IM_COL32(255, 255, 255, 36), rounding);
    if (submit && ImGui::IsItemFocused() && ImGui::GetIO().NavActive)
        dl->AddRect(mn, mx, ToU32(kAccent), rounding, 0, 3);
    if (!button.caption.empty()) {
        const float px = std::clamp(size.y / m_scale * 0.42f, 14.0f, 30.0f) * m_scale;
        const ImU32 ink = (pictured || Luma(c) < 0.6f) ? IM_COL32(255, 255, 255, button.interactable ? 255 : 150)
                                                       : IM_COL32(20, 20, 24, 255);
        const std::string& caption = ShownCaption(button.caption);
        // A caption of bare signs ("<", ">") is read right to left on a mirrored screen, so it
        // points the way the mirrored row runs.
        std::string signs;
        const std::string& drawn = m_mirrored && MirrorSigns(caption, signs) ? signs : caption;
        DrawText(dl, &button.caption, drawn, ImVec2(mn.x + 4 * m_scale, mn.y), ImVec2(mx.x - 4 * m_scale, mx.y), px, ink,
                 Align::Center);
    }
}

void Ui::DrawSlider(ImDrawList* dl, Slider& slider, ImVec2 mn, ImVec2 mx, bool submit)
{
    const ImVec2 size(mx.x - mn.x, mx.y - mn.y);
    if (size.x < 1 || size.y < 1) return;
    const float range = slider.maxValue - slider.minValue;
    if (submit && slider.interactable) {
        ImGui::SetCursorScreenPos(mn);
        ImGui::InvisibleButton("##s", size);
        if (ImGui::IsItemActive() && range != 0) {
            const float along = m_mirrored ? mx.x - ImGui::GetIO().MousePos.x : ImGui::GetIO().MousePos.x - mn.x;
            float t = Clamp01(along / size.x);
            float v = slider.minValue + t * range;
            if (v != slider.value()) m_actions.push_back({Action::Slide, &slider, v});
        }
    }
    const float t = range != 0 ? Clamp01((slider.value() - slider.minValue) / range) : 0;
    const float track = std::max(6 * m_scale, size.y * 0.28f);
    const float cy = (mn.y + mx.y) / 2;
    const ImU32 fill = slider.interactable ? IM_COL32(70, 160, 255, 255) : IM_COL32(120, 190, 120, 255);
    // The smallest value lies where reading starts.
    const float knob = m_mirrored ? mx.x - size.x * t : mn.x + size.x * t;
    dl->AddRectFilled(ImVec2(mn.x, cy - track / 2), ImVec2(mx.x, cy + track / 2), IM_COL32(20, 24, 30, 200), track / 2);
    dl->AddRectFilled(ImVec2(m_mirrored ? knob : mn.x, cy - track / 2), ImVec2(m_mirrored ? mx.x : knob, cy + track / 2), fill,
                      track / 2);
    if (slider.interactable) {
        const float r = std::clamp(size.y * 0.45f, 10 * m_scale, 26 * m_scale);
        dl->AddCircleFilled(ImVec2(knob, cy), r, IM_COL32(235, 240, 250, 255));
        dl->AddCircle(ImVec2(knob, cy), r, IM_COL32(40, 60, 90, 255), 0, 2);
    }
}

void Ui::DrawToggle(ImDrawList* dl, Toggle& toggle, ImVec2 mn, ImVec2 mx, bool submit)
{
    const ImVec2 size(mx.x - mn.x, mx.y - mn.y);
    if (size.x < 1 || size.y < 1) return;
    bool hovered = false;
    if (submit && toggle.interactable) {
        ImGui::SetCursorScreenPos(mn);
        if (ImGui::InvisibleButton("##t", size)) m_actions.push_back({Action::SetToggle, &toggle, 0, toggle.isOn() ? 0 : 1});
        hovered = ImGui::IsItemHovered();
    }
    const float side = std::min(size.y, 44 * m_scale);
    // The box comes first in reading order: at the right on a mirrored screen.
    const float boxX = m_mirrored ? mx.x - side : mn.x;
    const ImVec2 b0(boxX, (mn.y + mx.y - side) / 2), b1(boxX + side, (mn.y + mx.y + side) / 2);
    const ImU32 frame = hovered ? IM_COL32(60, 70, 90, 255) : IM_COL32(35, 40, 52, 235);
    dl->AddRectFilled(b0, b1, frame, 6 * m_scale);
    if (toggle.isOn()) {
        dl->AddRectFilled(ImVec2(b0.x + side * 0.15f, b0.y + side * 0.15f), ImVec2(b1.x - side * 0.15f, b1.y - side * 0.15f),
                          IM_COL32(70, 160, 255, 255), 4 * m_scale);
        const ImVec2 pts[3] = {ImVec2(b0.x + side * 0.27f, b0.y + side * 0.52f), ImVec2(b0.x + side * 0.44f, b0.y + side * 0.7f),
                               ImVec2(b0.x + side * 0.75f, b0.y + side * 0.3f)};
        dl->AddPolyline(pts, 3, IM_COL32(255, 255, 255, 255), 0, std::max(2.0f, side * 0.1f));
    }
    if (!toggle.caption.empty()) {
        const float px = std::clamp(size.y / m_scale * 0.5f, 14.0f, 28.0f) * m_scale;
        const ImVec2 from = m_mirrored ? mn : ImVec2(b1.x + 10 * m_scale, mn.y);
        const ImVec2 to = m_mirrored ? ImVec2(b0.x - 10 * m_scale, mx.y) : mx;
        DrawText(dl, &toggle.caption, ShownCaption(toggle.caption), from, to, px, IM_COL32(255, 255, 255, toggle.interactable ? 255 : 140),
                 m_mirrored ? Align::Right : Align::Left);
    }
}

void Ui::DrawDropdown(ImDrawList* dl, Dropdown& dropdown, ImVec2 mn, ImVec2 mx, bool submit)
{
    const ImVec2 size(mx.x - mn.x, mx.y - mn.y);
    if (size.x < 1 || size.y < 1) return;
    const float px = std::clamp(size.y / m_scale * 0.5f, 12.0f, 30.0f) * m_scale;
    const int value = dropdown.value();
    const char* preview = value >= 0 && value < int(dropdown.options.size()) ? ShownCaption(dropdown.options[std::size_t(value)]).c_str() : "";
    if (!submit || !dropdown.interactable) {
        const ImGuiStyle& style = ImGui::GetStyle();
        dl->AddRectFilled(mn, mx, ImGui::GetColorU32(style.Colors[ImGuiCol_FrameBg]), style.FrameRounding);
        dl->AddText(m_large, px, ImVec2(mn.x + 8 * m_scale, (mn.y + mx.y - px) / 2),
                    IM_COL32(255, 255, 255, dropdown.interactable ? 255 : 140), preview);
        const float a = px * 0.35f;
        const ImVec2 c(mx.x - size.y / 2, (mn.y + mx.y) / 2);
        dl->AddTriangleFilled(ImVec2(c.x - a, c.y - a / 2), ImVec2(c.x + a, c.y - a / 2), ImVec2(c.x, c.y + a / 2),
                              IM_COL32(220, 220, 230, 255));
        return;
    }
    ImGui::SetWindowFontScale(px / kLargeFontPx);
    ImGui::SetCursorScreenPos(mn);
    ImGui::SetNextItemWidth(size.x);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(8 * m_scale, std::max(0.0f, (size.y - px) / 2)));
    if (ImGui::BeginCombo("##d", preview)) {
        ImGui::SetWindowFontScale(px / kLargeFontPx);
        const float row = std::max(px * 1.6f, 44 * m_scale);
        for (std::size_t i = 0; i < dropdown.options.size(); ++i) {
            ImGui::PushID(int(i));
            if (ImGui::Selectable(ShownCaption(dropdown.options[i]).c_str(), int(i) == value, 0, ImVec2(0, row)))
                m_actions.push_back({Action::Choose, &dropdown, 0, int(i)});
            ImGui::PopID();
        }
        ImGui::EndCombo();
    }
    ImGui::PopStyleVar();
    ImGui::SetWindowFontScale(1);
}

namespace {

// What the edit callback reports of ImGui's editing state, in bytes of the buffer, and a caret
// place to put it at (a click placed against the shaped line).
struct EditState {
    int cursor = 0, selectionStart = 0, selectionEnd = 0;
    int setCursor = -1; ///< a tap: caret there, nothing selected
    int dragTo = -1;    ///< a drag: caret there, the selection from where the tap put it
};

int EditCallback(ImGuiInputTextCallbackData* data)
{
    auto* state = static_cast<EditState*>(data->UserData);
    if (state->setCursor >= 0 && state->setCursor <= data->BufTextLen) {
        data->CursorPos = data->SelectionStart = data->SelectionEnd = state->setCursor;
        state->setCursor = -1;
    }
    // SelectionStart is the anchor; the end moves with the caret.
    if (state->dragTo >= 0 && state->dragTo <= data->BufTextLen) {
        data->CursorPos = data->SelectionEnd = state->dragTo;
        state->dragTo = -1;
    }
    state->cursor = data->CursorPos;
    state->selectionStart = data->SelectionStart;
    state->selectionEnd = data->SelectionEnd;
    return 0;
}

// Code points in the first `bytes` bytes of s.
int CodePointsBefore(std::string_view s, int bytes)
{
    int n = 0;
    for (int i = 0; i < bytes && i < int(s.size()); ++i)
        if ((static_cast<unsigned char>(s[std::size_t(i)]) & 0xC0) != 0x80) ++n;
    return n;
}

// The byte offset of code point `index` in s.
int ByteOfCodePoint(std::string_view s, int index)
{
    int n = 0;
    for (std::size_t i = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && n++ == index) return int(i);
    return int(s.size());
}

} // namespace

const Ui::EditCache& Ui::EditLayout(const InputField* key, const std::string& text, float px)
{
    EditCache& c = m_edits[key];
    c.frame = m_frame;
    if (c.text == text && c.px == px && !c.x.empty()) return c;
    c.text = text;
    c.px = px;
    c.line = shaper ? shaper->ShapeForEditing(text) : LeftToRightEditLine(text);
    c.x.assign(1, 0.0f);
    const std::string& v = c.line.visual;
    for (std::size_t i = 1; i <= v.size(); ++i)
        if (i == v.size() || (static_cast<unsigned char>(v[i]) & 0xC0) != 0x80) c.x.push_back(Measure(std::string_view(v).substr(0, i), px));
    c.width = c.x.back();
    return c;
}

void Ui::DrawInput(ImDrawList* dl, InputField& field, ImVec2 mn, ImVec2 mx, bool submit)
{
    const ImVec2 size(mx.x - mn.x, mx.y - mn.y);
    if (size.x < 1 || size.y < 1) return;
    const float px = std::clamp(size.y / m_scale * 0.5f, 12.0f, 30.0f) * m_scale;
    const float pad = 8 * m_scale;
    const bool scripted = m_scriptField.get() == &field;
    // What is drawn: the field's text, or the edit buffer while the player types.
    const std::string* shown = &field.text();
    bool active = false;
    EditState state;
    if ((submit || scripted) && field.interactable) {
        std::string& buffer = m_editBuffers[&field];
        // While the player edits, the buffer is the truth; otherwise the field's text (which the game
        // may change) is.
        const bool wasActive = m_activeInput == &field;
        if (!wasActive) buffer = field.text();
        // A tap puts the caret at the nearest place of the line as drawn, not as ImGui would
        // lay out the unshaped letters, and a drag selects from there. A double tap keeps the
        // word ImGui selects.
        ImGuiIO& io = ImGui::GetIO();
        auto known = m_edits.find(&field);
        const bool inside = io.MousePos.x >= mn.x && io.MousePos.x < mx.x && io.MousePos.y >= mn.y && io.MousePos.y < mx.y;
        const bool tapped = ImGui::IsMouseClicked(0) && !ImGui::IsMouseDoubleClicked(0) && inside;
        const bool dragged = wasActive && io.MouseDown[0] && !ImGui::IsMouseClicked(0) &&
                             (io.MouseDelta.x != 0 || io.MouseDelta.y != 0) && ImGui::IsMouseDragging(0, 1.0f);
        if (submit && (tapped || dragged) && known != m_edits.end() && known->second.text == buffer) {
            const EditCache& c = known->second;
            int best = 0;
            float bestDistance = FLT_MAX;
            for (std::size_t k = 0; k < c.line.caret.size(); ++k)
                for (const std::vector<int>* side : {&c.line.caret, &c.line.caretAfter}) {
                    const float d = std::abs(c.origin + c.x[std::size_t((*side)[k])] - io.MousePos.x);
                    if (d < bestDistance) {
                        bestDistance = d;
                        best = int(k);
                    }
                }
            (tapped ? state.setCursor : state.dragTo) = ByteOfCodePoint(buffer, best);
        }
        if (scripted && m_scriptFocus) {
            ImGui::SetKeyboardFocusHere();
            m_scriptFocus = false;
        } else if (scripted && wasActive && !m_scriptKeys.empty()) {
            io.AddInputCharacter(unsigned(m_scriptKeys.front()));
            m_scriptKeys.erase(m_scriptKeys.begin());
        }
        // ImGui edits the reading order and draws nothing: the shaped line is drawn below. In a
        // right-to-left line the arrow keys move the caret the way it looks.
        const bool mirrored = wasActive && EditLayout(&field, buffer, px).line.rightToLeft;
        if (mirrored) std::swap(io.KeyMap[ImGuiKey_LeftArrow], io.KeyMap[ImGuiKey_RightArrow]);
        ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(0, 0, 0, 0));
        ImGui::PushStyleColor(ImGuiCol_TextDisabled, IM_COL32(0, 0, 0, 0));
        ImGui::PushStyleColor(ImGuiCol_TextSelectedBg, IM_COL32(0, 0, 0, 0));
        ImGui::SetWindowFontScale(px / kLargeFontPx);
        ImGui::SetCursorScreenPos(mn);
        ImGui::SetNextItemWidth(size.x);
        ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(pad, std::max(0.0f, (size.y - px) / 2)));
        if (ImGui::InputTextWithHint("##i", "", &buffer, ImGuiInputTextFlags_CallbackAlways, EditCallback, &state)) {
            if (field.characterLimit > 0) buffer.resize(std::size_t(ByteOfCodePoint(buffer, field.characterLimit)));
            m_actions.push_back({Action::Type, &field, 0, 0, buffer});
        }
        active = ImGui::IsItemActive();
        if (active) m_activeNow = &field;
        if (ImGui::IsItemDeactivated()) m_actions.push_back({Action::EndEdit, &field});
        ImGui::PopStyleVar();
        ImGui::SetWindowFontScale(1);
        ImGui::PopStyleColor(3);
        if (mirrored) std::swap(io.KeyMap[ImGuiKey_LeftArrow], io.KeyMap[ImGuiKey_RightArrow]);
        shown = &buffer;
    } else {
        const ImGuiStyle& style = ImGui::GetStyle();
        dl->AddRectFilled(mn, mx, ImGui::GetColorU32(style.Colors[ImGuiCol_FrameBg]), style.FrameRounding);
    }

    // An outline, so an empty field reads as a place to type on a panel of nearly its colour.
    dl->AddRect(mn, mx, active ? ToU32(Color{0.95f, 0.6f, 0.1f, 1}) : IM_COL32(110, 120, 140, 255), ImGui::GetStyle().FrameRounding, 0,
                std::max(1.0f, 1.5f * m_scale));
    const std::string& text = *shown;
    if (text.empty()) {
        m_edits.erase(&field);
        const std::string& placeholder = ShownCaption(field.placeholder);
        const bool persian = ClassifyText(placeholder) != TextOrder::LeftToRight;
        DrawText(dl, &field.placeholder, placeholder, ImVec2(mn.x + pad, mn.y), ImVec2(mx.x - pad, mx.y), px,
                 IM_COL32(150, 150, 160, 255), Align::Start);
        if (active) {
            const float x = persian ? mx.x - pad : mn.x + pad;
            dl->AddRectFilled(ImVec2(x, (mn.y + mx.y - px) / 2), ImVec2(x + std::max(1.0f, 2 * m_scale), (mn.y + mx.y + px) / 2),
                              IM_COL32(255, 255, 255, 255));
        }
        return;
    }
    EditCache& c = m_edits[&field];
    EditLayout(&field, text, px);
    // A right-to-left line starts at the right edge; a line wider than the field scrolls so the
    // caret stays in sight.
    float origin = c.line.rightToLeft ? mx.x - pad - c.width : mn.x + pad;
    if (!active) c.scroll = 0;
    const int caret = active ? c.line.caret[std::size_t(std::min(CodePointsBefore(text, state.cursor), int(c.line.caret.size()) - 1))] : 0;
    if (active) {
        const float at = origin + c.scroll + c.x[std::size_t(caret)];
        if (at < mn.x + pad) c.scroll += mn.x + pad - at;
        if (at > mx.x - pad) c.scroll -= at - (mx.x - pad);
    }
    origin += c.scroll;
    c.origin = origin;
    const float top = (mn.y + mx.y - px) / 2;
    dl->PushClipRect(mn, mx, true);
    if (active && state.selectionStart != state.selectionEnd) {
        const int a = CodePointsBefore(text, std::min(state.selectionStart, state.selectionEnd));
        const int b = CodePointsBefore(text, std::max(state.selectionStart, state.selectionEnd));
        float left = FLT_MAX, right = -FLT_MAX;
        for (int k = a; k <= b && k < int(c.line.caret.size()); ++k) {
            left = std::min(left, c.x[std::size_t(c.line.caret[std::size_t(k)])]);
            right = std::max(right, c.x[std::size_t(c.line.caret[std::size_t(k)])]);
        }
        dl->AddRectFilled(ImVec2(origin + left, top), ImVec2(origin + right, top + px), IM_COL32(70, 130, 230, 150));
    }
    dl->AddText(m_large, px, ImVec2(std::floor(origin), std::floor(top)), IM_COL32(255, 255, 255, 255), c.line.visual.c_str());
    // The caret blinks while the player types; a scripted frame shows it steady.
    const bool blinkOn = scripted || std::fmod(ImGui::GetTime(), 1.2) < 0.8;
    if (active && blinkOn) {
        const float x = std::floor(origin + c.x[std::size_t(caret)]);
        dl->AddRectFilled(ImVec2(x, top - px * 0.1f), ImVec2(x + std::max(1.0f, 2 * m_scale), top + px * 1.1f),
                          IM_COL32(255, 255, 255, 255));
    }
    dl->PopClipRect();
}

void Ui::DrawDial(ImDrawList* dl, ImVec2 c, float radius, float value, float top, float redFrom, int major, int minor,
                  float labelEvery, float labelScale)
{
    // A 270 degree dial open at the bottom: 0 at the lower left, `top` at the lower right.
    constexpr float kFrom = 2.356194f, kSweep = 4.712389f; // 135 degrees, 270 degrees (screen y down)
    auto at = [&](float v, float r) {
        const float a = kFrom + kSweep * Clamp01(v / top);
        return ImVec2(c.x + std::cos(a) * r, c.y + std::sin(a) * r);
    };
    const ImU32 accent = IM_COL32(242, 153, 26, 255);
    // Shadow, face, rim.
    if (!m_flat) dl->AddCircleFilled(ImVec2(c.x, c.y + 3 * m_scale), radius + 3 * m_scale, IM_COL32(0, 0, 0, 70), 48);
    dl->AddCircleFilled(c, radius, IM_COL32(14, 17, 24, 215), 48);
    dl->AddCircle(c, radius, IM_COL32(255, 255, 255, 60), 48, 2 * m_scale);
    if (redFrom < top) {
        dl->PathClear();
        dl->PathArcTo(c, radius * 0.86f, kFrom + kSweep * redFrom / top, kFrom + kSweep, 16);
        dl->PathStroke(IM_COL32(225, 60, 50, 230), 0, 5 * m_scale);
    }
    const int ticks = major * minor;
    for (int i = 0; i <= ticks; ++i) {
        const float v = top * float(i) / float(ticks);
        const bool big = i % minor == 0;
        dl->AddLine(at(v, radius * (big ? 0.74f : 0.8f)), at(v, radius * 0.9f),
                    v >= redFrom ? IM_COL32(240, 90, 80, 255) : IM_COL32(230, 234, 240, big ? 230 : 130), (big ? 2.0f : 1.0f) * m_scale);
    }
    for (float v = 0; v <= top + 0.001f; v += labelEvery) {
        char text[8];
        std::snprintf(text, sizeof text, "%d", int(std::lround(v * labelScale)));
        const float px = 11 * m_scale;
        const ImVec2 size = m_small->CalcTextSizeA(px, FLT_MAX, 0, text);
        const ImVec2 p = at(v, radius * 0.58f);
        dl->AddText(m_small, px, ImVec2(p.x - size.x / 2, p.y - size.y / 2), IM_COL32(200, 206, 214, 255), text);
    }
    // The needle: a thin wedge in the accent colour from the hub out.
    const float a = kFrom + kSweep * Clamp01(value / top);
    const ImVec2 dir(std::cos(a), std::sin(a)), side(-dir.y, dir.x);
    const ImVec2 tip(c.x + dir.x * radius * 0.88f, c.y + dir.y * radius * 0.88f);
    const float w = 3.5f * m_scale;
    dl->AddTriangleFilled(ImVec2(c.x + side.x * w - dir.x * 8 * m_scale, c.y + side.y * w - dir.y * 8 * m_scale), tip,
                          ImVec2(c.x - side.x * w - dir.x * 8 * m_scale, c.y - side.y * w - dir.y * 8 * m_scale), accent);
    dl->AddCircleFilled(c, 6 * m_scale, IM_COL32(40, 44, 52, 255), 16);
    dl->AddCircle(c, 6 * m_scale, accent, 16, 2 * m_scale);
}

void Ui::DrawGauges(ImDrawList* dl, const Dashboard& d, const UiRect& r)
{
    // Tachometer on the left, speedometer on the right.
    const float radius = std::min(r.h / 2 - 4, r.w / 4 - 4) * m_scale;
    const ImVec2 tach = ToScreen(r.x + r.w * 0.25f, r.y + r.h / 2), speedo = ToScreen(r.x + r.w * 0.75f, r.y + r.h / 2);
    const float maxRpm = std::max(d.maxRpm, 1000.0f);
    const float top = std::ceil(maxRpm / 1000.0f) * 1000.0f;
    DrawDial(dl, tach, radius, d.rpm, top, maxRpm * 0.85f, int(top / 1000.0f), 2, 1000, 0.001f);
    DrawDial(dl, speedo, radius, d.speedKmh, 260, 1e9f, 13, 2, 40, 1);
    auto centred = [&](ImVec2 c, float dy, float px, ImFont* font, ImU32 col, const char* text) {
        const ImVec2 size = font->CalcTextSizeA(px * m_scale, FLT_MAX, 0, text);
        dl->AddText(font, px * m_scale, ImVec2(c.x - size.x / 2, c.y + dy * m_scale), col, text);
    };
    char text[16];
    std::snprintf(text, sizeof text, "%d", int(std::lround(d.speedKmh)));
    centred(speedo, 14, 26, m_large, IM_COL32(255, 255, 255, 255), text);
    centred(speedo, 42, 12, m_small, IM_COL32(200, 210, 220, 255), "km/h");
    if (d.gear < 0) std::snprintf(text, sizeof text, "R");
    else if (d.gear == 0) std::snprintf(text, sizeof text, "N");
    else std::snprintf(text, sizeof text, "%d", d.gear);
    centred(tach, 14, 26, m_large, IM_COL32(242, 153, 26, 255), text);
    centred(tach, 42, 12, m_small, IM_COL32(200, 210, 220, 255), "x1000 rpm");
    if (d.nitroInstalled) {
        // The nitrous left, as a short arc under the speedometer's needle hub.
        const float left = Clamp01(d.nitro / 100.0f);
        dl->PathClear();
        dl->PathArcTo(speedo, radius + 6 * m_scale, 2.356194f, 2.356194f + 4.712389f * left, 24);
        dl->PathStroke(IM_COL32(70, 170, 255, 230), 0, 4 * m_scale);
    }
}

void Ui::DrawHud(ImDrawList* dl, const Dashboard& d)
{
    // The touch layer moves the gauges aside when its controls need their place.
    const bool touch = d.touch && d.touch->Active();
    DrawGauges(dl, d, touch ? d.touch->Gauges() : DashboardGauges(m_screen));
}

void Ui::DrawTouchControls(ImDrawList* dl, const Dashboard& d)
{
    // As the touch layer laid them out and pressed them this frame; over the scene's pictures,
    // since on a narrow screen a thumb's place may lie on one.
    if (!d.driving || !d.touch || !d.touch->Active()) return;
    const TouchDriving& touch = *d.touch;
    const ImU32 face = IM_COL32(15, 18, 24, 110), litFace = IM_COL32(255, 255, 255, 110), edge = IM_COL32(255, 255, 255, 120);
    const ImU32 accent = ToU32(kAccent);
    auto caption = [&](const TouchControl& c, ImVec2 a, ImVec2 b) {
        // The captions speak the language on screen, like the scene's own controls.
        const std::string text(c.caption);
        DrawText(dl, &c, ShownCaption(text), a, b, c.textSize * m_scale, IM_COL32(255, 255, 255, 220), Align::Center);
    };
    auto along = [](ImVec2 c, float degrees, float r) {
        const float a = degrees / 57.29578f;
        return ImVec2(c.x + std::cos(a) * r, c.y + std::sin(a) * r);
    };
    for (const TouchControl& c : touch.Controls()) {
        if (!c.shown) continue;
        const ImVec2 a = Min(c.rect), b = Max(c.rect);
        const ImVec2 mid((a.x + b.x) / 2, (a.y + b.y) / 2);
        const float r = (b.x - a.x) / 2;
        switch (c.id) {
        case TouchControlId::Wheel: {
            // A rim with three spokes and a mark at its top, turned as far as the finger took it.
            const float turn = touch.WheelDegrees();
            dl->AddCircleFilled(mid, r, c.down ? IM_COL32(255, 255, 255, 40) : IM_COL32(15, 18, 24, 70), 48);
            dl->AddCircle(mid, r * 0.86f, IM_COL32(30, 32, 38, 230), 48, r * 0.2f);
            dl->AddCircle(mid, r * 0.86f, edge, 48, 2 * m_scale);
            for (float spoke : {0.0f, 90.0f, 180.0f})
                dl->AddLine(along(mid, spoke + turn, r * 0.2f), along(mid, spoke + turn, r * 0.78f), IM_COL32(40, 44, 52, 235), r * 0.14f);
            dl->AddCircleFilled(mid, r * 0.24f, IM_COL32(40, 44, 52, 245), 24);
            dl->AddCircle(mid, r * 0.24f, accent, 24, 2 * m_scale);
            dl->AddLine(along(mid, -90 + turn, r * 0.76f), along(mid, -90 + turn, r * 0.96f), accent, r * 0.1f);
            break;
        }
        case TouchControlId::Stick: {
            // A base and the knob the thumb pushes; the knob comes back to the middle when let go.
            const Vec2 o = touch.StickOffset();
            const ImVec2 knob(mid.x + o.x * m_scale, mid.y + o.y * m_scale);
            dl->AddCircleFilled(mid, r, face, 48);
            dl->AddCircle(mid, r, edge, 48, 2 * m_scale);
            dl->AddLine(ImVec2(mid.x - r * 0.6f, mid.y), ImVec2(mid.x + r * 0.6f, mid.y), IM_COL32(255, 255, 255, 60), 2 * m_scale);
            dl->AddCircleFilled(knob, r * 0.42f, c.down ? IM_COL32(255, 255, 255, 170) : IM_COL32(220, 224, 232, 120), 32);
            dl->AddCircle(knob, r * 0.42f, accent, 32, 2.5f * m_scale);
            break;
        }
        case TouchControlId::Tilt: {
            // A level that turns with the phone, and the steering it gives along the top.
            const float tilt = std::clamp(touch.TiltDegrees(), -60.0f, 60.0f);
            dl->AddCircleFilled(mid, r, face, 48);
            dl->AddCircle(mid, r, edge, 48, 2 * m_scale);
            dl->AddLine(along(mid, 180 + tilt, r * 0.7f), along(mid, tilt, r * 0.7f), IM_COL32(255, 255, 255, 200), 3 * m_scale);
            const float steer = touch.Steer();
            if (steer != 0) {
                dl->PathClear();
                dl->PathArcTo(mid, r * 0.88f, -1.5708f, -1.5708f + steer * 1.2f, 24);
                dl->PathStroke(accent, 0, 5 * m_scale);
            }
            caption(c, ImVec2(a.x, mid.y + r * 0.2f), ImVec2(b.x, b.y - r * 0.1f));
            break;
        }
        default: {
            const bool lit = c.down || (c.id == TouchControlId::Lights && d.lights);
            dl->AddRectFilled(a, b, lit ? litFace : face, 14 * m_scale);
            dl->AddRect(a, b, edge, 14 * m_scale, 0, 2 * m_scale);
            caption(c, a, b);
        }
        }
    }
    if (const std::string_view notice = touch.Notice(); !notice.empty()) {
        const UiRect& n = touch.NoticeRect();
        const std::string text(notice);
        const ImVec2 a = Min(n), b = Max(n);
        dl->AddRectFilled(a, b, IM_COL32(15, 18, 24, 190), 8 * m_scale);
        DrawText(dl, &touch, ShownCaption(text), ImVec2(a.x + 8 * m_scale, a.y), ImVec2(b.x - 8 * m_scale, b.y), 17 * m_scale,
                 IM_COL32(255, 220, 160, 255), Align::Start);
    }
}

void Ui::DrawObjectNode(GameObject& o)
{
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (o.Children().empty()) flags |= ImGuiTreeNodeFlags_Leaf;
    if (m_selected.get() == &o) flags |= ImGuiTreeNodeFlags_Selected;
    if (!o.ActiveInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.55f, 0.55f, 0.6f, 1));
    const bool open = ImGui::TreeNodeEx(&o, flags, "%s", o.name.c_str());
    if (!o.ActiveInHierarchy()) ImGui::PopStyleColor();
    if (ImGui::IsItemClicked()) m_selected = &o;
    if (open) {
        for (GameObject* child : o.Children()) DrawObjectNode(*child);
        ImGui::TreePop();
    }
}

void Ui::DrawInspector(Engine& engine)
{
    const ImGuiIO& io = ImGui::GetIO();
    ImGui::PushFont(m_small);
    ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x - 470, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(460, io.DisplaySize.y - 20), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Inspector (F1)", &inspectorVisible)) {
        Scene* active = engine.ActiveScene();
        ImGui::TextUnformatted(statusLine.c_str());
        if (active) ImGui::Text("scene %d \"%s\", %zu objects", active->BuildIndex(), active->Name().c_str(), active->Objects().size());
        ImGui::Separator();
        ImGui::BeginChild("objects", ImVec2(0, ImGui::GetContentRegionAvail().y * 0.45f), true);
        for (Scene* s : {active, &engine.Persistent()}) {
            if (!s) continue;
            if (ImGui::TreeNodeEx(s, ImGuiTreeNodeFlags_DefaultOpen, "%s", s->Name().c_str())) {
                for (const auto& o : s->Objects())
                    if (!o->Parent() && !o->IsDestroyed()) DrawObjectNode(*o);
                ImGui::TreePop();
            }
        }
        ImGui::EndChild();
        ImGui::BeginChild("components", ImVec2(0, 0), true);
        if (GameObject* o = m_selected.get()) {
            Vec3 p = o->Position();
            ImGui::Text("%s  tag %s  layer %d  %s", o->name.c_str(), o->tag.c_str(), o->layer, o->ActiveInHierarchy() ? "active" : "inactive");
            ImGui::Text("position %.2f %.2f %.2f", double(p.x), double(p.y), double(p.z));
            for (const auto& c : o->Components()) {
                ImGui::PushID(c.get());
                std::string header(c->TypeName());
                if (!c->IsEnabled()) header += " (disabled)";
                if (ImGui::CollapsingHeader(header.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
                    const Describer& d = c->Described();
                    for (const FieldInfo& f : d.fields) {
                        std::string value;
                        if (f.isList) {
                            std::size_t n = f.count ? f.count() : 0;
                            value = "[" + std::to_string(n) + "]";
                            for (std::size_t i = 0; i < n && i < 8; ++i)
                                value += " " + (formatField ? formatField(f.get(i)) : std::string("?"));
                            if (n > 8) value += " ...";
                        } else {
                            value = formatField ? formatField(f.get(0)) : std::string("?");
                        }
                        ImGui::TextWrapped("%s = %s", f.name.c_str(), value.c_str());
                    }
                    for (const OpInfo& op : d.ops)
                        if (op.params.empty()) {
                            if (ImGui::SmallButton(op.name.c_str())) m_actions.push_back({Action::Call, c.get(), 0, 0, op.name});
                            ImGui::SameLine();
                        }
                    ImGui::NewLine();
                }
                ImGui::PopID();
            }
        } else {
            ImGui::TextDisabled("select an object");
        }
        ImGui::EndChild();
    }
    ImGui::End();
    ImGui::PopFont();
}

void Ui::ApplyActions()
{
    // Presses run after the whole tree was drawn: an operation may spawn, destroy or reparent
    // the very objects the walk went through.
    m_running.swap(m_actions);
    for (Action& a : m_running) {
        Component* c = a.target.get();
        if (!c) continue;
        if (onAction) onAction(int(a.kind), *c, a.value, a.index, a.text);
        switch (a.kind) {
        case Action::Click: static_cast<Button*>(c)->Click(); break;
        case Action::Slide: static_cast<Slider*>(c)->SetValue(a.value); break;
        case Action::SetToggle: static_cast<Toggle*>(c)->SetIsOn(a.index != 0); break;
        case Action::Choose: static_cast<Dropdown*>(c)->SetValue(a.index); break;
        case Action::Type: static_cast<InputField*>(c)->SetText(a.text); break;
        case Action::EndEdit: static_cast<InputField*>(c)->EndEdit(); break;
        case Action::Call:
            if (const OpInfo* op = c->Described().FindOp(a.text)) op->call({});
            break;
        }
    }
    m_running.clear();
}

} // namespace

std::unique_ptr<ImguiUi> ImguiUi::Create(void* sdlWindow, void* glContext, const UiOptions& options, std::string& error)
{
    auto ui = std::make_unique<Ui>();
    if (!ui->Init(sdlWindow, glContext, options, error)) return nullptr;
    return ui;
}

} // namespace sg
