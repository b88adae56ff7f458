#pragma once
// The car model's tyre-smoke emitter lives with the engine's kits, where the renderer reads it.

#include "platform/kits/smoke_emitter.h"
