/*
 * Answers two questions about the computer: the local wall-clock time, read afresh on each call
 * through the C library, and the preferred language, found by matching SDL's first locale against
 * a fixed table of codes. Neither call keeps any state.
 */
#include "backends/sdl/sdl_device.h"

#include <SDL.h>

#include <cstring>
#include <ctime>

namespace sg {
namespace {

struct LanguageName {
    const char* code;
    const char* name;
};

// ISO 639-1 codes of the languages the platform's list names.
constexpr LanguageName kLanguages[] = {
    {"af", "Afrikaans"}, {"ar", "Arabic"},     {"eu", "Basque"},     {"be", "Belarusian"}, {"bg", "Bulgarian"},
    {"ca", "Catalan"},   {"zh", "Chinese"},    {"cs", "Czech"},      {"da", "Danish"},     {"nl", "Dutch"},
    {"en", "English"},   {"et", "Estonian"},   {"fo", "Faroese"},    {"fi", "Finnish"},    {"fr", "French"},
    {"de", "German"},    {"el", "Greek"},      {"he", "Hebrew"},     {"is", "Icelandic"},  {"id", "Indonesian"},
    {"it", "Italian"},   {"ja", "Japanese"},   {"ko", "Korean"},     {"lv", "Latvian"},    {"lt", "Lithuanian"},
    {"nb", "Norwegian"}, {"no", "Norwegian"},  {"pl", "Polish"},     {"pt", "Portuguese"}, {"ro", "Romanian"},
    {"ru", "Russian"},   {"sh", "SerboCroatian"}, {"sk", "Slovak"},  {"sl", "Slovenian"},  {"es", "Spanish"},
    {"sv", "Swedish"},   {"th", "Thai"},       {"tr", "Turkish"},    {"uk", "Ukrainian"},  {"vi", "Vietnamese"},
    {"hu", "Hungarian"},
};

} // namespace

LocalTime SdlDevice::LocalNow() const
{
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    LocalTime t;
    // The C library counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    // A leap second may be reported as 60; it is held at 59.
    t.second = tm.tm_sec > 59 ? 59 : tm.tm_sec;
    t.weekday = tm.tm_wday;
    return t;
}

std::string SdlDevice::SystemLanguage() const
{
    std::string result(kUnknownLanguage);
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        // Only the first locale is tried: with "fa" before "en" the result stays kUnknownLanguage.
        if (locales[0].language)
            for (const auto& l : kLanguages)
                if (std::strcmp(locales[0].language, l.code) == 0) {
                    result = l.name;
                    break;
                }
        SDL_free(locales);
    }
    return result;
}

} // namespace sg
