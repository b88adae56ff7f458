/*
 * Lets the player pick an audio file by walking through folders on an overlay of labels and
 * buttons. Each request enters the root folder, and every change of folder or page destroys the
 * overlay and builds a new one from a fresh directory listing. All ways out, a picked file,
 * Cancel, a second request or a missing engine, go through one closing step that answers the
 * caller.
 */
#include "backends/headless/folder_browser.h"

#include <algorithm>
#include <filesystem>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/widgets.h"

namespace sg {
namespace {

bool IsAudio(const std::filesystem::path& p)
{
    std::string ext = p.extension().string();
    // The lambda takes unsigned char because tolower is undefined for negative char values.
    // "SONG.MP3" passes as ".mp3".
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".mp3" || ext == ".wav" || ext == ".ogg";
}

} // namespace

void FolderBrowser::PickFile(std::string_view /*contentType*/, Result done)
{
    // A second picker replaces the first, which counts as cancelled.
    if (m_done) Close(std::nullopt);
    m_done = std::move(done);
    m_page = 0;
    Enter(m_root);
}

// Takes the folder by value, so the text does not depend on the button whose click handler
// supplied it; Draw destroys that button's overlay.
void FolderBrowser::Enter(std::string folder)
{
    m_folder = std::move(folder);
    m_page = 0;
    Draw();
}

void FolderBrowser::Close(std::optional<std::string> picked)
{
    if (GameObject* o = m_overlay.get(); o && m_engine) m_engine->Destroy(o);
    m_overlay = nullptr;
    // The callback is moved out and cleared before it runs, so it can call PickFile again without
    // its new request being wiped here.
    Result done = std::move(m_done);
    m_done = nullptr;
    if (done) done(std::move(picked));
}

void FolderBrowser::Draw()
{
    if (!m_engine) {
        Close(std::nullopt);
        return;
    }
    if (GameObject* o = m_overlay.get()) m_engine->Destroy(o);
    namespace fs = std::filesystem;
    struct Entry {
        std::string caption, path;
        bool folder;
    };
    std::vector<Entry> entries;
    std::error_code ec;
    const fs::path here(m_folder);
    // The root gets no ".." entry, which is what keeps the player from climbing above it.
    if (fs::path(m_folder) != fs::path(m_root)) entries.push_back({"..", here.parent_path().string(), true});
    std::vector<Entry> found;
    // With an error code instead of exceptions, an unreadable folder just lists nothing, and an
    // error midway keeps the entries found so far.
    for (fs::directory_iterator it(here, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code e;
        if (it->is_directory(e)) found.push_back({it->path().filename().string() + "/", it->path().string(), true});
        else if (it->is_regular_file(e) && IsAudio(it->path())) found.push_back({it->path().filename().string(), it->path().string(), false});
    }
    std::sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) {
        // Folders come first, then plain character order, so "Zoo" sorts before "abc".
        return a.folder != b.folder ? a.folder : a.caption < b.caption;
    });
    entries.insert(entries.end(), found.begin(), found.end());

    Scene& scene = m_engine->Persistent();
    GameObject* overlay = scene.CreateObject("FolderBrowser");
    auto* back = overlay->AddComponent<Image>();
    back->rect = {0, 0, 1280, 720};
    back->color = {0.02f, 0.03f, 0.05f, 0.96f};
    auto* title = scene.CreateObject("Title", overlay)->AddComponent<Label>();
    title->rect = {240, 30, 800, 50};
    title->text = "Choose a track";
    title->fontSize = 34;
    auto* where = scene.CreateObject("Folder", overlay)->AddComponent<Label>();
    where->rect = {240, 80, 800, 36};
    where->text = m_folder;
    where->fontSize = 20;
    where->color = {0.7f, 0.75f, 0.85f, 1};
    const int first = m_page * kPageSize;
    // Eight rows, 58 apart, end at 130 + 7 * 58 + 52 = 588, just above the bottom buttons at 610.
    float y = 130;
    for (int i = first; i < int(entries.size()) && i < first + kPageSize; ++i) {
        const Entry e = entries[std::size_t(i)];
        auto* b = scene.CreateObject("Entry" + std::to_string(i - first), overlay)->AddComponent<Button>();
        b->rect = {340, y, 600, 52};
        b->caption = e.caption;
        b->color = e.folder ? Color{0.2f, 0.28f, 0.4f, 1} : Color{0.25f, 0.3f, 0.4f, 1};
        if (e.folder) b->OnClick([this, path = e.path] { Enter(path); });
        else b->OnClick([this, path = e.path] { Close(path); });
        y += 58;
    }
    // Only the root can be empty here, since other folders hold at least "..".
    if (entries.empty()) {
        auto* none = scene.CreateObject("Empty", overlay)->AddComponent<Label>();
        none->rect = {340, 130, 600, 52};
        none->text = "No music here";
    }
    // With 20 entries, page 1 starts at 8 and offers "More" (16 < 20); page 2 starts at 16 and
    // does not.
    if (first + kPageSize < int(entries.size())) {
        auto* more = scene.CreateObject("MoreBtn", overlay)->AddComponent<Button>();
        more->rect = {700, 610, 240, 64};
        more->caption = "More";
        more->OnClick([this] {
            ++m_page;
            Draw();
        });
    }
    auto* cancel = scene.CreateObject("CancelBtn", overlay)->AddComponent<Button>();
    cancel->rect = {340, 610, 240, 64};
    cancel->caption = "Cancel";
    cancel->color = {0.95f, 0.6f, 0.1f, 1};
    cancel->OnClick([this] { Close(std::nullopt); });
    m_overlay = overlay;
}

} // namespace sg
