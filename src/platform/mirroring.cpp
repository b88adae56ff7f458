/*
 * Holds one flag for the whole program, false until SetMirroredLayout changes it.
 */
#include "platform/mirroring.h"

namespace sg {
namespace {

bool g_mirrored = false;

} // namespace

void SetMirroredLayout(bool mirrored) { g_mirrored = mirrored; }

bool MirroredLayout() { return g_mirrored; }

} // namespace sg
