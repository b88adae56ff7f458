#pragma once
// The platform services a game component can reach, each behind an interface of platform/.
// The program (desktop or headless) fills them with backends; tests fill them with doubles.
// A null service is absent: game code checks before use and logs what it could not do.

namespace sg {

class SaveStore;
class TextShaper;
class AudioOutput;
class Browser;
class Device;
class Random;
class Http;
class Codec;
class VehicleKit;
class TrafficKit;
class RacingAi;
class ParkingJudge;
class Minimap;
class Compass;
class DecalProjector;
class OrbitCamera;
class ColorPicker;
class ListText;
class AdNetwork;
class Gallery;
class FilePicker;
class Permissions;
class MusicFiles;
class ScreenCapture;
class Clipboard;
class ModelCodec;
class TiltSensor;

struct Services {
    SaveStore* store = nullptr;
    TextShaper* shaper = nullptr;
    AudioOutput* audio = nullptr; ///< null: sounds are state only
    Browser* browser = nullptr;
    Device* device = nullptr;
    Random* random = nullptr;
    Http* http = nullptr;
    Codec* codec = nullptr;
    VehicleKit* vehicles = nullptr;
    TrafficKit* traffic = nullptr;
    RacingAi* racingAi = nullptr;
    ParkingJudge* parkingJudge = nullptr;
    Minimap* minimap = nullptr;
    Compass* compass = nullptr;
    DecalProjector* decals = nullptr;
    OrbitCamera* orbitCamera = nullptr;
    ColorPicker* colorPicker = nullptr;
    ListText* listText = nullptr;
    AdNetwork* ads = nullptr;
    Gallery* gallery = nullptr;
    FilePicker* filePicker = nullptr;
    Permissions* permissions = nullptr;
    MusicFiles* musicFiles = nullptr;
    ScreenCapture* screenCapture = nullptr;
    Clipboard* clipboard = nullptr;
    ModelCodec* models = nullptr; ///< null: only generated models
    TiltSensor* tilt = nullptr;   ///< null: no accelerometer
};

} // namespace sg
