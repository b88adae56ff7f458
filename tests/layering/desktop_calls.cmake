# Fails when game or engine code (anything under src/ but src/backends/) calls a library or a
# desktop-only facility directly: those live behind the platform's interfaces, so the same code
# builds for a phone. Run with -DSRC=<the src folder>.
file(GLOB_RECURSE files "${SRC}/*.cpp" "${SRC}/*.h")
set(pattern "SDL_|#include <SDL|#include <GL|#include <EGL|[^a-zA-Z_]gl[A-Z][a-zA-Z]+\\(|getenv|XDG_|getpwuid|ImGui::|sqlite3_[a-z_]+\\(|curl_(easy|multi|global|slist)_|fribidi_[a-z_]+\\(|mpg123_[a-z_]+\\(|Mix_[A-Z][a-zA-Z]+\\(")
set(found "")
foreach(file ${files})
  if(file MATCHES "/src/backends/")
    continue()
  endif()
  file(STRINGS "${file}" lines REGEX "${pattern}")
  foreach(line ${lines})
    string(APPEND found "\n  ${file}: ${line}")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "library or desktop-only calls outside src/backends/:${found}")
endif()
