#pragma once
// The desktop's file picker: a folder browser drawn by the game over everything, from a root
// folder down (never above it). It lists sub-folders and audio files; picking a file answers
// with its full path, "Cancel" with nothing. A script presses its entries by caption like a player.

#include <string>
#include <vector>

#include "platform/kits/file_picker.h"
#include "platform/object_ref.h"

namespace sg {

class Engine;
class GameObject;

class FolderBrowser : public FilePicker {
public:
    /// Entries shown at once; "More" pages through longer folders.
    static constexpr int kPageSize = 8;

    explicit FolderBrowser(std::string root) : m_root(std::move(root)) {}
    void Attach(Engine& engine) { m_engine = &engine; }
    bool IsOpen() const { return bool(m_done); }
    const std::string& Folder() const { return m_folder; }

    void PickFile(std::string_view contentType, Result done) override;

private:
    void Draw();
    void Enter(std::string folder);
    void Close(std::optional<std::string> picked);

    std::string m_root;
    std::string m_folder;
    Engine* m_engine = nullptr;
    Result m_done;
    int m_page = 0;
    Ref<GameObject> m_overlay;
};

} // namespace sg
