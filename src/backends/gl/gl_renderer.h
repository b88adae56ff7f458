#pragma once
// The OpenGL renderer: draws the active scene and the kept objects from their mesh renderers, the
// highest enabled camera, the scene's directional light and its render settings into the frame;
// the user interface draws on top of that frame before it goes to the window. It runs on
// OpenGL 3.3 core and on OpenGL ES 3.0 with the same shader sources (only the version line differs).

#include <cstdint>
#include <memory>
#include <string>

#include "platform/kits/picture.h"
#include "platform/media.h"

namespace sg {

class Engine;

/// What one frame cost on the CPU, in milliseconds, and how much it drew.
struct RenderStats {
    double prepareMs = 0; ///< walking the scene, culling, reading materials (no driver calls)
    double submitMs = 0;  ///< issuing the draw calls to the driver
    int drawCalls = 0;
    int shadowDrawCalls = 0;
    int triangles = 0; ///< in the view (the shadow passes not counted)
    bool stillShadowsDrawn = false; ///< the map of what stands still was drawn again this frame
    int culled = 0;
    int programs = 0; ///< shader programs held as the frame began (each one costs the driver memory)
};

class GlRenderer {
public:
    /// Needs a current context. `gles`: an OpenGL ES 3.0 context. Null with the reason on failure.
    static std::unique_ptr<GlRenderer> Create(bool gles, std::string& error);
    virtual ~GlRenderer() = default;

    /// Draws the engine's scenes for a frame sized `width` x `height` pixels; their picture goes
    /// into the frame at the latest by BindFrame, Present or ReadFrame.
    virtual void Render(Engine& engine, int width, int height) = 0;
    /// Puts the world's picture into the frame and makes the frame the target of further drawing
    /// (the user interface). Called as late as possible, so a software rasteriser can still be
    /// filling the world while the caller does other work.
    virtual void BindFrame() = 0;
    /// While on, frames are drawn into a picture of their own and copied to the window, so that
    /// ReadFrame can read one after it was shown; off (the default), they are drawn straight into
    /// the window's framebuffer, a full-screen copy fewer.
    virtual void KeepFrame(bool keep) = 0;
    /// Copies a kept frame to the window's framebuffer.
    virtual void Present() = 0;
    /// The frame as last drawn (user interface included), rows top to bottom; empty when it was
    /// not kept.
    virtual Picture ReadFrame() = 0;
    /// The GL name of a picture's texture; uploads it, and again whenever its version changes.
    virtual std::uint32_t TextureName(const TexturePtr& texture) = 0;
    virtual const RenderStats& Stats() const = 0;
    /// The driver's name and version ("4.5 (Core Profile) Mesa 22.3.6, llvmpipe ...").
    virtual const std::string& DriverName() const = 0;
};

} // namespace sg
