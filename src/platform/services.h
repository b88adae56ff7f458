#pragma once
// The platform services a game component can reach, each behind an interface of platform/.
// The program (desktop or headless) fills them with backends; tests fill them with doubles.

namespace sg {

class SaveStore;
class TextShaper;
class AudioOutput;

struct Services {
    SaveStore* store = nullptr;
    TextShaper* shaper = nullptr;
    AudioOutput* audio = nullptr; ///< null: sounds are state only
};

} // namespace sg
